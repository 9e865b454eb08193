// A network game asked for on the command line: a hosting and a joining
// program over loopback, each waiting on its error stream until the game
// begins.

#include "tests/game/app/program/program_run.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace saltmarch {
namespace {

// A loopback port nobody listens on now.
std::uint16_t free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return 0;
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST(NetworkWait, AHostAndAJoiningPlayerBothGetPastTheirWait) {
    const test::SyntheticGame world;
    test::TempDir host_home, join_home;
    const std::uint16_t port = free_port();
    ASSERT_NE(port, 0);
    const std::string data = fmt::format("--data '{}'", world.dir().string());

    test::ProgramRun host;
    std::thread hosting([&] {
        host = test::run_program(host_home.path(),
                                 fmt::format("{} --host --players 2 --port {}", data, port), 15);
    });
    // The joining player comes once the host has said it waits.
    const auto host_err = host_home / "stderr";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (test::slurp(host_err).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const test::ProgramRun join =
        test::run_program(join_home.path(), fmt::format("{} --join 127.0.0.1:{}", data, port), 30);
    hosting.join();

    const std::string waiting = fmt::format("waiting for 1 more player(s) on port {}...\n", port);
    EXPECT_TRUE(host.err.starts_with(waiting)) << host.err;
    // Said once: the count changed only when the game began.
    EXPECT_EQ(host.err.find(waiting, 1), std::string::npos) << host.err;
    const std::string joined =
        fmt::format("joined 127.0.0.1:{}; waiting for the game to start...\n", port);
    EXPECT_TRUE(join.err.starts_with(joined)) << join.err;
    // Both went on into the game, which was still running when the time was
    // up (status 124 of timeout), with no error on the way.
    EXPECT_TRUE(host.code == 0 || host.code == 124) << host.code;
    EXPECT_TRUE(join.code == 0 || join.code == 124) << join.code;
    EXPECT_EQ(host.err.find("Error:"), std::string::npos) << host.err;
    EXPECT_EQ(join.err.find("Error:"), std::string::npos) << join.err;
    EXPECT_EQ(host.out, "");
    EXPECT_EQ(join.out, "");
}

} // namespace
} // namespace saltmarch
