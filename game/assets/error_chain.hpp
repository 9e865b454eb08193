#pragma once
// The program's error above the data readers: what it was doing, outermost
// first, down to why it failed. Start-up, the menus, the network join and the
// saved games wrap their failures in a context of their own and the program's
// end reports the chain.

#include "formats/bytes.hpp"
#include "formats/install.hpp"
#include "game/assets/game_data.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

class ErrorChain {
public:
    // A message of our own, an error of the system (its text is the
    // system's), or a reader's error.
    using Entry = std::variant<std::string, std::error_code, FormatError>;

    explicit ErrorChain(std::string message) { entries_.emplace_back(std::move(message)); }
    explicit ErrorChain(const char* message) : ErrorChain(std::string(message)) {}
    explicit ErrorChain(std::error_code code) { entries_.emplace_back(code); }
    explicit ErrorChain(FormatError error) { entries_.emplace_back(std::move(error)); }
    explicit ErrorChain(const DataError& error);
    // The installer's text is already worded for the user.
    explicit ErrorChain(const InstallError& error) : ErrorChain(error.message) {}

    // `cause` below a new outermost message.
    static ErrorChain wrap(std::string context, ErrorChain cause);

    const std::vector<Entry>& entries() const { return entries_; }

    // The outermost entry's text.
    std::string plain() const;
    // Every entry's text, outermost first, joined by ": ".
    std::string joined() const;
    // The outermost text, then "Caused by:" and one cause a line: indented by
    // four with one cause, numbered "{:>5}: " with more; a cause's further
    // lines are indented to the start of its text.
    std::string report() const;

    bool operator==(const ErrorChain&) const = default;

private:
    ErrorChain() = default;
    std::vector<Entry> entries_;
};

// A path as this system shows it: bytes that are not UTF-8 become U+FFFD.
std::string display_path(const std::filesystem::path& path);

// One entry without a context, where a caller passes a failure on as it is.
inline ErrorChain to_error_chain(ErrorChain error) {
    return error;
}
inline ErrorChain to_error_chain(std::error_code code) {
    return ErrorChain(code);
}
inline ErrorChain to_error_chain(FormatError error) {
    return ErrorChain(std::move(error));
}
inline ErrorChain to_error_chain(const DataError& error) {
    return ErrorChain(error);
}
inline ErrorChain to_error_chain(const InstallError& error) {
    return ErrorChain(error);
}

namespace error_chain_detail {

// A value passes through; a failure goes below the message that `context`
// makes, which is only called then.
template <typename T, typename E, typename Context>
std::expected<T, ErrorChain> with_context(std::expected<T, E>&& result, Context&& context) {
    if (result) {
        if constexpr (std::is_void_v<T>)
            return {};
        else
            return std::move(*result);
    }
    return std::unexpected(ErrorChain::wrap(context(), to_error_chain(std::move(result).error())));
}

} // namespace error_chain_detail

#define SALTMARCH_ERROR_CONTEXT(name, text)                                                        \
    template <typename T, typename E>                                                              \
    std::expected<T, ErrorChain> name(std::expected<T, E> result,                                  \
                                      const std::filesystem::path& path) {                         \
        return error_chain_detail::with_context(                                                   \
            std::move(result), [&] { return std::string(text) + display_path(path); });            \
    }

SALTMARCH_ERROR_CONTEXT(context_reading, "reading ")
SALTMARCH_ERROR_CONTEXT(context_reading_data, "reading ")
SALTMARCH_ERROR_CONTEXT(context_opening, "opening ")
SALTMARCH_ERROR_CONTEXT(context_writing, "writing ")
SALTMARCH_ERROR_CONTEXT(context_installing, "installing the game data to ")
#undef SALTMARCH_ERROR_CONTEXT

template <typename T, typename E>
std::expected<T, ErrorChain> context_decoding(std::expected<T, E> result, std::string_view name) {
    return error_chain_detail::with_context(std::move(result),
                                            [&] { return "decoding " + std::string(name); });
}

template <typename T, typename E>
std::expected<T, ErrorChain> context_loading_atlas(std::expected<T, E> result,
                                                   std::string_view font, std::uint32_t atlas) {
    return error_chain_detail::with_context(std::move(result), [&] {
        return "loading " + std::string(font) + " atlas " + std::to_string(atlas);
    });
}

} // namespace saltmarch
