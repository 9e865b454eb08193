#pragma once
// The string-table resources of the old game's Windows executable: many names,
// messages and tooltips live there rather than in the archives. Only the parts
// of the PE32 format that lead to those tables are read.

#include "formats/bytes.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace saltmarch {

// String number to text (UTF-8). String k of block b is number (b - 1) * 16 + k;
// empty strings are left out.
using ExeStrings = std::map<std::uint32_t, std::string>;

// Every error is Invalid with `what` "executable".
Expected<ExeStrings> read_exe_strings(Bytes exe);

// The text of a string number; empty where the executable has none.
std::string text_of(const ExeStrings& texts, std::uint32_t number);

} // namespace saltmarch
