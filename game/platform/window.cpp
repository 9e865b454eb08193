#include "game/platform/window.hpp"

#include "game/platform/sdl_events.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

namespace saltmarch {

namespace {

bool whole(FramePixels frame) {
    return frame.pixels.size() >= std::size_t{frame.width} * frame.height;
}

class SdlWindow final : public Window {
public:
    explicit SdlWindow(SDL_Window* window) : window_(window) {}
    ~SdlWindow() override {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    WindowSize size() const override {
        int w = 0;
        int h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        return {static_cast<std::uint32_t>(std::max(w, 0)),
                static_cast<std::uint32_t>(std::max(h, 0))};
    }

    void resize(WindowSize size) override {
        stale_ = true;
        renewed_ = true;
        SDL_SetWindowSize(window_, static_cast<int>(std::min<std::uint32_t>(size.width, 16384)),
                          static_cast<int>(std::min<std::uint32_t>(size.height, 16384)));
    }

    std::optional<LentFrame> lend_frame(WindowSize frame) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || !drawn_in_place(surface, frame)) {
            lent_ = nullptr;
            return std::nullopt;
        }
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        // A new surface comes only after a change of size; its memory may
        // sit where the last one's was.
        const bool fresh = renewed_ || surface != lent_surface_ || pixels != lent_;
        renewed_ = false;
        lent_surface_ = surface;
        lent_ = pixels;
        return LentFrame{.pixels = {pixels, std::size_t{frame.width} * frame.height},
                         .fresh = fresh};
    }

    void present(FramePixels frame) override {
        if (!whole(frame)) return;
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return;
        if (frame.pixels.data() == surface->pixels &&
            drawn_in_place(surface, WindowSize{frame.width, frame.height})) {
            // Drawn in the surface itself: nothing to copy or compare, the
            // whole of it is sent.
            last_surface_ = surface;
            stale_ = false;
            SDL_UpdateWindowSurface(window_);
            return;
        }
        const auto sw = static_cast<std::uint32_t>(surface->w);
        const auto sh = static_cast<std::uint32_t>(surface->h);
        const std::uint32_t w = std::min(frame.width, sw);
        const std::uint32_t h = std::min(frame.height, sh);
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        auto* base = static_cast<std::uint8_t*>(surface->pixels);
        const auto pitch = static_cast<std::size_t>(surface->pitch);
        // The surface holds what the window was last sent: a frame of its
        // size in its format is sent only in the rows where it differs,
        // and not at all when it is the same. A new surface, or a window
        // event (shown, exposed, resized), sends the whole of it again.
        const bool direct = surface->format->format == SDL_PIXELFORMAT_XRGB8888 && w == sw &&
                            h == sh && std::size_t{w} * 4 <= pitch;
        const bool whole_again = !direct || surface != last_surface_ || stale_;
        last_surface_ = surface;
        stale_ = false;
        if (direct && !whole_again) {
            const std::uint32_t* source = frame.pixels.data();
            std::optional<std::uint32_t> first;
            std::uint32_t last = 0;
            for (std::uint32_t y = 0; y < h; ++y) {
                std::uint8_t* row = base + y * pitch;
                const std::uint32_t* from = source + std::size_t{y} * frame.width;
                if (std::memcmp(row, from, std::size_t{w} * 4) == 0) continue;
                std::memcpy(row, from, std::size_t{w} * 4);
                if (!first) first = y;
                last = y;
            }
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            if (!first) return;
            const SDL_Rect band{0, static_cast<int>(*first), static_cast<int>(w),
                                static_cast<int>(last - *first + 1)};
            SDL_UpdateWindowSurfaceRects(window_, &band, 1);
            return;
        }
        if (w != sw || h != sh) {
            // Black where the frame does not reach, before the overlap.
            for (std::uint32_t y = 0; y < sh; ++y)
                std::memset(base + y * pitch, 0, std::size_t{sw} * surface->format->BytesPerPixel);
        }
        if (w > 0 && h > 0) {
            const std::uint32_t* source = frame.pixels.data();
            if (surface->format->format == SDL_PIXELFORMAT_XRGB8888) {
                for (std::uint32_t y = 0; y < h; ++y)
                    std::memcpy(base + y * pitch, source + std::size_t{y} * frame.width,
                                std::size_t{w} * 4);
            } else {
                SDL_ConvertPixels(static_cast<int>(w), static_cast<int>(h),
                                  SDL_PIXELFORMAT_XRGB8888, source,
                                  static_cast<int>(frame.width * 4), surface->format->format, base,
                                  surface->pitch);
            }
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window_);
    }

    void hide_pointer(bool hidden) override { SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE); }

    bool wait_event(std::uint32_t timeout_ms) override {
        // SDL may wake early without an event: the wait goes on to its end.
        const std::uint64_t end = SDL_GetTicks64() + timeout_ms;
        for (;;) {
            const std::uint64_t now = SDL_GetTicks64();
            if (now >= end) return SDL_PollEvent(nullptr) == 1;
            const auto left = static_cast<int>(std::min<std::uint64_t>(end - now, 0x7FFFFFFF));
            if (SDL_WaitEventTimeout(nullptr, left) == 1) return true;
        }
    }

    std::vector<WindowEvent> poll_events() override {
        std::vector<SDL_Event> events;
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            if (event.type == SDL_WINDOWEVENT) {
                stale_ = true;
                const Uint8 what = event.window.event;
                if (what == SDL_WINDOWEVENT_RESIZED || what == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    what == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    renewed_ = true;
            }
            events.push_back(event);
        }
        if (events.empty()) return {};
        return translator_.translate(events, pixel_ratio());
    }

    bool fullscreen() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    void set_title(const std::string& title) override {
        SDL_SetWindowTitle(window_, title.c_str());
    }

    void set_fullscreen(bool on) override {
        stale_ = true;
        renewed_ = true;
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

private:
    // Whether a frame of that size can be drawn in the surface's own
    // memory: its size, 0RGB, rows side by side, no lock.
    static bool drawn_in_place(const SDL_Surface* surface, WindowSize frame) {
        return surface->pixels != nullptr && !SDL_MUSTLOCK(surface) &&
               surface->format->format == SDL_PIXELFORMAT_XRGB8888 && surface->w > 0 &&
               surface->h > 0 && static_cast<std::uint32_t>(surface->w) == frame.width &&
               static_cast<std::uint32_t>(surface->h) == frame.height &&
               static_cast<std::size_t>(surface->pitch) == std::size_t{frame.width} * 4;
    }

    // Positions come in window units; the frame is drawn in pixels.
    PixelRatio pixel_ratio() const {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        PixelRatio ratio;
        if (w > 0 && pw > 0) ratio.x = static_cast<double>(pw) / w;
        if (h > 0 && ph > 0) ratio.y = static_cast<double>(ph) / h;
        return ratio;
    }

    SDL_Window* window_;
    SdlEventTranslator translator_;
    // The surface the last frame went to, and whether the window may have
    // lost what it showed since.
    SDL_Surface* last_surface_ = nullptr;
    bool stale_ = true;
    // The surface and memory last lent, and whether the surface may have
    // been made anew since.
    SDL_Surface* lent_surface_ = nullptr;
    std::uint32_t* lent_ = nullptr;
    bool renewed_ = true;
};

class SteadyClock final : public Clock {
public:
    std::uint64_t now_ms() const override {
        const auto since = std::chrono::steady_clock::now() - start_;
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace

std::expected<std::unique_ptr<Window>, std::string> open_window(const WindowOptions& options) {
    // The frame is copied into the window's own surface: no GL context (and
    // no driver loaded and unloaded behind it) is wanted for that.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::unexpected(std::string(SDL_GetError()));
    Uint32 flags = 0;
    if (options.mode == WindowMode::Borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (options.mode == WindowMode::Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.mode == WindowMode::Windowed) flags |= SDL_WINDOW_RESIZABLE;
    auto side = [](std::uint32_t v) {
        return static_cast<int>(std::clamp<std::uint32_t>(v, 1, 16384));
    };
    int width = side(options.width);
    int height = side(options.height);
    SDL_Rect usable{};
    if (options.within_display && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (width > usable.w || height > usable.h)) {
        const double scale =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(std::floor(width * scale)));
        height = std::max(1, static_cast<int>(std::floor(height * scale)));
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return std::unexpected(error);
    }
    if (options.min_width > 0 || options.min_height > 0)
        SDL_SetWindowMinimumSize(window, side(options.min_width), side(options.min_height));
    return std::make_unique<SdlWindow>(window);
}

std::unique_ptr<Clock> steady_clock() {
    return std::make_unique<SteadyClock>();
}

std::vector<std::uint32_t> frame_on_window(FramePixels frame, WindowSize window) {
    if (!whole(frame)) return {};
    std::vector<std::uint32_t> out(std::size_t{window.width} * window.height, 0);
    const std::uint32_t w = std::min(frame.width, window.width);
    const std::uint32_t h = std::min(frame.height, window.height);
    for (std::uint32_t y = 0; y < h; ++y)
        std::copy_n(frame.pixels.begin() +
                        static_cast<std::ptrdiff_t>(std::size_t{y} * frame.width),
                    w, out.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * window.width));
    return out;
}

std::vector<WindowEvent> NullWindow::poll_events() {
    std::vector<WindowEvent> out(events.begin(), events.end());
    events.clear();
    return out;
}

std::optional<LentFrame> NullWindow::lend_frame(WindowSize frame) {
    if (!lends || frame != size_ || size_.width == 0 || size_.height == 0) return std::nullopt;
    const std::size_t count = std::size_t{size_.width} * size_.height;
    const bool fresh = renew_ || lent_.size() != count;
    // New memory, made before the last is let go, as a window's would be.
    if (fresh) lent_ = std::vector<std::uint32_t>(count, kUnknownPixel);
    renew_ = false;
    return LentFrame{.pixels = lent_, .fresh = fresh};
}

void NullWindow::present(FramePixels frame) {
    if (size_.width == 0 || size_.height == 0) return;
    // A frame of the window's size is copied over what was shown, in place.
    if (frame.width == size_.width && frame.height == size_.height && whole(frame)) {
        shown.assign(frame.pixels.begin(),
                     frame.pixels.begin() +
                         static_cast<std::ptrdiff_t>(std::size_t{frame.width} * frame.height));
        ++presents;
        return;
    }
    auto laid = frame_on_window(frame, size_);
    if (laid.empty()) return;
    shown = std::move(laid);
    ++presents;
}

} // namespace saltmarch
