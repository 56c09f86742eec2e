// Rect layout, canvas scaling and the value rules of images and scroll bars.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/ui.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// One level of a chain of rects below the canvas.
struct Level {
    // Anchors, pivot, position and size as given to the UiRect. Lengths are in canvas units, so
    // the canvas scale still has to be applied to reach screen pixels.
    RectLayout rect;
    // Becomes the local scale of the object, which also shrinks or grows the levels below it. The
    // default of 1 leaves the rect as laid out.
    Vec2 scale{1.0f, 1.0f};
};

// What a case sets on its canvas (a Canvas is a component and cannot sit in a table).
struct CanvasSetup {
    // The defaults match scaledCanvas() without arguments: scale with the screen, width and height
    // weighing the same.
    CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
    // Weight between the two screen-to-reference ratios: 0 takes the width ratio, 1 the height
    // ratio. In between they blend by logarithm, not linearly.
    float match = 0.5f;
    float constantScale = 1.0f;
};

// One row of the table. The test builds a canvas for the given screen size, hangs the chain under
// it parent to child, and compares the last rect with the expected one. The expected rect is in
// screen pixels from the bottom left, as minimum corner and size.
struct LayoutCase {
    std::string name;
    Vec2 screen;
    CanvasSetup canvas;
    std::vector<Level> chain;  // the last one is measured
    ScreenRect expected;
};

// On a 1280x1440 screen the width ratio is 1 and the height ratio is 2. Match 0 therefore scales
// by 1, match 1 by 2, and match 0.5 by the square root of 2, about 1.414, where a plain average
// would give 1.5.
CanvasSetup scaledCanvas(float match = 0.5f) {
    return {CanvasScaleMode::ScaleWithScreenSize, match, 1.0f};
}

// Expand takes the smaller ratio, so the whole reference area fits. At 900x700 that is 900/1280 =
// 0.703125, since 700/720 is larger. A 160 wide rect centred at x = 560 then runs from 450 + 480 *
// 0.703125 = 787.5 to 900, exactly the right edge of the screen.
CanvasSetup expandedCanvas() {
    return {CanvasScaleMode::Expand, 0.5f, 1.0f};
}

// The screen size plays no part in this scale. With 1.5 on a 1000 pixel wide screen, a 100 unit
// rect in the bottom right corner is 150 pixels wide and starts at x = 850.
CanvasSetup constantCanvas(float scale) {
    return {CanvasScaleMode::ConstantPixelSize, 0.5f, scale};
}

const Vec2 kCentre{0.5f, 0.5f};
// Screens of this size give a canvas scale of 1, so the expected numbers of those cases can be
// read directly in canvas units.
const Vec2 kReference{1280.0f, 720.0f};

// Built by a function because the rows hold strings and vectors. The simple anchor cases come
// first, then the scale modes, then nesting, so the first failing row hints at which rule broke.
std::vector<LayoutCase> layoutCases() {
    // Parent for the nested cases: 400x300 centred on 1280x720 puts its lower left corner at (440,
    // 210).
    const RectLayout panel = RectLayout::anchored(kCentre, {0, 0}, {400, 300});
    // The anchors span the left half of the parent at full height, and the zero size adds nothing
    // to that span. Inside the panel it gives 200x300 at (440, 210). With the panel scaled by 0.5
    // about its centre, the panel is 200x150 at (540, 285) and this half is 100x150 at the same
    // corner.
    const RectLayout leftHalf{{0, 0}, {0.5f, 1}, kCentre, {0, 0}, {0, 0}};
    return {
        {"centred",
         kReference,
         scaledCanvas(),
         {{RectLayout::anchored(kCentre, {0, 0}, {200, 100})}},
         {{540, 310}, {200, 100}}},
        {"bottom left corner",
         kReference,
         scaledCanvas(),
         {{RectLayout::anchored({0, 0}, {10, 20}, {100, 50}, {0, 0})}},
         {{10, 20}, {100, 50}}},
        {"top right corner",
         kReference,
         scaledCanvas(),
         {{RectLayout::anchored({1, 1}, {-10, -10}, {100, 50}, {1, 1})}},
         {{1170, 660}, {100, 50}}},
        {"stretched with insets",
         kReference,
         scaledCanvas(),
         {{RectLayout{{0, 0}, {1, 1}, kCentre, {0, 0}, {-40, -20}}}},
         {{20, 10}, {1240, 700}}},
        {"bottom bar",
         kReference,
         scaledCanvas(),
         {{RectLayout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}}}},
         {{0, 5}, {1280, 80}}},
        {"pivot top left, moved",
         kReference,
         scaledCanvas(),
         {{RectLayout::anchored(kCentre, {100, -50}, {60, 40}, {0, 1})}},
         {{740, 270}, {60, 40}}},
        {"screen twice the reference",
         {2560, 1440},
         scaledCanvas(),
         {{RectLayout::anchored(kCentre, {0, 0}, {200, 100})}},
         {{1080, 620}, {400, 200}}},
        {"offsets scale too",
         {1920, 1080},
         scaledCanvas(),
         {{RectLayout::anchored({0, 0}, {10, 20}, {100, 50}, {0, 0})}},
         {{15, 30}, {150, 75}}},
        {"tall screen matched to width",
         {1280, 1440},
         scaledCanvas(0.0f),
         {{RectLayout::anchored({0, 0}, {0, 0}, {100, 100}, {0, 0})}},
         {{0, 0}, {100, 100}}},
        {"tall screen matched to height",
         {1280, 1440},
         scaledCanvas(1.0f),
         {{RectLayout::anchored({0, 0}, {0, 0}, {100, 100}, {0, 0})}},
         {{0, 0}, {200, 200}}},
        {"tall screen, log average",
         {1280, 1440},
         scaledCanvas(0.5f),
         {{RectLayout::anchored({0, 0}, {0, 0}, {100, 100}, {0, 0})}},
         {{0, 0}, {100 * std::sqrt(2.0f), 100 * std::sqrt(2.0f)}}},
        // Expand: the reference fits, the extra room goes to the sides; edge anchors follow the edges.
        {"expanded, narrow window: the right edge stays on screen",
         {900, 700},
         expandedCanvas(),
         {{RectLayout::anchored(kCentre, {560, 0}, {160, 80})}},
         {{450 + (560 - 80) * 0.703125f, 350 - 40 * 0.703125f}, {160 * 0.703125f, 80 * 0.703125f}}},
        {"expanded, square-ish window: more room above and below",
         {1280, 1024},
         expandedCanvas(),
         {{RectLayout::anchored({0.5f, 1}, {0, -10}, {200, 50}, {0.5f, 1})}},
         {{540, 964}, {200, 50}}},
        {"expanded, wide window follows the height",
         {2560, 720},
         expandedCanvas(),
         {{RectLayout::anchored({1, 0}, {0, 0}, {100, 100}, {1, 0})}},
         {{2460, 0}, {100, 100}}},
        {"constant pixel size",
         {1000, 1000},
         constantCanvas(1.5f),
         {{RectLayout::anchored({1, 0}, {0, 0}, {100, 100}, {1, 0})}},
         {{850, 0}, {150, 150}}},
        {"nested in a panel", kReference, scaledCanvas(), {{panel}, {leftHalf}}, {{440, 210}, {200, 300}}},
        {"three levels deep",
         kReference,
         scaledCanvas(),
         {{panel}, {leftHalf}, {RectLayout::anchored({1, 1}, {0, 0}, {20, 20}, {1, 1})}},
         {{620, 490}, {20, 20}}},
        {"panel scaled about its pivot",
         kReference,
         scaledCanvas(),
         {{panel, {0.5f, 0.5f}}, {leftHalf}},
         {{540, 285}, {100, 150}}},
    };
}

// Compares within a thousandth of a pixel, because the scale factors go through roots and
// divisions that float cannot hold exactly. The text names the case and the code path in the
// failure message.
void expectRect(const ScreenRect& actual, const ScreenRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f) << what;
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f) << what;
}

TEST(UiLayout, RectsFollowAnchorsPivotsAndTheCanvasScale) {
    for (const LayoutCase& c : layoutCases()) {
        TestGame game;
        Ui& ui = testing::installUi(game);
        // The screen size is set before the canvas exists, so the first layout is already computed
        // for the size of this case.
        ui.setScreenSize(c.screen.x, c.screen.y);
        GameObject* last = nullptr;
        game.build([&](World& w) {
            GameObject& canvas = w.create("Canvas");
            Canvas& cv = canvas.addComponent<Canvas>(kReference);
            cv.scaleMode = c.canvas.mode;
            cv.matchWidthOrHeight = c.canvas.match;
            cv.constantScale = c.canvas.constantScale;
            Transform* parent = &canvas.transform();
            // Each pass hangs the new object under the previous one, so the order of the chain is
            // the depth in the tree, and the object left in last is the one to measure.
            for (const Level& level : c.chain) {
                GameObject& o = w.create("Level", parent);
                o.addComponent<UiRect>(level.rect);
                // Set after the rect is added. The scale works about the pivot of the rect, which
                // is what the case with the scaled panel measures.
                o.transform().setLocalScale({level.scale.x, level.scale.y, 1.0f});
                parent = &o.transform();
                last = &o;
            }
        });
        // A row with an empty chain would leave nothing to measure; stop here rather than
        // dereference null below.
        ASSERT_NE(last, nullptr) << c.name;
        // The cached layout of the event system and the one-off walk of UiRect must agree.
        const std::optional<ScreenRect> cached = ui.screenRectOf(*last);
        ASSERT_TRUE(cached) << c.name;
        expectRect(*cached, c.expected, c.name + " (event system)");
        expectRect(last->getComponent<UiRect>()->screenRect(), c.expected, c.name + " (UiRect)");
    }
}

// No frame runs between a change and the query that follows it, so a layout cached by the earlier
// query must notice both a moved rect and a new screen size by itself.
TEST(UiLayout, MovedElementsAndScreenResizesAreSeenAtOnce) {
    TestGame game;
    Ui& ui = testing::installUi(game);
    GameObject* button = nullptr;
    game.build([&](World& w) {
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>(Vec2{1280, 720});
        button = &w.create("Button", &canvas.transform());
        button->addComponent<UiRect>(RectLayout::anchored({0, 0}, {100, 100}, {50, 50}));
    });
    // The rect has its pivot in the middle, so position (100, 100) with size 50 starts at 100 - 25
    // = 75 on both axes.
    expectRect(*ui.screenRectOf(*button), {{75, 75}, {50, 50}}, "before");

    button->getComponent<UiRect>()->anchoredPosition = {200, 100};
    expectRect(*ui.screenRectOf(*button), {{175, 75}, {50, 50}}, "moved");

    // Twice the reference in both directions doubles corner and size alike: (175, 75) becomes
    // (350, 150) and 50 becomes 100.
    ui.setScreenSize(2560, 1440);
    expectRect(*ui.screenRectOf(*button), {{350, 150}, {100, 100}}, "resized");
}

// Three ways to be outside the layout: no canvas above the object, an inactive parent in between,
// and a canvas component that is disabled while its object stays active.
TEST(UiLayout, ObjectsOutsideActiveCanvasTreesHaveNoScreenRect) {
    TestGame game;
    Ui& ui = testing::installUi(game);
    GameObject *loose = nullptr, *hidden = nullptr, *offCanvas = nullptr;
    game.build([&](World& w) {
        loose = &w.create("Loose");
        loose->addComponent<UiRect>();
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& panel = w.create("Panel", &canvas.transform());
        panel.addComponent<UiRect>();
        hidden = &w.create("Hidden", &panel.transform());
        hidden->addComponent<UiRect>();
        // Only the parent is switched off. The hidden child is still active in itself, so the
        // layout has to respect the state of its ancestors.
        panel.setActive(false);
        GameObject& second = w.create("Second canvas");
        second.addComponent<Canvas>().setEnabled(false);
        offCanvas = &w.create("On a disabled canvas", &second.transform());
        offCanvas->addComponent<UiRect>();
    });
    EXPECT_FALSE(ui.screenRectOf(*loose));
    EXPECT_FALSE(ui.screenRectOf(*hidden));
    EXPECT_FALSE(ui.screenRectOf(*offCanvas));
    EXPECT_EQ(ui.elementCount(), 1u);  // the first canvas alone
}

// The scene is built first and the service installed afterwards, the reverse of the other layout
// tests. The service has to pick up canvases that already exist and cannot rely on being told when
// one is added.
TEST(UiLayout, CanvasesMadeBeforeTheServiceAreFound) {
    TestGame game;
    GameObject* button = nullptr;
    game.build([&](World& w) {
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>();
        button = &w.create("Button", &canvas.transform());
        button->addComponent<UiRect>(RectLayout::anchored(kCentre, {0, 0}, {10, 10}));
    });
    Ui& ui = testing::installUi(game);
    ASSERT_TRUE(ui.screenRectOf(*button));
    EXPECT_EQ(ui.screenRectOf(*button)->centre(), Vec2(640, 360));
}

// --- values --------------------------------------------------------------------------

TEST(UiValues, FillAmountIsKeptWithinZeroAndOne) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float set;
        float expected;
    } cases[] = {{0.3f, 0.3f}, {0.0f, 0.0f},          {1.0f, 1.0f}, {-0.25f, 0.0f},
                 {1.7f, 1.0f}, {std::nanf(""), 0.0f}, {kInf, 1.0f}, {-kInf, 0.0f}};
    for (const auto& c : cases) {
        Image image;
        // Start from a value that differs from the expected results, so a setter that merely
        // ignored NaN or infinity would leave 0.5 and fail.
        image.setFillAmount(0.5f);
        image.setFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
    }
    // A dial that adds frame time past full stays full, and damage past empty stays empty.
    Image dial;
    dial.setFillAmount(0.0f);
    // Twenty steps of 0.05 reach full; the other eighty push against the upper limit and must not
    // build up a surplus that the draining below would have to work off first.
    for (int i = 0; i < 100; ++i) dial.setFillAmount(dial.fillAmount() + 0.05f);
    EXPECT_EQ(dial.fillAmount(), 1.0f);
    // Four steps of 0.25 empty a full dial and the fifth goes past the end.
    for (int i = 0; i < 5; ++i) dial.setFillAmount(dial.fillAmount() - 0.25f);
    EXPECT_EQ(dial.fillAmount(), 0.0f);
}

// With n steps the value snaps to the nearest of n evenly spaced positions from 0 to 1. Five steps
// are 0.25 apart, so 0.3 goes to 0.25 and 0.9 to 1. Zero or one step means no snapping, which is
// why 0.3 survives both.
TEST(UiValues, ScrollbarValueIsClampedSnappedAndNotifiedOnChangeOnly) {
    const struct {
        int steps;
        float set;
        float expected;
    } cases[] = {{0, 0.3f, 0.3f},          {0, -1.0f, 0.0f}, {0, 2.0f, 1.0f},
                 {0, std::nanf(""), 0.0f}, {5, 0.3f, 0.25f}, {5, 0.9f, 1.0f},
                 {2, 0.49f, 0.0f},         {2, 0.51f, 1.0f}, {1, 0.3f, 0.3f}};
    for (const auto& c : cases) {
        Scrollbar bar;
        // The steps come first here, so it is setValue that does the snapping; the end of the test
        // covers the other order.
        bar.setNumberOfSteps(c.steps);
        bar.setValue(c.set);
        EXPECT_FLOAT_EQ(bar.value(), c.expected) << c.steps << " steps, set " << c.set;
    }

    Scrollbar bar;
    std::vector<float> seen;
    bar.onValueChanged.add([&](float v) { seen.push_back(v); });
    bar.setValue(0.5f);
    bar.setValue(0.5f);  // no change, no call
    // Changes the value silently. The next call goes from 0.7 to 0.2 and is reported, while 0.7
    // itself must be missing from the list.
    bar.setValueWithoutNotify(0.7f);
    bar.setValue(0.2f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.2f}));

    // Switching steps on snaps the value that is already there.
    bar.setNumberOfSteps(3);
    // Three steps allow 0, 0.5 and 1, and the 0.2 left from above is nearest to 0.
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
}

}  // namespace
}  // namespace steelshift
