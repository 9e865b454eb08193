// The game program. So far it reads its command line and stops: the start-up
// beyond it is not wired yet.

#include "game/app/startup/args.hpp"

#include <iostream>

int main(int argc, char** argv) {
    (void)saltmarch::Args::parse(argc, argv);
    std::cerr << "saltmarch: only the command line is built so far\n";
    return 1;
}
