/*
 * Ties a mkdtemp folder's life to an object's, throwing when creation fails but ignoring removal
 * errors.
 */
#include "tests/support/temp_dir.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace saltmarch::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "saltmarch-XXXXXX").string();
    // Overwrites the X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace saltmarch::test
