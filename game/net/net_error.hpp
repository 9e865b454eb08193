#pragma once
// A failure of the multiplayer code as the player reads it: the message,
// then each underlying cause after ": ".

#include <expected>
#include <string>
#include <system_error>
#include <vector>

namespace saltmarch {

struct NetError {
    std::string message;
    std::vector<std::string> causes;

    std::string text() const {
        std::string out = message;
        for (const std::string& cause : causes)
            out += ": " + cause;
        return out;
    }
    bool operator==(const NetError&) const = default;
};

template <typename T>
using NetResult = std::expected<T, NetError>;

inline NetError system_net_error(const std::error_code& error) {
    return NetError{error.message(), {}};
}
inline NetError net_error_with_cause(std::string message, const std::error_code& error) {
    return NetError{std::move(message), {error.message()}};
}

} // namespace saltmarch
