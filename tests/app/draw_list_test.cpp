// The CPU side of drawing, checked without a GPU: fills cover what their amount says, meshes come out
// sorted into instanced runs, and canvas labels become glyphs inside their rect in the same batch as the
// plain rectangles around them.

#include <gtest/gtest.h>

#include "app/draw_list.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_game.hpp"

namespace steelshift::app {
namespace {

using steelshift::testing::TestGame;

const Font& bundledFont() {
    static const Font font = Font::load(std::string(STEELSHIFT_ASSETS) + "/fonts/DejaVuSans.ttf").value();
    return font;
}

float area(const std::vector<Vec2>& t) {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec2 a = t[i + 1] - t[i];
        const Vec2 b = t[i + 2] - t[i];
        sum += 0.5f * std::fabs(a.x * b.y - a.y * b.x);
    }
    return sum;
}

Vec2 centroid(const std::vector<Vec2>& t) {
    Vec2 sum(0.0f);
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec2 a = t[i + 1] - t[i];
        const Vec2 b = t[i + 2] - t[i];
        const float w = 0.5f * std::fabs(a.x * b.y - a.y * b.x);
        sum += (t[i] + t[i + 1] + t[i + 2]) / 3.0f * w;
        total += w;
    }
    return total > 0 ? sum / total : Vec2(-1.0f);
}

struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 centroid;  // where the covered part's centre of mass lies (rect-relative)
};

TEST(CanvasFill, FilledImagesCoverTheirAmountFromTheirOrigin) {
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {0.15f, 0.5f}},
        {FillMethod::Horizontal, 1, true, 0.3f, {0.85f, 0.5f}},
        {FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.25f}},
        {FillMethod::Vertical, 1, true, 0.25f, {0.5f, 0.875f}},
        // From the bottom, clockwise on the screen, the first quarter is the lower-left quadrant.
        {FillMethod::Radial360, 0, true, 0.25f, {0.25f, 0.25f}},
        {FillMethod::Radial360, 0, false, 0.25f, {0.75f, 0.25f}},
        {FillMethod::Radial360, 2, true, 0.5f, {0.75f, 0.5f}},
        {FillMethod::Radial360, 1, true, 1.0f, {0.5f, 0.5f}},
        {FillMethod::Radial180, 0, true, 0.5f, {0.25f, 0.5f}},
        {FillMethod::Radial90, 0, true, 0.5f, {1.0f / 3, 2.0f / 3}},
        {FillMethod::Radial90, 0, false, 0.5f, {2.0f / 3, 1.0f / 3}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                          << (c.clockwise ? " cw " : " ccw ") << c.amount);
        Image image;
        image.type = ImageType::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.setFillAmount(c.amount);
        std::vector<Vec2> tris;
        fillTriangles(image, tris);
        EXPECT_NEAR(area(tris), c.amount, 1e-4f);
        const Vec2 at = centroid(tris);
        EXPECT_NEAR(at.x, c.centroid.x, 1e-3f);
        EXPECT_NEAR(at.y, c.centroid.y, 1e-3f);
        for (Vec2 p : tris) {
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1.0f + 1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.y, 1.0f + 1e-5f);
        }
    }
    Image empty;
    empty.type = ImageType::Filled;
    empty.setFillAmount(0.0f);
    std::vector<Vec2> none;
    fillTriangles(empty, none);
    EXPECT_TRUE(none.empty());
}

class DrawListFixture : public ::testing::Test {
protected:
    DrawListFixture() : builder(bundledFont()) {}
    TestGame game;
    DrawListBuilder builder;
    DrawList list;
};

TEST_F(DrawListFixture, MeshesAreSortedIntoOneInstancedRunPerMeshTextureAndShading) {
    auto unlit = std::make_shared<Material>();
    unlit->shader = "Unlit/Color";
    game.build([&](World& w) {
        w.object("Main Camera").tag("MainCamera").at({0, 0, -10}).add<Camera>();
        // Interleaved on purpose: boxes and spheres alternate, one box is unlit, one sphere is see-through.
        for (int i = 0; i < 12; ++i) {
            GameObject& o = w.object(i % 2 ? "Sphere" : "Box").at({static_cast<float>(i), 0, 0});
            MeshRenderer& r =
                o.addComponent<MeshRenderer>(i % 2 ? PrimitiveMesh::Sphere : PrimitiveMesh::Box);
            r.material().colour = {0.1f * static_cast<float>(i), 0.5f, 0.5f, i == 7 ? 0.5f : 1.0f};
            if (i == 4) r.setSharedMaterial(unlit);
        }
    });
    game.runFrames(1);
    builder.build(game.engine(), {640, 360}, list);

    ASSERT_EQ(list.views.size(), 1u);
    EXPECT_EQ(list.instances.size(), 12u);
    // Lit boxes, lit opaque spheres, the unlit box, then the see-through sphere last.
    ASSERT_EQ(list.meshBatches.size(), 4u);
    const Mesh* box = Mesh::primitive(PrimitiveMesh::Box).get();
    const Mesh* sphere = Mesh::primitive(PrimitiveMesh::Sphere).get();
    std::uint32_t next = 0;
    for (const MeshBatch& b : list.meshBatches) {
        EXPECT_EQ(b.first, next);  // runs are contiguous and cover every instance once
        next += b.count;
    }
    EXPECT_EQ(next, 12u);
    EXPECT_TRUE(list.meshBatches.back().transparent);
    EXPECT_EQ(list.meshBatches.back().mesh, sphere);
    EXPECT_EQ(list.meshBatches.back().count, 1u);
    int litBoxes = 0, unlitBoxes = 0, spheres = 0;
    for (const MeshBatch& b : list.meshBatches) {
        if (b.transparent) continue;
        if (b.mesh == box) (b.lit ? litBoxes : unlitBoxes) += static_cast<int>(b.count);
        if (b.mesh == sphere) spheres += static_cast<int>(b.count);
    }
    EXPECT_EQ(litBoxes, 5);
    EXPECT_EQ(unlitBoxes, 1);
    EXPECT_EQ(spheres, 5);
    // Each instance keeps its own object's place.
    for (const MeshInstance& m : list.instances) EXPECT_EQ(m.model[3].y, 0.0f);
}

TEST_F(DrawListFixture, AButtonLabelBecomesGlyphsInsideItsRectInTheSameBatchAsTheButton) {
    game.build([&](World& w) {
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>(Vec2{1280, 720});
        GameObject& button = w.create("Play", &canvas.transform());
        button.addComponent<UiRect>(RectLayout::anchored({0.5f, 0.5f}, {0, 0}, {300, 100}));
        button.addComponent<Image>(Colour{1.0f, 0.5f, 0.0f, 1.0f});
        button.addComponent<Button>().setInteractable(false);
        GameObject& label = w.create("Text", &button.transform());
        label.addComponent<UiRect>(RectLayout::stretched());
        label.addComponent<Text>("Play", 40).alignment = TextAnchor::MiddleCenter;
    });
    game.runFrames(1);
    builder.build(game.engine(), {1280, 720}, list);

    // One rectangle and four glyphs, all from the font atlas.
    ASSERT_EQ(list.canvasBatches.size(), 1u);
    EXPECT_EQ(list.canvasBatches.front().texture.picture, nullptr);
    ASSERT_EQ(list.canvasVertices.size(), 6u * 5u);
    // The disabled look multiplies the image colour by the disabled tint.
    const ControlTints tints;
    EXPECT_NEAR(list.canvasVertices.front().colour.x, tints.disabled.r, 1e-5f);
    EXPECT_NEAR(list.canvasVertices.front().colour.w, tints.disabled.a, 1e-5f);
    Vec2 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 6; i < list.canvasVertices.size(); ++i) {
        lo = glm::min(lo, Vec2(list.canvasVertices[i].position));
        hi = glm::max(hi, Vec2(list.canvasVertices[i].position));
    }
    EXPECT_GT(lo.x, 490.0f);
    EXPECT_LT(hi.x, 790.0f);
    EXPECT_GT(lo.y, 310.0f);
    EXPECT_LT(hi.y, 410.0f);
    // Centred: the run's middle is the button's middle, within a few pixels of glyph bearing.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 640.0f, 4.0f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 360.0f, 8.0f);
}

TEST_F(DrawListFixture, APlainRadialFillIsARoundDialNotASquare) {
    Ref<Image> dial;
    game.build([&](World& w) {
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>(Vec2{1280, 720});
        GameObject& o = w.create("Dial", &canvas.transform());
        o.addComponent<UiRect>(RectLayout::anchored({0.5f, 0.5f}, {0, 0}, {200, 200}));
        Image& image = o.addComponent<Image>(Colour{1, 0.5f, 0, 1});
        image.type = ImageType::Filled;
        image.fillMethod = FillMethod::Radial360;
        image.setFillAmount(0.25f);
        dial = image;
    });
    game.runFrames(1);
    builder.build(game.engine(), {1280, 720}, list);
    ASSERT_FALSE(list.canvasVertices.empty());
    // Every vertex on the ring between 62 and 100 pixels from the centre: no square corners.
    float faintArea = 0, fullArea = 0;
    for (std::size_t i = 0; i + 2 < list.canvasVertices.size(); i += 3) {
        const DrawVertex* v = &list.canvasVertices[i];
        for (int k = 0; k < 3; ++k) {
            const float r = glm::length(Vec2(v[k].position) - Vec2{640, 360});
            EXPECT_GT(r, 61.0f);
            EXPECT_LT(r, 100.5f);
        }
        const Vec2 a = Vec2(v[1].position) - Vec2(v[0].position), b = Vec2(v[2].position) - Vec2(v[0].position);
        (v[0].colour.w > 0.5f ? fullArea : faintArea) += 0.5f * std::abs(a.x * b.y - a.y * b.x);
    }
    // A faint track all round, and the filled quarter in the dial's colour.
    const float ring = 3.14159265f * (100.0f * 100.0f - 62.0f * 62.0f);
    EXPECT_NEAR(faintArea, ring, ring * 0.02f);
    EXPECT_NEAR(fullArea, ring * 0.25f, ring * 0.01f);
}

TEST_F(DrawListFixture, ShownAdsAreDrawnAboveTheCanvas) {
    builder.setAdSource([](Engine&, Vec2 screen, std::vector<AdDraw>& out) {
        AdDraw banner;
        banner.rect = {{0.0f, screen.y - 50.0f}, {320.0f, 50.0f}};
        banner.title = "AD";
        out.push_back(banner);
    });
    game.build([&](World& w) {
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>(Vec2{1280, 720});
        GameObject& panel = w.create("Panel", &canvas.transform());
        panel.addComponent<UiRect>(RectLayout::stretched());
        panel.addComponent<Image>();
    });
    game.runFrames(1);
    builder.build(game.engine(), {1280, 720}, list);
    // The panel's rectangle first, then the banner's background, then its creative (icon tile, name, call
    // to action, the "Ad" tag), all of it inside the banner's slot.
    ASSERT_GT(list.canvasVertices.size(), 6u * 4u);
    EXPECT_EQ(list.canvasVertices[6].position.y, 670.0f);
    for (std::size_t i = 6; i < list.canvasVertices.size(); ++i) {
        const Vec3& p = list.canvasVertices[i].position;
        EXPECT_TRUE(p.x >= 0.0f && p.x <= 320.0f && p.y >= 670.0f && p.y <= 720.0f)
            << "vertex " << i << " at " << p.x << ", " << p.y;
    }
}

TEST(HouseCreatives, SiblingAppsAreNamedByTheirPackageIds) {
    EXPECT_EQ(titleOf("com.steelshift.truckrun"), "Truck Run");
    EXPECT_EQ(titleOf("com.steelshift.dogrunner"), "Dog Runner");
    EXPECT_EQ(titleOf("com.example.zorbit"), "Zorbit");
    EXPECT_EQ(titleOf("plain"), "Plain");
}

}  // namespace
}  // namespace steelshift::app
