// The game program. So far it reads its command line and ends with the
// final error report: the start-up beyond it is not wired yet.

#include "game/app/startup/args.hpp"
#include "game/app/startup/fatal_error.hpp"

int main(int argc, char** argv) {
    (void)saltmarch::Args::parse(argc, argv);
    saltmarch::report_fatal_error(
        saltmarch::ErrorChain("only the command line of the game is built so far"));
}
