#pragma once
// The native dialogs the program asks with before any window exists: message
// boxes that block until answered, and a folder picker. Each has a twin: the
// null dialogs of a headless run (every question fails) and scripted ones
// that answer from a list and record what was asked.

#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

enum class DialogKind : std::uint8_t { Information, Warning, Error };
enum class DialogButtons : std::uint8_t { Ok, OkCancel };
enum class DialogAnswer : std::uint8_t { Ok, Cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Blocks until answered. OK is the Return default, Cancel the Escape
    // default. The error says why no dialog could be shown.
    virtual std::expected<DialogAnswer, std::string> message(std::string_view title,
                                                             std::string_view text, DialogKind kind,
                                                             DialogButtons buttons) = 0;
    // The folder picked, or none when the user cancelled.
    virtual std::expected<std::optional<std::filesystem::path>, std::string>
    pick_folder(std::string_view title) = 0;
};

// SDL's message box and zenity's folder picker.
class SystemDialogs final : public Dialogs {
public:
    std::expected<DialogAnswer, std::string> message(std::string_view title, std::string_view text,
                                                     DialogKind kind,
                                                     DialogButtons buttons) override;
    std::expected<std::optional<std::filesystem::path>, std::string>
    pick_folder(std::string_view title) override;
};

class NullDialogs final : public Dialogs {
public:
    std::expected<DialogAnswer, std::string> message(std::string_view, std::string_view, DialogKind,
                                                     DialogButtons) override {
        return std::unexpected(std::string("no dialogs in this run"));
    }
    std::expected<std::optional<std::filesystem::path>, std::string>
    pick_folder(std::string_view) override {
        return std::unexpected(std::string("no dialogs in this run"));
    }
};

// Answers in order from its lists; a question beyond them fails as the null
// dialogs do.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        std::string title;
        std::string text;
        DialogKind kind = DialogKind::Information;
        DialogButtons buttons = DialogButtons::Ok;
        bool operator==(const Shown&) const = default;
    };

    std::deque<std::expected<DialogAnswer, std::string>> answers;
    std::deque<std::expected<std::optional<std::filesystem::path>, std::string>> folders;
    std::vector<Shown> shown;
    std::vector<std::string> picker_titles;

    std::expected<DialogAnswer, std::string> message(std::string_view title, std::string_view text,
                                                     DialogKind kind,
                                                     DialogButtons buttons) override;
    std::expected<std::optional<std::filesystem::path>, std::string>
    pick_folder(std::string_view title) override;
};

// The folder zenity's directory chooser printed, none when it was cancelled;
// `program` is looked up on PATH and started without a shell.
std::expected<std::optional<std::filesystem::path>, std::string>
run_folder_picker(std::string_view program, std::string_view title);

} // namespace saltmarch
