#pragma once
// The game's one window: created with its title, size, mode and minimum
// size, shown frame by frame from 0RGB pixels, with the system pointer
// hidden while the game draws its own; and the program's clock, monotonic
// milliseconds and a wait for the next event. The null twins stand in for
// them in a headless run: the null window keeps what was presented, the
// fake clock moves only when told or waited on.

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

// What the window tells the program, in the drawable's pixels.
struct WindowEvent {
    struct Redraw {
        bool operator==(const Redraw&) const = default;
    };
    struct CloseRequested {
        bool operator==(const CloseRequested&) const = default;
    };
    struct Resized {
        WindowSize size{};
        bool operator==(const Resized&) const = default;
    };
    struct Focus {
        bool gained = true;
        bool operator==(const Focus&) const = default;
    };
    struct PointerMoved {
        double x = 0.0;
        double y = 0.0;
        bool operator==(const PointerMoved&) const = default;
    };
    struct PointerLeft {
        bool operator==(const PointerLeft&) const = default;
    };
    // Buttons 1 left, 2 middle, 3 right.
    struct Button {
        std::uint8_t button = 1;
        bool down = true;
        double x = 0.0;
        double y = 0.0;
        bool operator==(const Button&) const = default;
    };
    // The key's USB scan code as SDL gives it, and SDL's modifier bits.
    struct Key {
        std::uint32_t scancode = 0;
        bool down = true;
        bool repeat = false;
        std::uint16_t modifiers = 0;
        bool operator==(const Key&) const = default;
    };
    struct Wheel {
        float dx = 0.0F;
        float dy = 0.0F;
        bool operator==(const Wheel&) const = default;
    };
    struct Text {
        std::string text;
        bool operator==(const Text&) const = default;
    };
    std::variant<Redraw, CloseRequested, Resized, Focus, PointerMoved, PointerLeft, Button, Key,
                 Wheel, Text>
        value;
    bool operator==(const WindowEvent&) const = default;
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
    virtual void hide_pointer(bool hidden) = 0;
    // Waits until an event is queued, leaving it queued, or the time is up:
    // whether one is.
    virtual bool wait_event(std::uint32_t timeout_ms) = 0;
    // The next queued event, none when the queue is empty.
    virtual std::optional<WindowEvent> poll_event() = 0;
    virtual void set_title(const std::string& title) = 0;
    virtual bool fullscreen() const = 0;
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

// Keeps each presented frame as the window would show it; waits pass on the
// fake clock, if it has one, and no event ever comes.
class NullWindow final : public Window {
public:
    explicit NullWindow(WindowSize window, FakeClock* clock = nullptr)
        : size_(window), clock_(clock) {}

    WindowSize size() const override { return size_; }
    void resize(WindowSize window) override { size_ = window; }
    void present(FramePixels frame) override;
    void hide_pointer(bool hidden) override { pointer_hidden = hidden; }
    // Waits pass on the fake clock; queued events are there at once.
    bool wait_event(std::uint32_t timeout_ms) override {
        if (!events.empty()) return true;
        if (clock_ != nullptr) clock_->now += timeout_ms;
        return false;
    }
    std::optional<WindowEvent> poll_event() override;
    void set_title(const std::string& text) override { title = text; }
    bool fullscreen() const override { return full; }

    // What the window shows, its size × its size pixels.
    std::vector<std::uint32_t> shown;
    std::uint32_t presents = 0;
    bool pointer_hidden = false;
    // The events a script queued, in order.
    std::deque<WindowEvent> events;
    std::string title;
    bool full = false;

private:
    WindowSize size_;
    FakeClock* clock_ = nullptr;
};

// The frame laid on a window of that size: the overlap copied, the rest
// black; empty when the frame has fewer pixels than its size says.
std::vector<std::uint32_t> frame_on_window(FramePixels frame, WindowSize window);

} // namespace saltmarch
