// The translation unit that precompiles tests/game/shared_headers.hpp.
