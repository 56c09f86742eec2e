// Offscreen pictures without a display: a test scene rendered on surfaceless EGL has its colours where they
// belong (a red box on the left, a blue one on the right, a white label on a dark button).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/offscreen.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_game.hpp"

namespace steelshift::app {
namespace {

using steelshift::testing::TestGame;

// Exactly half of the 1280 by 720 canvas used below, so canvas lengths halve into pixels.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = OffscreenRenderer::create(std::string(STEELSHIFT_ASSETS) + "/fonts/DejaVuSans.ttf");
        // Skipping in SetUp also skips the test body, so the tests can use renderer without
        // checking it for null.
        if (!made) GTEST_SKIP() << "no offscreen GL here: " << made.error();
        renderer = std::move(made).value();
    }
    std::unique_ptr<OffscreenRenderer> renderer;
};

// Wide bounds, because the light shades the boxes and their colour is not expected to come out as
// a full 255. bluish allows a little more green for the same reason of tolerance.
bool reddish(std::array<int, 4> p) {
    return p[0] > 120 && p[1] < 60 && p[2] < 60;
}
bool bluish(std::array<int, 4> p) {
    return p[2] > 120 && p[0] < 60 && p[1] < 80;
}

TEST_F(Offscreen, ATestSceneHasItsColoursAtKnownPixels) {
    TestGame game;
    game.build([](World& w) {
        // At z = -10 with no rotation, the camera has the boxes at z = 0 in front of it, with
        // negative x on the left of the picture.
        w.object("Main Camera")
            .tag("MainCamera")
            .at({0, 0, -10})
            .get()
            .addComponent<Camera>()
            .setBackgroundColour({0.0f, 0.0f, 0.0f, 1.0f});
        w.object("Sun").rotated({30.0f, 0.0f, 0.0f}).add<Light>();
        w.object("Red")
            .at({-3, 1, 0})
            .scaled(Vec3(2.0f))
            .get()
            .addComponent<MeshRenderer>(PrimitiveMesh::Box)
            .material()
            .colour = {1.0f, 0.0f, 0.0f, 1.0f};
        w.object("Blue")
            .at({3, 1, 0})
            .scaled(Vec3(2.0f))
            .get()
            .addComponent<MeshRenderer>(PrimitiveMesh::Box)
            .material()
            .colour = {0.0f, 0.0f, 1.0f, 1.0f};
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>(Vec2{1280, 720});
        GameObject& button = w.create("Button", &canvas.transform());
        // Anchored to the middle of the bottom edge: 400 by 140 canvas units, with the centre 120
        // above that edge.
        button.addComponent<UiRect>(RectLayout::anchored({0.5f, 0.0f}, {0, 120}, {400, 140}));
        button.addComponent<Image>(Colour{0.1f, 0.1f, 0.1f, 1.0f});
        button.addComponent<Button>();
        GameObject& label = w.create("Text", &button.transform());
        label.addComponent<UiRect>(RectLayout::stretched());
        Text& text = label.addComponent<Text>("MMMM", 80);
        text.alignment = TextAnchor::MiddleCenter;
        text.colour = kWhite;
    });
    game.runFrames(1);

    auto picture = renderer->capture(game.engine(), kWidth, kHeight);
    ASSERT_TRUE(picture.ok()) << picture.error();
    const Picture& p = picture.value();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);

    // Where the boxes' centres land, as the camera projects them (picture rows count from the top).
    Camera* camera = Camera::main(game.engine());
    ASSERT_NE(camera, nullptr);
    auto pixelOf = [&](const char* name) {
        const Vec3 s = camera->worldToScreenPoint(game.world().find(name)->transform().position());
        // Screen y counts from the bottom and picture rows from the top, so a y of 200 lands in
        // row 359 - 200 = 159.
        return std::pair<int, int>{static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)};
    };
    const auto [rx, ry] = pixelOf("Red");
    const auto [bx, by] = pixelOf("Blue");
    EXPECT_LT(rx, kWidth / 2);
    EXPECT_GT(bx, kWidth / 2);
    EXPECT_TRUE(reddish(p.at(rx, ry))) << p.at(rx, ry)[0] << "," << p.at(rx, ry)[1] << "," << p.at(rx, ry)[2];
    EXPECT_TRUE(bluish(p.at(bx, by))) << p.at(bx, by)[0] << "," << p.at(bx, by)[1] << "," << p.at(bx, by)[2];
    // The middle column near the top lies between the boxes and far above the button, so it shows
    // the camera's black background.
    const auto background = p.at(kWidth / 2, 20);
    EXPECT_LT(background[0] + background[1] + background[2], 10);

    // The button (half the canvas's size on this picture): dark all round its label, white in the letters.
    const int left = kWidth / 2 - 100, right = kWidth / 2 + 100;
    // Halved, the button is 200 by 70 with its centre 60 above the bottom: rows 265 to 335 and
    // columns 220 to 420.
    const int top = kHeight - (60 + 35), bottom = kHeight - (60 - 35);
    int white = 0, dark = 0;
    // The two pixels left out on each side keep blended edges out of the counts.
    for (int y = top + 2; y < bottom - 2; ++y)
        for (int x = left + 2; x < right - 2; ++x) {
            const auto c = p.at(x, y);
            if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++white;
            // The lower bound tells the button, about 26 in each channel, from the black
            // background, so a button that was not drawn cannot count as dark.
            if (c[0] < 40 && c[1] < 40 && c[2] < 40 && c[0] > 15) ++dark;
        }
    EXPECT_GT(white, 400);  // four capital Ms at 40 px
    EXPECT_GT(dark, white);
    const auto corner = p.at(left + 3, top + 3);
    EXPECT_NEAR(corner[0], 26, 3);  // 0.1 of 255, untouched by the label
}

TEST_F(Offscreen, APictureIsWrittenAsPng) {
    TestGame game;
    game.build([](World& w) {
        w.object("Main Camera")
            .tag("MainCamera")
            .get()
            .addComponent<Camera>()
            .setBackgroundColour({0.0f, 1.0f, 0.0f, 1.0f});
    });
    game.runFrames(1);
    // The test does not make the "shots" folder, so shoot has to create it for the write to
    // succeed.
    const auto file = game.folder().path() / "shots" / "green.png";
    ASSERT_TRUE(renderer->shoot(game.engine(), 64, 32, file).ok());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    // The PNG signature starts with a non-text byte, so the letters begin at index 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto texture = Texture::decode(bytes);
    ASSERT_TRUE(texture.has_value());
    EXPECT_EQ(texture->width(), 64);
    // Exact equality works because the colour uses only 0 and 1, which 8-bit channels hold without
    // rounding.
    EXPECT_EQ(texture->pixel(10, 10), Vec4(0.0f, 1.0f, 0.0f, 1.0f));

    // No folder can be made under /proc, whatever the user's rights, so this write fails and must
    // come back as an error.
    EXPECT_FALSE(renderer->shoot(game.engine(), 64, 32, "/proc/nope/x.png").ok());
    // A width of zero is also answered with an error result, not with an empty picture.
    EXPECT_FALSE(renderer->capture(game.engine(), 0, 32).ok());
}

}  // namespace
}  // namespace steelshift::app
