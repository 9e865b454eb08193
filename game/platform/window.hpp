#pragma once
// The game's one window: created with its title, size, mode and minimum
// size, shown frame by frame from 0RGB pixels, with the system pointer
// hidden while the game draws its own, its events translated once into the
// game's, switched between full screen and a window; and the program's
// clock, monotonic milliseconds and a wait for the next event. The null
// twins stand in for them in a headless run: the null window keeps what was
// presented and hands out the events a test queued, the fake clock moves
// only when told or waited on.

#include "game/platform/window_events.hpp"

#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

enum class WindowMode : std::uint8_t { Windowed, Borderless, Fullscreen };

struct WindowOptions {
    std::string title;
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    WindowMode mode = WindowMode::Windowed;
    std::uint32_t min_width = 0;
    std::uint32_t min_height = 0;
    // The size is brought down, keeping its aspect, to what the display has
    // for windows (its usable area), when it is larger.
    bool within_display = false;
};

struct WindowSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const WindowSize&) const = default;
};

// A frame to show: width × height 0RGB pixels, row-major.
struct FramePixels {
    std::span<const std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The window's own memory, lent for a frame to be drawn into: width ×
// height 0RGB pixels, row-major. `fresh` when it is not the memory the last
// lend gave, or what that held may be gone: its pixels are then unknown.
struct LentFrame {
    std::span<std::uint32_t> pixels;
    bool fresh = true;
};

class Window {
public:
    virtual ~Window() = default;
    // The size of what a present fills, in pixels.
    virtual WindowSize size() const = 0;
    virtual void resize(WindowSize size) = 0;
    // Shows the frame; where its size is not the window's the overlap is
    // shown and the rest is black. A frame with fewer pixels than its size
    // says, or a 0 × 0 window, shows nothing.
    virtual void present(FramePixels frame) = 0;
    // The memory the window sends from, for a frame of that size, where it
    // holds exactly such a frame (its size, 0RGB, rows side by side): a
    // present of it sends it as it is. None elsewhere, and the frame is
    // copied in. It stays the window's until the next lend or present, or
    // the window's end: a resize or a full-screen switch makes memory anew
    // only then.
    virtual std::optional<LentFrame> lend_frame(WindowSize frame) = 0;
    virtual void hide_pointer(bool hidden) = 0;
    // Waits until an event is queued, leaving it queued, or the time is up:
    // whether one is.
    virtual bool wait_event(std::uint32_t timeout_ms) = 0;
    // Everything that came since the last poll, in order.
    virtual std::vector<WindowEvent> poll_events() = 0;
    virtual void set_title(const std::string& title) = 0;
    // Full screen is the desktop's size on the monitor that holds the
    // window; off, the window as it was before.
    virtual bool fullscreen() const = 0;
    virtual void set_fullscreen(bool on) = 0;
};

// An SDL window; the video subsystem is started for it and ended with it.
std::expected<std::unique_ptr<Window>, std::string> open_window(const WindowOptions& options);

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock was made, never going back.
    virtual std::uint64_t now_ms() const = 0;
};

std::unique_ptr<Clock> steady_clock();

class FakeClock final : public Clock {
public:
    std::uint64_t now = 0;
    std::uint64_t now_ms() const override { return now; }
};

// Keeps each presented frame as the window would show it; the events are
// those queued in `events`; a wait with none queued passes on the fake clock,
// if it has one. While `lends`, it lends memory of its own for a frame of its
// size, new memory after a resize, filled with `kUnknownPixel` as memory
// lent afresh holds what it likes.
class NullWindow final : public Window {
public:
    explicit NullWindow(WindowSize window, FakeClock* clock = nullptr)
        : size_(window), clock_(clock) {}

    static constexpr std::uint32_t kUnknownPixel = 0x00FF00FFU;

    WindowSize size() const override { return size_; }
    void resize(WindowSize window) override {
        size_ = window;
        renew_ = true;
    }
    void present(FramePixels frame) override;
    std::optional<LentFrame> lend_frame(WindowSize frame) override;
    void hide_pointer(bool hidden) override { pointer_hidden = hidden; }
    // Waits pass on the fake clock; queued events are there at once.
    bool wait_event(std::uint32_t timeout_ms) override {
        if (!events.empty()) return true;
        if (clock_ != nullptr) clock_->now += timeout_ms;
        return false;
    }
    std::vector<WindowEvent> poll_events() override;
    void set_title(const std::string& text) override { title = text; }
    bool fullscreen() const override { return full; }
    void set_fullscreen(bool on) override { full = on; }

    // What the window shows, its size × its size pixels.
    std::vector<std::uint32_t> shown;
    std::uint32_t presents = 0;
    bool pointer_hidden = false;
    // The events a script queued, in order.
    std::deque<WindowEvent> events;
    std::string title;
    bool full = false;
    bool lends = true;

private:
    WindowSize size_;
    std::vector<std::uint32_t> lent_;
    bool renew_ = true;
    FakeClock* clock_ = nullptr;
};

// The frame laid on a window of that size: the overlap copied, the rest
// black; empty when the frame has fewer pixels than its size says.
std::vector<std::uint32_t> frame_on_window(FramePixels frame, WindowSize window);

} // namespace saltmarch
