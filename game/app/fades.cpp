/*
 * Fades between the menus, the loading picture and the game. Each frame draw_with_transitions
 * compares what the last frame showed with what shows now; a change freezes the old frame as a
 * still picture and fades it out, and the transition's `next` value names what follows. While a
 * transition runs, the real screen is not drawn. The game screen's own fade-in is separate and
 * works over live frames. Both depend on the window state's clock and on the snapshot fields,
 * which tell whether the canvas still holds a finished frame.
 */
#include "game/app/app.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/transition.hpp"
#include "game/render/canvas.hpp"
#include "game/render/fade.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// Steps of 4, from level 0 to 96.
constexpr std::uint32_t kFadeInSteps = 25;

// Replaces a running transition and starts its time at the current clock, so a follow-up always
// gets its full length. Direction 0 fades the picture out, 1 fades it in.
void start_transition(WindowState& win, std::vector<std::uint32_t> pixels, std::uint32_t width,
                      std::uint32_t height, std::uint8_t direction, TransitionNext next) {
    win.transition = std::make_unique<Transition>(Transition{.pixels = std::move(pixels),
                                                             .started_ms = win.now_ms,
                                                             .width = width,
                                                             .height = height,
                                                             .direction = direction,
                                                             .next = next});
}

bool menu_shown(const FrontEnd& front) {
    return front.screen.screen != MenuScreen::None && front.menus != nullptr;
}

// The game's value must differ from that of every menu screen, or a change between the two would
// go unnoticed.
std::uint8_t shown_kind(const FrontEnd& front) {
    return menu_shown(front) ? static_cast<std::uint8_t>(front.screen.screen) : kSnapshotGame;
}

// A copy of the last finished frame, which the frame canvas holds between
// frames; none when no frame of that size was kept.
std::optional<std::vector<std::uint32_t>> last_frame(const WindowState& win, WindowSize size) {
    // A cleared screen or size marks the canvas as unusable, and the other tests catch a canvas
    // that was resized since.
    if (!win.snapshot_screen || !win.frame || win.snapshot_size != size ||
        win.frame->width != size.width || win.frame->height != size.height ||
        win.frame->pixels.size() != std::size_t{size.width} * size.height)
        return std::nullopt;
    return win.frame->pixels;
}

void draw_faded(Canvas& canvas, const std::vector<std::uint32_t>& pixels,
                std::optional<std::uint8_t> level) {
    Fade fade = make_fade(level);
    // At full level the picture is copied unchanged, no further than the shorter of the two
    // buffers.
    if (level && *level >= 100) {
        std::copy_n(pixels.begin(), std::min(pixels.size(), canvas.pixels.size()),
                    canvas.pixels.begin());
        return;
    }
    apply(fade, pixels, canvas.pixels);
}

// What follows a transition whose time is up; false when it ended.
bool follow_transition(App& app, std::uint32_t width, std::uint32_t height) {
    // The value names the step that starts now, not the one just finished. The longest chain is
    // Black, LoadingIn, LoadingOut, GameFadeIn: a blank frame, the picture in, the picture out,
    // then the game's own fade-in.
    switch (app.win.transition->next) {
    case TransitionNext::End:
        app.win.transition.reset();
        return false;
    case TransitionNext::MenuFadeIn:
        fade_in_menu_screen(app.win, app.front, app.game, app.game_data.get(), width, height);
        // With no menu to show, no transition was started and the chain ends here.
        return app.win.transition != nullptr;
    case TransitionNext::LoadingIn:
        start_picture_transition(app.front, app.win, 1, width, height, TransitionNext::LoadingOut);
        return true;
    case TransitionNext::LoadingOut:
        start_picture_transition(app.front, app.win, 0, width, height, TransitionNext::GameFadeIn);
        return true;
    case TransitionNext::GameFadeIn:
        app.win.transition.reset();
        app.win.fade_in = FadeIn{.count = 0, .last_ms = app.win.now_ms};
        return false;
    case TransitionNext::Black:
        start_transition(app.win, std::vector<std::uint32_t>(std::size_t{width} * height, 0), width,
                         height, 0, TransitionNext::LoadingIn);
        return true;
    case TransitionNext::Quit:
        app.win.quit_requested = true;
        return true;
    }
    return false;
}

// Whether a fade starts: what the last frame showed against what shows now.
void compare_snapshot(App& app, std::uint32_t width, std::uint32_t height) {
    // Nothing is known of the last frame, so there is nothing to fade out; a menu fades in and the
    // game simply appears.
    if (!app.win.snapshot_screen) {
        fade_in_menu_screen(app.win, app.front, app.game, app.game_data.get(), width, height);
        return;
    }
    const std::uint8_t now_shown = shown_kind(app.front);
    if (*app.win.snapshot_screen == now_shown) return;
    // The copy must be taken before the next line clears the screen, since last_frame gives
    // nothing without it.
    auto pixels = last_frame(app.win, WindowSize{width, height});
    app.win.snapshot_screen.reset();
    if (!pixels) {
        fade_in_menu_screen(app.win, app.front, app.game, app.game_data.get(), width, height);
        return;
    }
    TransitionNext next = TransitionNext::MenuFadeIn;
    // On the way to the game, the loading picture follows if one was asked for, with a blank frame
    // before it if that was asked for too; otherwise the old screen fades out and the game follows
    // directly.
    if (now_shown == kSnapshotGame)
        next = app.win.loading_picture && app.win.loading_black ? TransitionNext::Black
               : app.win.loading_picture                        ? TransitionNext::LoadingIn
                                                                : TransitionNext::End;
    // Both requests are used up by this change of screen, also when it leads to a menu.
    app.win.loading_picture = false;
    app.win.loading_black = false;
    start_transition(app.win, std::move(*pixels), width, height, 0, next);
}

// The canvas keeps the frame: only what it showed is noted.
void keep_snapshot(WindowState& win, const FrontEnd& front, const Canvas& canvas) {
    win.snapshot_size = WindowSize{canvas.width, canvas.height};
    win.snapshot_screen = shown_kind(front);
}

// The game screen's fade-in over what was drawn; whether it still runs.
bool game_fade_in(WindowState& win, const FrontEnd& front, Canvas& canvas) {
    // Behind a menu the fade-in waits without counting.
    if (!win.fade_in || front.screen.screen != MenuScreen::None) return false;
    FadeIn& fade = *win.fade_in;
    // Advances at most once per clock value, so drawing again at the same time does not hurry the
    // fade; the first step needs no clock change.
    if (fade.count == 0 || win.now_ms > fade.last_ms) {
        ++fade.count;
        fade.last_ms = win.now_ms;
    }
    if (fade.count > kFadeInSteps) {
        win.fade_in.reset();
        return false;
    }
    // A copy, because the fade reads the drawn frame while it writes the canvas.
    const std::vector<std::uint32_t> drawn = canvas.pixels;
    // Count 1 gives level 0, count 2 gives 4 and count 25 gives 96; count 26 has ended the fade
    // above.
    Fade faded = make_fade(static_cast<std::uint8_t>(4 * (fade.count - 1)));
    apply(faded, drawn, canvas.pixels);
    return true;
}

} // namespace

// The level moves by 2 every 5 ms, and 100 is the whole picture. At 52 ms the step is 10, which
// gives 2 * 9 = 18 fading in and 100 - 18 = 82 fading out. The first 5 ms hold the whole picture
// when fading out and give no level when fading in; from 250 ms on there is no level either way.
std::optional<std::uint8_t> transition_level(std::uint64_t elapsed_ms, std::uint8_t direction) {
    const std::uint64_t q = std::min<std::uint64_t>(elapsed_ms / 5, 50);
    if (q == 50) return std::nullopt;
    if (q == 0) return direction == 0 ? std::optional<std::uint8_t>{100} : std::nullopt;
    const auto level = static_cast<std::uint8_t>(2 * (q - 1));
    return direction == 1 ? level : static_cast<std::uint8_t>(100 - level);
}

// Fades out the last finished frame at the size it was kept in. When there is none, as during a
// running transition, a quit takes effect at once and any other request only forgets the last
// screen, so that a menu shown next fades in.
void begin_fade(WindowState& win, TransitionNext next) {
    const WindowSize size = win.snapshot_size;
    auto pixels = size.width > 0 && size.height > 0 ? last_frame(win, size) : std::nullopt;
    if (!pixels) {
        win.snapshot_screen.reset();
        if (next == TransitionNext::Quit) win.quit_requested = true;
        return;
    }
    // The frame is taken: a second fade finds none.
    win.snapshot_size = WindowSize{};
    start_transition(win, std::move(*pixels), size.width, size.height, 0, next);
}

void fade_in_menu_screen(WindowState& win, const FrontEnd& front, const GameSession& game,
                         const GameData* data, std::uint32_t width, std::uint32_t height) {
    // Cleared first, so that without a menu no transition is left, which follow_transition relies
    // on.
    win.transition.reset();
    if (!menu_shown(front)) return;
    Canvas picture = make_canvas(width, height);
    // The menu is drawn once into a picture of its own; changes to it during the fade show only
    // when the fade is over.
    draw_menu(front, game, win, data, picture);
    start_transition(win, std::move(picture.pixels), width, height, 1, TransitionNext::End);
}

void start_picture_transition(const FrontEnd& front, WindowState& win, std::uint8_t direction,
                              std::uint32_t width, std::uint32_t height, TransitionNext next) {
    Canvas picture = make_canvas(width, height);
    if (front.menus && front.menus->loading) {
        // Fits an 800 by 600 area into the window and centres it: at 1920 by 1080 the scale is
        // min(2.4, 1.8) = 1.8, the area is 1440 wide and starts 240 from the left and 0 from the
        // top.
        const float s =
            std::min(static_cast<float>(width) / 800.0F, static_cast<float>(height) / 600.0F);
        draw_image_rect(picture, *front.menus->loading, whole(*front.menus->loading),
                        (static_cast<float>(width) - 800.0F * s) / 2.0F,
                        (static_cast<float>(height) - 600.0F * s) / 2.0F, s);
    }
    start_transition(win, std::move(picture.pixels), width, height, direction, next);
}

// Gives true only when the canvas holds the plain screen, and false while a transition or the
// game's fade-in alters it.
bool draw_with_transitions(App& app, Canvas& canvas, void (*draw_screen)(App&, Canvas&)) {
    const std::uint32_t width = canvas.width;
    const std::uint32_t height = canvas.height;
    // Skipped during a transition, whose chain already leads to the new screen.
    if (!app.win.transition) compare_snapshot(app, width, height);
    if (app.win.transition &&
        (app.win.transition->width != width || app.win.transition->height != height)) {
        // A resize drops the transition, as its picture no longer fits, but a quit waiting behind
        // it must still happen.
        if (app.win.transition->next == TransitionNext::Quit) app.win.quit_requested = true;
        app.win.transition.reset();
    }
    // A follow-up starts at the current time, so the loop normally stops after one step. Quit is
    // left out to keep its last picture on screen until the event loop sees the request.
    while (app.win.transition && app.win.now_ms - app.win.transition->started_ms >= kTransitionMs &&
           app.win.transition->next != TransitionNext::Quit) {
        if (!follow_transition(app, width, height)) break;
    }
    if (app.win.transition && app.win.transition->next == TransitionNext::Quit &&
        app.win.now_ms - app.win.transition->started_ms >= kTransitionMs)
        app.win.quit_requested = true;
    if (app.win.transition) {
        // The canvas no longer holds a finished frame.
        app.win.snapshot_size = WindowSize{};
        const Transition& t = *app.win.transition;
        draw_faded(canvas, t.pixels, transition_level(app.win.now_ms - t.started_ms, t.direction));
        return false;
    }
    draw_screen(app, canvas);
    const bool fading = game_fade_in(app.win, app.front, canvas);
    // Noted after drawing, so the next frame compares against this one.
    keep_snapshot(app.win, app.front, canvas);
    return !fading;
}

} // namespace saltmarch
