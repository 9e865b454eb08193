#include "game/platform/dialogs.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace saltmarch {

namespace {

bool has_display() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

struct Pipe {
    int fds[2] = {-1, -1};
    ~Pipe() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    void close_end(int end) {
        if (fds[end] >= 0) ::close(fds[end]);
        fds[end] = -1;
    }
};

} // namespace

std::expected<DialogAnswer, std::string> SystemDialogs::message(std::string_view title,
                                                                std::string_view text,
                                                                DialogKind kind,
                                                                DialogButtons buttons) {
    // SDL falls back to zenity, which without a display answers as if a
    // button had been pressed: ask only with one.
    if (!has_display()) return std::unexpected(std::string("no display"));
    const std::string title_text(title);
    const std::string body(text);
    std::array<SDL_MessageBoxButtonData, 2> data{};
    data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"};
    data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Cancel"};
    if (buttons == DialogButtons::Ok) data[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (kind == DialogKind::Warning) flags = SDL_MESSAGEBOX_WARNING;
    if (kind == DialogKind::Error) flags = SDL_MESSAGEBOX_ERROR;
    SDL_MessageBoxData box{};
    box.flags = flags;
    box.title = title_text.c_str();
    box.message = body.c_str();
    box.numbuttons = buttons == DialogButtons::Ok ? 1 : 2;
    box.buttons = data.data();
    // SDL draws its box in a child process on a connection of its own, and on
    // a busy display that box has been seen to fail now and then before any
    // button could be pressed: it is asked for again before giving up.
    int pressed = -1;
    int shown = -1;
    for (int attempt = 0; attempt < 3 && shown != 0; ++attempt) {
        if (attempt > 0) SDL_Delay(250);
        pressed = -1;
        shown = SDL_ShowMessageBox(&box, &pressed);
    }
    if (shown != 0) return std::unexpected(std::string(SDL_GetError()));
    // Closing the window without a button counts as the Escape default.
    if (pressed == 0) return DialogAnswer::Ok;
    return buttons == DialogButtons::Ok ? DialogAnswer::Ok : DialogAnswer::Cancel;
}

std::expected<std::optional<std::filesystem::path>, std::string>
SystemDialogs::pick_folder(std::string_view title) {
    // zenity without a display fails as a cancel would.
    if (!has_display()) return std::unexpected(std::string("no display"));
    return run_folder_picker("zenity", title);
}

std::expected<std::optional<std::filesystem::path>, std::string>
run_folder_picker(std::string_view program, std::string_view title) {
    Pipe out;
    if (::pipe2(out.fds, O_CLOEXEC) != 0) return std::unexpected(std::string(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.fds[1], STDOUT_FILENO);
    std::string name(program);
    std::string title_option = "--title=" + std::string(title);
    std::array<char*, 5> argv = {name.data(), const_cast<char*>("--file-selection"),
                                 const_cast<char*>("--directory"), title_option.data(), nullptr};
    pid_t child = 0;
    const int spawned =
        ::posix_spawnp(&child, name.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::unexpected(name + " cannot be started: " + std::strerror(spawned));
    out.close_end(1);

    // One line is all it prints; more than a path can hold is no answer.
    std::string printed;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(out.fds[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (printed.size() < 65536) printed.append(buffer.data(), static_cast<std::size_t>(n));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // 1 is its cancel; anything else but 0 is a failure to ask.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::unexpected(name + " failed");
    const std::size_t end = printed.find('\n');
    if (end != std::string::npos) printed.resize(end);
    if (printed.empty()) return std::nullopt;
    return std::filesystem::path(printed);
}

std::expected<DialogAnswer, std::string> ScriptedDialogs::message(std::string_view title,
                                                                  std::string_view text,
                                                                  DialogKind kind,
                                                                  DialogButtons buttons) {
    shown.push_back({std::string(title), std::string(text), kind, buttons});
    if (answers.empty()) return std::unexpected(std::string("no answer left"));
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

std::expected<std::optional<std::filesystem::path>, std::string>
ScriptedDialogs::pick_folder(std::string_view title) {
    picker_titles.emplace_back(title);
    if (folders.empty()) return std::unexpected(std::string("no folder left"));
    auto folder = folders.front();
    folders.pop_front();
    return folder;
}

} // namespace saltmarch
