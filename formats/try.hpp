#pragma once
// Early return for std::expected chains. g++ 12's std::expected has no
// and_then/transform, so a failed step hands its error up with these.
//
//   SALTMARCH_TRY(auto count, reader.read_u32());
//   SALTMARCH_CHECK(write_file(path, bytes));

#include <expected>
#include <utility>

#define SALTMARCH_CONCAT_(a, b) a##b
#define SALTMARCH_CONCAT(a, b) SALTMARCH_CONCAT_(a, b)
#define SALTMARCH_TRY_IMPL(tmp, lhs, expr)                                                         \
    auto tmp = (expr);                                                                             \
    if (!tmp) return std::unexpected(std::move(tmp).error());                                      \
    lhs = std::move(*tmp)
#define SALTMARCH_TRY(lhs, expr) SALTMARCH_TRY_IMPL(SALTMARCH_CONCAT(try_, __LINE__), lhs, expr)
#define SALTMARCH_CHECK_IMPL(tmp, expr)                                                            \
    if (auto tmp = (expr); !tmp) return std::unexpected(std::move(tmp).error())
#define SALTMARCH_CHECK(expr) SALTMARCH_CHECK_IMPL(SALTMARCH_CONCAT(check_, __LINE__), expr)
