// The system's events as the game sees them: made SDL events through the
// translation, and once through a real window's poll.

#include "game/platform/sdl_events.hpp"
#include "game/platform/window.hpp"
#include "game/ui/hotkeys.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using namespace window_events;

// `mod` is the state of all modifiers that SDL reports with the event, not the key that changed.
// Fields not set here stay zero.
SDL_Event key_event(Uint32 type, SDL_Scancode scancode, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event text_event(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // One byte fewer than the field is copied, and the event was zeroed, so the text always ends
    // in a zero byte. A longer text is cut.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

SDL_Event window_change(Uint8 what, Sint32 a = 0, Sint32 b = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // What the two numbers mean depends on `what`: the new size for a change of size, the position
    // for a move.
    event.window.event = what;
    event.window.data1 = a;
    event.window.data2 = b;
    return event;
}

// SDL gives whole steps in `y` and finer ones in `preciseY`. They are set apart here so that a
// test can leave either at zero.
SDL_Event wheel_event(Sint32 y, float precise, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.preciseY = precise;
    event.wheel.direction = direction;
    return event;
}

SDL_Event button_event(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    // The state field stays zero even for a press, so the translation has to tell press from
    // release by the event's type.
    event.button.button = button;
    return event;
}

std::vector<WindowEvent> translate(const std::vector<SDL_Event>& events, PixelRatio ratio = {}) {
    // A new translator for each call starts with no modifiers held. A test that needs state over
    // several calls makes its own.
    SdlEventTranslator translator;
    return translator.translate(events, ratio);
}

TEST(SdlEvents, AKeyTakesTheTextThatFollowsItsPress) {
    // The text is joined to the press just before it and yields no event of its own. The one after
    // the release has no press to join, so it is dropped and does not pass to Backspace. The text
    // for Q is one letter of two bytes.
    const std::vector<SDL_Event> events = {key_event(SDL_KEYDOWN, SDL_SCANCODE_A),
                                           text_event("a"),
                                           key_event(SDL_KEYUP, SDL_SCANCODE_A),
                                           text_event("stray"),
                                           key_event(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, 0, 1),
                                           key_event(SDL_KEYDOWN, SDL_SCANCODE_Q),
                                           text_event("\xc3\xa9"),
                                           key_event(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER)};
    EXPECT_EQ(translate(events),
              (std::vector<WindowEvent>{
                  Key{"KeyA", SDL_SCANCODE_A, "a", true, false},
                  Key{"KeyA", SDL_SCANCODE_A, std::nullopt, false, false},
                  Key{"Backspace", SDL_SCANCODE_BACKSPACE, std::nullopt, true, true},
                  Key{"KeyQ", SDL_SCANCODE_Q, "\xc3\xa9", true, false},
                  Key{"NumpadEnter", SDL_SCANCODE_KP_ENTER, std::nullopt, true, false},
              }));
}

TEST(SdlEvents, ModifierChangesComeBeforeTheKeyThatMadeThem) {
    SdlEventTranslator translator;
    const std::vector<SDL_Event> events = {
        key_event(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT),
        key_event(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LALT), // unchanged: no event
        key_event(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_LALT | KMOD_RSHIFT),
        key_event(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, KMOD_LALT | KMOD_RSHIFT | KMOD_RCTRL),
        key_event(SDL_KEYDOWN, SDL_SCANCODE_LGUI, KMOD_LGUI | KMOD_NUM),
        key_event(SDL_KEYUP, SDL_SCANCODE_LGUI, KMOD_NUM | KMOD_CAPS),
    };
    // Alt alone gives 0x100, Shift adds 0x4 and Control 0x20, which makes 0x124. The next event
    // reports only the GUI key, so its 0x800 replaces them all. Num Lock and Caps Lock count for
    // nothing, so the last state is 0.
    EXPECT_EQ(translator.translate(events, {}),
              (std::vector<WindowEvent>{
                  ModifiersChanged{0x100},
                  Key{"AltLeft", SDL_SCANCODE_LALT, std::nullopt, true, false},
                  Key{"KeyQ", SDL_SCANCODE_Q, std::nullopt, true, false},
                  ModifiersChanged{0x104},
                  Key{"ShiftRight", SDL_SCANCODE_RSHIFT, std::nullopt, true, false},
                  ModifiersChanged{0x124},
                  Key{"ControlRight", SDL_SCANCODE_RCTRL, std::nullopt, true, false},
                  ModifiersChanged{0x800},
                  Key{"MetaLeft", SDL_SCANCODE_LGUI, std::nullopt, true, false},
                  ModifiersChanged{0},
                  Key{"MetaLeft", SDL_SCANCODE_LGUI, std::nullopt, false, false},
              }));
    EXPECT_EQ(translator.modifiers(), 0u);
    // The state carries from one poll to the next.
    const std::vector<SDL_Event> later = {key_event(SDL_KEYDOWN, SDL_SCANCODE_B, 0)};
    // The state is still 0 and the key reports 0, so only the key comes out and no change of
    // modifiers.
    EXPECT_EQ(translator.translate(later, {}).size(), 1u);
}

TEST(SdlEvents, PointerAndWindowInFrameBufferPixels) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 15;
    SDL_Event pinch{};
    pinch.type = SDL_MULTIGESTURE;
    // A quarter is exact as a float, so the value compares equal after it has become a double.
    pinch.mgesture.dDist = 0.25f;
    SDL_Event turn{};
    turn.type = SDL_MULTIGESTURE;
    // This gesture turns without any change of distance, so it gives no pinch.
    turn.mgesture.dTheta = 0.5f;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const std::vector<SDL_Event> events = {
        motion,
        window_change(SDL_WINDOWEVENT_LEAVE),
        window_change(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300),
        window_change(SDL_WINDOWEVENT_FOCUS_LOST),
        window_change(SDL_WINDOWEVENT_FOCUS_GAINED),
        window_change(SDL_WINDOWEVENT_EXPOSED),
        window_change(SDL_WINDOWEVENT_MOVED, 5, 5),
        button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
        button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT),
        button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE),
        button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1),
        wheel_event(1, 1.0f),
        wheel_event(-1, 0.0f),
        wheel_event(0, 0.5f),
        wheel_event(1, 1.0f, SDL_MOUSEWHEEL_FLIPPED),
        wheel_event(0, 0.0f),
        pinch,
        turn,
        window_change(SDL_WINDOWEVENT_CLOSE),
        quit,
    };
    // Positions and sizes are multiplied by the ratio of their axis: 10 * 2.0 = 20 and 15 * 1.5 =
    // 22.5, and 400 by 300 becomes 800 by 450. A wheel event uses the precise amount, or the whole
    // steps if that is zero, and a flipped direction changes its sign. The move, the extra button,
    // the empty wheel event and the turning gesture give nothing.
    EXPECT_EQ(translate(events, {2.0, 1.5}), (std::vector<WindowEvent>{
                                                 PointerMoved{20.0, 22.5},
                                                 PointerLeft{},
                                                 Resized{800, 450},
                                                 FocusChanged{false},
                                                 FocusChanged{true},
                                                 RedrawRequested{},
                                                 Button{MouseButton::Left, true},
                                                 Button{MouseButton::Right, false},
                                                 Button{MouseButton::Middle, true},
                                                 WheelLines{1.0f},
                                                 WheelLines{-1.0f},
                                                 WheelLines{0.5f},
                                                 WheelLines{-1.0f},
                                                 Pinch{0.25},
                                                 CloseRequested{},
                                                 CloseRequested{},
                                             }));
}

TEST(SdlEvents, AKeyOutsideTheTableHasNoCode) {
    const std::vector<SDL_Event> events = {key_event(SDL_KEYDOWN, SDL_SCANCODE_VOLUMEUP)};
    // The key is still reported, with an empty name and its scancode, so it can be told from other
    // unnamed keys.
    EXPECT_EQ(translate(events), (std::vector<WindowEvent>{
                                     Key{"", SDL_SCANCODE_VOLUMEUP, std::nullopt, true, false}}));
}

// Every key the game's tables name can be pressed, and no two SDL keys but
// the two backslash keys share a name.
TEST(SdlEvents, EveryNamedKeyHasItsScancode) {
    // The set keeps each name once while `named` counts every key that has one, so their
    // difference is the number of shared names.
    std::set<std::string_view> produced;
    std::size_t named = 0;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const std::string_view code = key_code_name(static_cast<SDL_Scancode>(scancode));
        // An empty name means that the key is not in the table, which holds for many numbers in
        // this range.
        if (code.empty()) continue;
        ++named;
        produced.insert(code);
    }
    // The one extra is the second backslash key, and the next line makes sure that it is this pair
    // that shares a name.
    EXPECT_EQ(named, produced.size() + 1);
    EXPECT_EQ(key_code_name(SDL_SCANCODE_NONUSHASH), key_code_name(SDL_SCANCODE_BACKSLASH));
    for (const KeyName& key : key_names)
        EXPECT_TRUE(produced.contains(key.code)) << key.code;
    // These names are checked by hand, beside those of the game's own table.
    for (const char* code : {"ShiftLeft", "MetaLeft", "MetaRight", "Pause", "F11", "Equal"})
        EXPECT_TRUE(produced.contains(code)) << code;
}

// The poll of a real SDL window, on SDL's window-less video driver.
TEST(SdlEvents, AWindowPollsAndTranslates) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto opened = open_window({.title = "saltmarch events test", .width = 64, .height = 48});
    ASSERT_TRUE(opened) << opened.error();
    Window& window = **opened;
    // Opening a window can leave events of its own in the queue. They are flushed and polled away
    // first, so that the later poll returns just what the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    (void)window.poll_events();
    SDL_Event press = key_event(SDL_KEYDOWN, SDL_SCANCODE_Y, KMOD_LSHIFT);
    SDL_Event text = text_event("Y");
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    // The wait reports that something is there without using it up: the poll that follows still
    // gets both events.
    EXPECT_TRUE(window.wait_event(100));
    // Left Shift gives the same 0x4 as right Shift does above, and the pushed text joins its key
    // as it does in a direct translation.
    EXPECT_EQ(window.poll_events(),
              (std::vector<WindowEvent>{ModifiersChanged{0x4},
                                        Key{"KeyY", SDL_SCANCODE_Y, "Y", true, false}}));
    EXPECT_TRUE(window.poll_events().empty());
    EXPECT_FALSE(window.fullscreen());
}

TEST(NullWindowEvents, HandsOutWhatWasQueued) {
    // The window holds a pointer to the clock, so the clock is declared first and outlives it.
    FakeClock clock;
    NullWindow window({8, 8}, &clock);
    window.events = {FocusChanged{true}, WheelPixels{120.0}};
    // With events queued the wait returns at once and the clock stands still. With none it lets
    // the full 16 ms pass on the fake clock and returns false, so a test of waiting takes no real
    // time.
    EXPECT_TRUE(window.wait_event(16));
    EXPECT_EQ(clock.now_ms(), 0u);
    // The poll hands the events out as they were put in, with no translation, and leaves the queue
    // empty.
    EXPECT_EQ(window.poll_events(),
              (std::vector<WindowEvent>{FocusChanged{true}, WheelPixels{120.0}}));
    EXPECT_TRUE(window.poll_events().empty());
    EXPECT_FALSE(window.wait_event(16));
    EXPECT_EQ(clock.now_ms(), 16u);
    window.set_fullscreen(true);
    EXPECT_TRUE(window.fullscreen());
}

} // namespace
} // namespace saltmarch
