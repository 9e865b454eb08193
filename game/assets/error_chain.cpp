/*
 * Keeps a failure as a list of entries, outermost context first, and turns it into text in three
 * forms. A constructor starts the list with one entry, and wrap puts a new message in front of an
 * existing chain. Entries keep their type until they are printed, when entry_text picks the
 * wording for each kind.
 */
#include "game/assets/error_chain.hpp"

#include "formats/utf8.hpp"

#include <fmt/format.h>

namespace saltmarch {

namespace {

std::string entry_text(const ErrorChain::Entry& entry) {
    struct Text {
        std::string operator()(const std::string& message) const { return message; }
        std::string operator()(const std::error_code& code) const { return code.message(); }
        std::string operator()(const FormatError& error) const { return error.display(); }
    };
    return std::visit(Text{}, entry);
}

} // namespace

ErrorChain::ErrorChain(const DataError& error) {
    // FormatError has no place for the file held beside it, so an error with a file is flattened
    // to its display text. Without one, the FormatError keeps its type.
    if (!error.file.empty())
        entries_.emplace_back(error.display());
    else if (const auto* format = std::get_if<FormatError>(&error.value))
        entries_.emplace_back(*format);
    else
        entries_.emplace_back(std::get<std::string>(error.value));
}

ErrorChain ErrorChain::wrap(std::string context, ErrorChain cause) {
    ErrorChain chain;
    chain.entries_.reserve(cause.entries_.size() + 1);
    chain.entries_.emplace_back(std::move(context));
    for (auto& entry : cause.entries_)
        chain.entries_.push_back(std::move(entry));
    return chain;
}

std::string ErrorChain::plain() const {
    return entry_text(entries_.front());
}

std::string ErrorChain::joined() const {
    std::string out;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i > 0) out += ": ";
        out += entry_text(entries_[i]);
    }
    return out;
}

std::string ErrorChain::report() const {
    std::string out = plain();
    const std::size_t causes = entries_.size() - 1;
    if (causes == 0) return out;
    out += "\n\nCaused by:";
    // Seven spaces match the numbered prefix: five for the number, two for the colon and space.
    // Numbering starts at 0.
    const std::string indent(causes == 1 ? 4 : 7, ' ');
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        out += '\n';
        out += causes == 1 ? indent : fmt::format("{:>5}: ", i - 1);
        const std::string text = entry_text(entries_[i]);
        for (char c : text) {
            out += c;
            if (c == '\n') out += indent;
        }
    }
    return out;
}

std::string display_path(const std::filesystem::path& path) {
    return replace_invalid_utf8(path.native());
}

} // namespace saltmarch
