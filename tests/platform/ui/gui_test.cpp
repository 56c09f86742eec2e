// Immediate-mode screen controls drawn from onGui, and the frame budget of
// the event system.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/ui/ui.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

// Counts heap allocations made by this test program, so a test can say a path makes none.
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// GCC sees free() on memory that came from operator new and warns; here that pairing is the point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The library's temporary buffers (stable_sort) come from the nothrow form: it must take the same heap
// as the delete above, or the sanitizer sees new paired with free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace steelshift {
namespace {

using testing::TestGame;

// Three camera buttons in a row, as a view switcher draws them (GUI rects: origin top left).
class CameraButtons : public Behaviour {
public:
    void onGui() override {
        Gui& gui = engine().service<Ui>().gui();
        gui.box({0, 0, 640, 40}, "Views");
        for (int i = 0; i < 3; ++i) {
            if (gui.button({20.0f + 200.0f * static_cast<float>(i), 50, 180, 60}, kLabels[i]))
                clicked.push_back(i);
        }
        gui.label({20, 120, 300, 30}, "Pick a camera");
    }

    static constexpr const char* kLabels[3] = {"Camera01", "Camera02", "Camera03"};
    std::vector<int> clicked;
};

class UiGui : public ::testing::Test {
protected:
    void SetUp() override {
        testing::installUi(game);
        game.build([&](World& w) { buttons = &w.create("Views").addComponent<CameraButtons>(); });
        game.runFrames(1);
    }
    // A GUI point (top-left origin) as the screen point a finger touches (bottom-left origin).
    static Vec2 screen(float x, float y) { return {x, 720.0f - y}; }

    TestGame game;
    CameraButtons* buttons = nullptr;
};

TEST_F(UiGui, ButtonClickedInsideItsRectIsReportedOnceFromOnGui) {
    testing::tapAt(game, screen(300, 80));  // the second button
    game.runFrames(3);
    EXPECT_EQ(buttons->clicked, std::vector<int>{1});

    // The same x with y measured from the bottom is 80 pixels above the bottom edge: no button there.
    testing::tapAt(game, {300, 80});
    EXPECT_EQ(buttons->clicked, std::vector<int>{1});
}

TEST_F(UiGui, PressAndReleaseMustBothBeInsideTheSameButton) {
    const struct {
        const char* name;
        Vec2 down;
        Vec2 up;
        std::vector<int> clicked;
    } cases[] = {
        {"inside", {100, 60}, {190, 100}, {0}},
        {"slid off to the next button", {100, 80}, {300, 80}, {}},
        {"slid in from outside", {100, 200}, {100, 80}, {}},
        {"up just outside the bottom edge", {100, 80}, {100, 110}, {}},
    };
    for (const auto& c : cases) {
        buttons->clicked.clear();
        game.input().beginTouch(0, screen(c.down.x, c.down.y));
        game.runFrames(1);
        game.input().moveTouch(0, screen(c.up.x, c.up.y));
        game.runFrames(1);
        game.input().endTouch(0);
        game.runFrames(1);
        EXPECT_EQ(buttons->clicked, c.clicked) << c.name;
    }
}

TEST_F(UiGui, DrawListRecordsTheFramesCallsWithPressedState) {
    Ui& ui = game.engine().service<Ui>();
    game.input().movePointer(screen(500, 70));
    game.input().pressPointer(0);
    game.runFrames(1);

    const auto list = ui.gui().drawList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].kind, GuiKind::Box);
    EXPECT_EQ(list[0].label, "Views");
    for (int i = 0; i < 3; ++i) {
        const GuiDrawItem& b = list[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(b.kind, GuiKind::Button);
        EXPECT_EQ(b.label, CameraButtons::kLabels[i]);
        EXPECT_EQ(b.rect, (GuiRect{20.0f + 200.0f * static_cast<float>(i), 50, 180, 60}));
        EXPECT_EQ(b.pressed, i == 2) << i;  // the pointer holds the third one
    }
    EXPECT_EQ(list[4].kind, GuiKind::Label);

    // Each pass starts a new list: the length stays the same frame after frame.
    game.input().releasePointer(0);
    game.runFrames(2);
    EXPECT_EQ(ui.gui().drawList().size(), 5u);
    EXPECT_EQ(buttons->clicked, std::vector<int>{2});
}

// --- the frame budget ----------------------------------------------------------------

TEST(UiBudget, FramesWithoutPressesOrWithADragAllocateNothing) {
    TestGame game;
    Ui& ui = testing::installUi(game);
    GameObject* wheel = nullptr;
    game.build([&](World& w) {
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>();
        for (int i = 0; i < 50; ++i) {
            GameObject& b = w.create("Button", &canvas.transform());
            b.addComponent<UiRect>(
                RectLayout::anchored({0, 0}, {20.0f + 25.0f * static_cast<float>(i), 600}, {20, 20}));
            b.addComponent<Image>();
            b.addComponent<Button>().onClick.add([] {});
        }
        wheel = &w.create("Wheel", &canvas.transform());
        wheel->addComponent<UiRect>(RectLayout::anchored({0, 0}, {300, 200}, {200, 200}));
        wheel->addComponent<Image>();
        wheel->addComponent<EventTrigger>().addEntry(EventTriggerType::Drag).add([](const PointerEventData&) {
        });
    });
    Input& input = game.input();
    auto frame = [&] {
        input.beginFrame(1.0f / 60.0f);
        ui.beforeUpdate();
        ui.beforeGui();
        ui.gui().button({0, 0, 100, 40}, "A label longer than any small-string buffer");
    };
    // Warm up: the first press builds the cached tree and the first pass grows the draw list.
    input.beginTouch(0, {300, 200});
    frame();
    input.endTouch(0);
    frame();
    frame();

    {
        // The counter must see this program's allocations, or the checks below would prove nothing.
        const long before = gAllocations.load();
        auto probe = std::make_unique<int>(1);
        ASSERT_GT(gAllocations.load() - before, 0);
    }
    const long idleBefore = gAllocations.load();
    for (int i = 0; i < 100; ++i) {
        input.movePointer({static_cast<float>(i), 10.0f});  // the pointer wanders without a button down
        frame();
    }
    EXPECT_EQ(gAllocations.load() - idleBefore, 0) << "idle frames";

    input.beginTouch(0, {300, 200});
    frame();
    const long dragBefore = gAllocations.load();
    for (int i = 0; i < 100; ++i) {
        input.moveTouch(0, {300.0f + static_cast<float>(i % 7), 200.0f});
        frame();
    }
    EXPECT_EQ(gAllocations.load() - dragBefore, 0) << "drag frames";
    input.endTouch(0);
    frame();
}

}  // namespace
}  // namespace steelshift
