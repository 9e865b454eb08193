#pragma once
// What kind of build a test runs in, for the long runs that a sanitizer or
// debug build plays in part: the whole of them would take minutes of a
// parallel test run there.

namespace saltmarch::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized_build = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitized_build = true;
#else
inline constexpr bool sanitized_build = false;
#endif
#else
inline constexpr bool sanitized_build = false;
#endif
#if defined(NDEBUG)
inline constexpr bool release_build = true;
#else
inline constexpr bool release_build = false;
#endif
// An optimised build without the sanitizers.
inline constexpr bool optimised_build = release_build && !sanitized_build;

} // namespace saltmarch::test
