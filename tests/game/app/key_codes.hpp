#pragma once
// The window layer's numbers of the keys the application's tests press.

#include <cstdint>

namespace saltmarch::test {

inline constexpr std::uint32_t key_a = 4;
inline constexpr std::uint32_t key_d = 7;
inline constexpr std::uint32_t key_m = 16;
inline constexpr std::uint32_t key_p = 19;
inline constexpr std::uint32_t key_escape = 41;
inline constexpr std::uint32_t key_backspace = 42;

} // namespace saltmarch::test
