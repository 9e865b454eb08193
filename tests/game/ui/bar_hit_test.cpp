/*
 * Checks which control a point on the bar meets, and the arithmetic that turns the point into a
 * row, step or scroll position. Most tests build a BarState, pass it with a BarPictures and a
 * pixel to bar_hit_test, and compare the returned variant by kind and values. The object panel
 * goes the same way through object_panel_hit, which takes what is shown, the scroll and a point.
 * The remaining tests call the helpers for slider rows, scroll positions, step counts and
 * objective lines directly. Each test builds its own state, so their order does not matter.
 */
#include "game/ui/bar_hit.hpp"
#include "game/ui/ui.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

// Hits compared by kind and values, printed by kind number in failures.
template <typename Variant>
std::string hit_index(const Variant& hit) {
    return std::to_string(hit.index());
}

constexpr std::uint8_t kObject = 0;
constexpr std::uint8_t kFile = 1;
constexpr std::uint8_t kSettings = 2;
constexpr std::uint8_t kSound = 3;
constexpr std::uint8_t kHelp = 4;

// Sets the panel number and the saved-game list; the other fields keep their BarState defaults,
// which the cases below rely on, for example that some music is chosen and no help page is open.
BarState panel(std::uint8_t p, std::uint64_t saved = 0, std::uint64_t first = 0) {
    BarState s;
    s.panel = p;
    s.saved_games = saved;
    s.first_row = first;
    return s;
}

// A point with the state it is tried in and the exact hit expected, values included.
struct Case {
    const char* label;
    BarState state;
    Pixel point;
    BarHit hit;
};

// Only the bool reaches EXPECT_TRUE, so a failure message consists of the label and kind number
// that the caller streams.
bool hit_equal(const BarHit& a, const BarHit& b) {
    return a == b;
}

TEST(BarHitTest, EachPanelsControlsAnswerAsDrawn) {
    // Tried at the same point as the "music volume" case, so choosing no music is the only reason
    // for the different answer.
    BarState with_none = panel(kSound);
    with_none.music = Music::None;
    // Saved-game rows are 17 pixels high from y = 44. In "row scrolled" y is 111, and (111 - 44) /
    // 17 gives row 3, which added to the first row 20 makes game 23. A row beyond the number of
    // saved games is no hit. Slider 0 has its top at 68 and a bar 14 high, yet answers at 66 and
    // at 83, two pixels beyond either edge, and no longer at 84. A slider's value is a step
    // counted from 0, so slider 0 with nine steps ends at 8.
    const Case cases[] = {
        {"tab 0", panel(kObject), {0, 599}, TabHit{0}},
        {"tab 1", panel(kObject), {44, 558}, TabHit{1}},
        {"tab 4", panel(kObject), {207, 558}, TabHit{4}},
        {"no tab", panel(kObject), {208, 580}, NoBarHit{}},
        {"object panel", panel(kObject), {20, 100}, NoBarHit{}},
        {"save chooser", panel(kFile), {5, 388}, ChooserHit{0}},
        {"delete chooser", panel(kFile), {202, 457}, ChooserHit{2}},
        {"action button", panel(kFile), {9, 340}, FileActionHit{}},
        {"restart", panel(kFile), {25, 482}, RestartHit{}},
        {"main menu", panel(kFile), {4, 510}, MainMenuHit{}},
        {"quit", panel(kFile), {127, 531}, QuitHit{}},
        {"arrow up", panel(kFile), {172, 44}, ScrollArrowHit{-1}},
        {"arrow down", panel(kFile), {193, 331}, ScrollArrowHit{1}},
        {"row 9", panel(kFile, 10), {20, 44 + 17 * 9}, SavedGameHit{9}},
        {"row past the list", panel(kFile, 10), {20, 44 + 17 * 10}, NoBarHit{}},
        {"row scrolled", panel(kFile, 40, 20), {153, 44 + 17 * 3 + 16}, SavedGameHit{23}},
        {"row margin", panel(kFile, 40), {13, 50}, NoBarHit{}},
        {"track of 15", panel(kFile, 15), {180, 66 + 200}, ScrollTrackHit{0}},
        {"track top of 40", panel(kFile, 40), {180, 66 + 11}, ScrollTrackHit{0}},
        {"track end of 40", panel(kFile, 40), {180, 66 + 233}, ScrollTrackHit{24}},
        {"track right edge", panel(kFile, 40), {198, 100}, NoBarHit{}},
        {"slider 0 start", panel(kSettings), {33 + 10, 68}, SliderHit{0, 0}},
        {"slider 0 d 70", panel(kSettings), {33 + 70, 68 - 2}, SliderHit{0, 4}},
        {"slider 0 end", panel(kSettings), {33 + 131, 68 + 15}, SliderHit{0, 8}},
        {"slider 4", panel(kSettings), {33 + 140, 303}, SliderHit{4, 22}},
        {"below slider 0", panel(kSettings), {40, 68 + 16}, NoBarHit{}},
        {"check 0", panel(kSettings), {17, 205}, CheckBoxHit{0}},
        {"check 6", panel(kSettings), {36, 534}, CheckBoxHit{6}},
        {"upper choice", panel(kSettings), {20, 340}, ChoiceHit{true}},
        {"lower choice", panel(kSettings), {20, 384}, ChoiceHit{false}},
        {"left of the boxes", panel(kSettings), {16, 205}, NoBarHit{}},
        {"music volume", panel(kSound), {33 + 131, 410}, SliderHit{5, 4000}},
        {"no music, no volume", with_none, {33 + 131, 410}, NoBarHit{}},
        {"slider 8", panel(kSound), {33 + 10, 515}, SliderHit{8, 0}},
        {"midi", panel(kSound), {10, 71}, MusicHit{Music::Midi}},
        {"fx", panel(kSound), {29, 113}, MusicHit{Music::Fx}},
        {"sound x 9", panel(kSound), {9, 30}, NoBarHit{}},
        {"check 9", panel(kSound), {15, 364}, CheckBoxHit{9}},
        {"help left", panel(kHelp), {10, 460}, HelpLeftHit{}},
        {"help right", panel(kHelp), {150, 480}, HelpRightHit{}},
        {"help bottom left", panel(kHelp), {3, 513}, HelpBottomHit{false}},
        {"help bottom right", panel(kHelp), {150, 530}, HelpBottomHit{true}},
        {"help bottom past", panel(kHelp), {203, 530}, NoBarHit{}},
    };
    // With no pictures loaded, the hit areas come from the default sizes.
    const BarPictures pictures;
    for (const Case& c : cases) {
        const BarHit got = bar_hit_test(c.state, pictures, c.point);
        EXPECT_TRUE(hit_equal(got, c.hit)) << c.label << ": kind " << hit_index(got);
    }
}

// Each size changed here moves the edge of its control: the smaller chooser no longer reaches x =
// 20, and the larger arrow now covers x = 200.
TEST(BarHitTest, LoadedPicturesReplaceTheDefaultSizes) {
    BarPictures pictures;
    pictures.choosers[0] = PictureSize{10, 10};
    pictures.scroll_arrows[1] = PictureSize{40, 40};
    pictures.slider_bars[0] = PictureSize{60, 30};
    pictures.slider_thumb = PictureSize{10, 10};
    pictures.scroll_thumb = PictureSize{40, 40};
    EXPECT_TRUE(hit_equal(bar_hit_test(panel(kFile), pictures, {20, 390}), NoBarHit{}));
    EXPECT_TRUE(hit_equal(bar_hit_test(panel(kFile), pictures, {200, 340}), ScrollArrowHit{1}));
    // A bar 60 wide and thumb 10: S = 50; d = 30 gives 9 × 25 / 50 = 4.5.
    EXPECT_TRUE(hit_equal(bar_hit_test(panel(kSettings), pictures, {63, 99}), SliderHit{0, 4}));
    // The bar now ends at 33 + 60 = 93. At its default width of 141 this point would lie on it.
    EXPECT_TRUE(hit_equal(bar_hit_test(panel(kSettings), pictures, {100, 70}), NoBarHit{}));
    // The thumb of 40: the track's end at 244 − 40 + 20.
    EXPECT_TRUE(
        hit_equal(bar_hit_test(panel(kFile, 40), pictures, {180, 66 + 224}), ScrollTrackHit{24}));
}

// A slider stands at x = 33, five pixels below its row's y, so row 63 gives 68. The elements keep
// the order of the rows given, and slider 5 is dropped when the flag is false.
TEST(BarHitTest, OptionRowsPlaceEachSliderBelowItsRowAndHideTheMusicVolumeWithoutMusic) {
    BarPictures pictures;
    pictures.slider_bars[1] = PictureSize{100, 10};
    const std::array<OptionRow, 3> rows{{{0, 63}, {5, 405}, {1, 106}}};
    // Flattens each element to kind, x, y, width and height.
    const auto same = [](const std::vector<OptionElement>& got,
                         std::vector<std::array<std::int64_t, 5>> want) {
        // The lengths must agree first, since the loop indexes both lists with one counter.
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (std::array<std::int64_t, 5>{got[i].kind, got[i].x, got[i].y, got[i].size.width,
                                            got[i].size.height} != want[i])
                return false;
        return true;
    };
    EXPECT_TRUE(
        same(option_rows(rows, pictures, false), {{0, 33, 68, 141, 14}, {1, 33, 111, 100, 10}}));
    EXPECT_TRUE(same(option_rows(rows, pictures, true),
                     {{0, 33, 68, 141, 14}, {5, 33, 410, 141, 14}, {1, 33, 111, 100, 10}}));
}

TEST(BarHitTest, LinksOfTheShownPageLeadToPagesThatExist) {
    BarPictures pictures;
    // Page 1 has two links over the same area: the first names page 9, which does not exist, the
    // second page 0.
    pictures.help_pages = {
        {BarLink{10, 100, 50, 12, 1}},
        {BarLink{10, 100, 50, 12, 9}, BarLink{10, 100, 50, 12, 0}},
    };
    BarState state = panel(kHelp);
    // Until help_page is set no page is shown, so its links do not answer.
    EXPECT_TRUE(hit_equal(bar_hit_test(state, pictures, {16, 100}), NoBarHit{}));
    state.help_page = 0;
    // The link area starts 6 pixels right of the link's x and both ends count: x from 16 to 66 and
    // y from 100 to 112 for this link of 50 by 12.
    EXPECT_TRUE(hit_equal(bar_hit_test(state, pictures, {16, 100}), HelpLinkHit{1}));
    EXPECT_TRUE(hit_equal(bar_hit_test(state, pictures, {66, 112}), HelpLinkHit{1}));
    EXPECT_TRUE(hit_equal(bar_hit_test(state, pictures, {15, 100}), NoBarHit{}));
    EXPECT_TRUE(hit_equal(bar_hit_test(state, pictures, {67, 100}), NoBarHit{}));
    // A link to a page past the list is passed over.
    state.help_page = 1;
    EXPECT_TRUE(hit_equal(bar_hit_test(state, pictures, {20, 105}), HelpLinkHit{0}));
    // There are just two pages, so page 2 has no links to look through, and the answer is no hit,
    // not a read past the list.
    state.help_page = 2;
    EXPECT_TRUE(hit_equal(bar_hit_test(state, pictures, {20, 105}), NoBarHit{}));
}

// For p = 122 the sum is (122 - 11) × 25 / (244 - 22) = 12.5, and the fraction is dropped to give
// 12. At p = 233 it comes to 25, which is held to the last position, 24; p below the middle, even
// negative, gives 0.
TEST(ScrollPosition, TheThumbsMiddleFollowsThePointer) {
    struct Row {
        std::int32_t p;
        std::uint64_t n;
        std::int32_t t;
        std::int32_t h;
        std::uint64_t position;
    };
    // Where t = 10 is less than h = 22 there is no travel to divide by, so p = 11 gives 0 and p =
    // 12 goes straight to the end.
    const Row rows[] = {
        {100, 1, 244, 22, 0},   {11, 25, 244, 22, 0},   {12, 25, 244, 22, 0},
        {233, 25, 244, 22, 24}, {232, 25, 244, 22, 24}, {122, 25, 244, 22, 12},
        {12, 25, 10, 22, 24},   {11, 25, 10, 22, 0},    {-5, 25, 244, 22, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(scroll_position(r.p, r.n, r.t, r.h), r.position) << r.p << " of " << r.n;
}

bool panel_equal(const ObjectPanelHit& a, const ObjectPanelHit& b) {
    return a == b;
}

TEST(ObjectPanelHit, SlotsMembersArrowsAndTheBackButton) {
    SlotsShown few{{PanelSlot{{10, 100}, 7, 0}, PanelSlot{{60, 100}, 8, 0}}};
    SlotsShown many;
    // Ten slots in three columns, 48 apart across and 52 down, are enough to bring up the scroll
    // arrows, which the two slots of "few" do not.
    for (std::uint32_t i = 0; i < 10; ++i)
        many.slots.push_back(PanelSlot{
            {10.0F + 48.0F * static_cast<float>(i % 3), 300.0F + 52.0F * static_cast<float>(i / 3)},
            i,
            i == 0 ? std::uint8_t{0x10} : std::uint8_t{0}});
    // The scroll is held apart from what is shown because object_panel_hit takes it as its own
    // argument and limits it itself.
    struct PanelCase {
        const char* label;
        ObjectPanelShown shown;
        std::uint32_t scroll;
        Point point;
        ObjectPanelHit hit;
    };
    // Sixteen members stand in four columns, so the second row's second cell is 1 × 4 + 1 = 5.
    // Twenty members use three columns and can scroll: from 9, the fourth row's second cell is 9 +
    // 3 × 3 + 1 = 19, and the cell after it is past the last member. A scroll of 50 is cut back to
    // 9. Cells are 48 apart but narrower than that, so x = 55 falls in the gap between two.
    const PanelCase cases[] = {
        {"nothing", NothingShown{}, 0, {20, 220}, NoPanelHit{}},
        {"slot", few, 0, {56.9F, 149.9F}, SlotHit{7}},
        {"second slot", few, 0, {60, 100}, SlotHit{8}},
        {"back", few, 0, {9, 210}, PanelBackHit{2}},
        {"few: no arrows", few, 0, {180, 220}, NoPanelHit{}},
        {"many: up", many, 0, {180, 220}, PanelScrollUpHit{10}},
        {"many: down", many, 0, {193, 355}, PanelScrollDownHit{10}},
        {"group member 5", GroupShown{16}, 0, {10 + 48, 211 + 47}, MemberHit{5}},
        {"group gap", GroupShown{16}, 0, {10 + 45, 211}, NoPanelHit{}},
        {"group no arrows", GroupShown{16}, 0, {200, 220}, NoPanelHit{}},
        // 20 members: 3 columns from min(9, 21 − 12 = 9) to the last.
        {"scrolled member", GroupShown{20}, 9, {10 + 48, 211 + 47 * 3}, MemberHit{19}},
        {"past the last", GroupShown{20}, 9, {10 + 48 * 2, 211 + 47 * 3}, NoPanelHit{}},
        {"scrolled past", GroupShown{20}, 50, {10, 211}, MemberHit{9}},
        {"group up", GroupShown{20}, 0, {172, 217}, PanelScrollUpHit{20}},
        {"group down", GroupShown{20}, 0, {172, 390}, PanelScrollDownHit{20}},
    };
    for (const PanelCase& c : cases) {
        const ObjectPanelHit got = object_panel_hit(c.shown, c.scroll, c.point);
        EXPECT_TRUE(panel_equal(got, c.hit)) << c.label << ": kind " << got.index();
    }
}

// Indexed by slider number. The highest value a SliderHit carries is one less than the count: 8
// for slider 0, 22 for slider 4 and 4000 for slider 5.
TEST(BarHitTest, TheStepCountsOfTheSliders) {
    EXPECT_EQ(slider_steps,
              (std::array<std::uint32_t, 9>{9, 10, 10, 13, 23, 4001, 4001, 4001, 4001}));
}

// Only the small letters and the space get a glyph of this width, so texts measured with it should
// use nothing else.
TextFont letters_of_width(std::uint16_t width) {
    TextFont font;
    for (char c = 'a'; c <= 'z'; ++c)
        font.glyphs[static_cast<unsigned char>(c)] = Glyph{0, 0, width, 7};
    font.glyphs[' '] = Glyph{0, 0, width, 0};
    return font;
}

TEST(ObjectiveLineCount, CountsTheHelpPanelsLinesInItsOwnFontFirst) {
    // Ten five-letter words: 9-wide letters need several 188-pixel lines,
    // 1-wide ones fit on one.
    std::string words;
    for (int i = 0; i < 10; ++i)
        words += "abcde ";
    const std::vector<std::string> objectives = {words, "", "short"};
    const TextFont wide = letters_of_width(9);
    Ui ui{};
    // The Ui has no help font yet, so the given font is used. Sixty characters 9 wide make 540
    // pixels, which need several lines, and the other two objectives add at least one each, hence
    // more than 3.
    const std::size_t in_given = objective_line_count(ui, objectives, wide);
    EXPECT_GT(in_given, 3u);
    // Once the Ui has its own help font, that one decides and the wide font passed in is ignored.
    ui.panel_images.help_font = letters_of_width(1);
    EXPECT_EQ(objective_line_count(ui, objectives, wide), 3u) << "one line each, the empty one too";
    EXPECT_EQ(objective_line_count(ui, {}, wide), 0u);
}

} // namespace
} // namespace saltmarch
