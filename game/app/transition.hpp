#pragma once
// Screen changes: the last frame of the old screen fades out, the loading
// picture may fade in and out, the new screen fades in. Whole pictures are
// faded; while one fades nothing else of the frame advances.

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct App;
struct Canvas;
struct FrontEnd;
struct GameData;
struct GameSession;
struct WindowState;

// What follows a transition once its 250 ms have passed.
enum class TransitionNext : std::uint8_t {
    End = 0,
    MenuFadeIn = 1,
    LoadingIn = 2,
    LoadingOut = 3,
    GameFadeIn = 4,
    Black = 5,
    Quit = 6,
};

struct Transition {
    std::vector<std::uint32_t> pixels;
    std::uint64_t started_ms = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // 0 fades out, 1 fades in.
    std::uint8_t direction = 0;
    TransitionNext next = TransitionNext::End;
};

inline constexpr std::uint64_t kTransitionMs = 250;
inline constexpr std::uint8_t kSnapshotGame = 255;

// Starts a transition of that kind from the last presented frame, fading
// out; without a frame to fade from, the quit kind quits at once.
void begin_fade(WindowState& win, TransitionNext next);

// The current front-end screen drawn into a new transition that fades in.
void fade_in_menu_screen(WindowState& win, const FrontEnd& front, const GameSession& game,
                         const GameData* data, std::uint32_t width, std::uint32_t height);

// The loading picture (black without it) as a new transition.
void start_picture_transition(const FrontEnd& front, WindowState& win, std::uint8_t direction,
                              std::uint32_t width, std::uint32_t height, TransitionNext next);

// The drawing decision of one frame without a video: draws the transition
// when one runs, else calls `draw_screen` for the current screen and keeps
// what it drew. Whether the cursor may be drawn over the result.
bool draw_with_transitions(App& app, Canvas& canvas, void (*draw_screen)(App&, Canvas&));

// The brightness percentage a transition shows `elapsed_ms` after its
// start: none for black.
std::optional<std::uint8_t> transition_level(std::uint64_t elapsed_ms, std::uint8_t direction);

} // namespace saltmarch
