#pragma once
// Golden files: a test's output compared with the file under tests/golden/
// that pins it across commits. With SALTMARCH_UPDATE_GOLDEN set (what
// `./test.sh --update-golden` does) the file is written instead; a
// difference leaves this run's text beside it in the build folder.
//
//   EXPECT_TRUE(test::matches_golden("long_run_checks.txt", text));

#include "tests/support/text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace saltmarch::test {

inline bool updating_golden() {
    const char* value = std::getenv("SALTMARCH_UPDATE_GOLDEN");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

inline ::testing::AssertionResult matches_golden(const std::string& name,
                                                 const std::string& actual) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(SALTMARCH_SOURCE_DIR) / "tests/golden" / name;
    if (updating_golden()) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << actual;
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    if (!fs::exists(golden)) {
        return ::testing::AssertionFailure()
               << golden << " is missing (SALTMARCH_UPDATE_GOLDEN=1 writes it)";
    }
    const std::string expected = file_text(golden);
    if (expected == actual) return ::testing::AssertionSuccess();

    const fs::path beside = fs::path(SALTMARCH_BINARY_DIR) / "golden" / name;
    fs::create_directories(beside.parent_path());
    std::ofstream(beside, std::ios::binary) << actual;
    const auto want = lines_of(expected);
    const auto got = lines_of(actual);
    std::size_t line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line])
        ++line;
    auto failure = ::testing::AssertionFailure();
    failure << golden << " differs from this run from line " << line + 1 << " on (" << want.size()
            << " lines recorded, " << got.size() << " now)";
    if (line < want.size() && line < got.size())
        failure << ": recorded " << want[line] << ", now " << got[line];
    return failure << "; this run's text is in " << beside
                   << " (SALTMARCH_UPDATE_GOLDEN=1 or ./test.sh --update-golden records it)";
}

} // namespace saltmarch::test
