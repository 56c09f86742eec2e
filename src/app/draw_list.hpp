#pragma once
// The CPU side of drawing a frame: everything the GL renderer needs, built from the RenderWorld, the
// canvases, the immediate-mode GUI and the ad overlay, without touching GL. Meshes are sorted by material
// kind, texture and mesh so that each run of equal keys is one instanced draw; sprites, lines, particles'
// quads, 3D text and the canvas become vertex runs that change batch only where the texture changes.
//
// Coordinates: world vertices in world space; canvas vertices in screen pixels, (0, 0) at the bottom left.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ad_overlay.hpp"
#include "app/font.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/canvas.hpp"

namespace steelshift {

class Engine;
class Image;
class Texture;
class Ui;
struct Mesh;
struct UiDrawItem;

namespace app {

/// What a batch samples: the font atlas (its white patch for plain colours), or a picture.
struct DrawTexture {
    const Texture* picture = nullptr;  ///< null: the font atlas
    bool operator==(const DrawTexture&) const = default;
};

/// One vertex of a quad or a glyph.
struct DrawVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 colour{1.0f};
};

/// A run of triangles (three vertices each) sampling one texture.
struct VertexBatch {
    DrawTexture texture;
    std::uint32_t first = 0;  ///< first vertex
    std::uint32_t count = 0;  ///< vertices
};

/// One copy of a mesh: its local-to-world matrix and colour.
struct MeshInstance {
    Mat4 model{1.0f};
    Vec4 colour{1.0f};
};

/// A run of instances of one mesh with one texture and shading, drawn with one instanced call.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;  ///< null: plain colour
    bool lit = true;
    bool transparent = false;
    std::uint32_t first = 0;  ///< first instance
    std::uint32_t count = 0;
};

/// One camera's view: matrices, its rectangle in pixels and its clear colour.
struct ViewDraw {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec4 pixelRect{0.0f};  ///< x, y, width, height
    Vec4 clear{0.0f, 0.0f, 0.0f, 1.0f};
};

/// Everything one frame draws. Reused from frame to frame (cleared, not freed).
struct DrawList {
    Vec2 screen{1280.0f, 720.0f};
    std::vector<ViewDraw> views;            ///< cameras by depth; empty: the screen is only cleared
    Vec3 lightDirection{0.0f, 1.0f, 0.0f};  ///< towards the light, world space, unit length
    Vec3 lightColour{0.0f};
    Vec3 ambient{0.35f};
    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> meshBatches;     ///< opaque first, then transparent
    std::vector<DrawVertex> worldVertices;  ///< sprites, lines, 3D text (blended, after the meshes)
    std::vector<VertexBatch> worldBatches;
    std::vector<DrawVertex> canvasVertices;  ///< canvases, GUI and ads, in draw order
    std::vector<VertexBatch> canvasBatches;

    void clear();
};

/// The triangles (rect-relative 0..1 coordinates, three points each) that a filled image covers.
void fillTriangles(const Image& image, std::vector<Vec2>& out);

/// Builds DrawLists. Keeps its scratch buffers, so a steady scene builds without allocating.
class DrawListBuilder {
public:
    /// `font` draws every text and plain rectangle; it must outlive the builder.
    explicit DrawListBuilder(const Font& font) : font_(&font), adSource_(houseAdSource()) {}

    /// Where the shown ads come from (banners, big banner, cards); houseAdSource() unless set.
    void setAdSource(AdOverlaySource source) { adSource_ = std::move(source); }

    /// The whole frame of `engine` on a `screen`-sized target.
    void build(Engine& engine, Vec2 screen, DrawList& out);
    /// The world part: views, light, meshes, particles, sprites, lines, 3D text.
    void buildWorld(Engine& engine, DrawList& out);
    /// The canvas part: canvases, then the immediate-mode GUI, then the ads.
    void buildCanvas(Engine& engine, DrawList& out);

    /// Appends a rectangle in screen pixels (plain colour when `texture` is the atlas).
    void rect(DrawList& out, const ScreenRect& r, const Colour& colour, DrawTexture texture = {},
              Vec4 uv = Vec4(-1.0f));
    /// Appends a text run laid out inside `r` (screen pixels) at `pixels` size.
    void text(DrawList& out, const ScreenRect& r, std::string_view utf8, float pixels, const Colour& colour,
              int anchor);

private:
    struct SortItem {
        std::uint64_t key;
        std::uint32_t index;
    };
    struct PendingInstance {
        const Mesh* mesh;
        const Texture* texture;
        bool lit;
        bool transparent;
    };

    void addInstance(DrawList& out, const Mesh* mesh, const Texture* texture, bool lit, const Mat4& model,
                     const Vec4& colour);
    void sortInstances(DrawList& out);
    void addParticles(Engine& engine, DrawList& out);
    void addSprites(Engine& engine, DrawList& out, const Vec3& eye);
    void addLines(Engine& engine, DrawList& out, const Vec3& eye);
    void addText3D(Engine& engine, DrawList& out);
    void addImage(DrawList& out, const UiDrawItem& item);
    void addDial(DrawList& out, const ScreenRect& rect, const Image& image, const Colour& colour);
    void addGui(Engine& engine, DrawList& out);
    void addFocusRing(Ui& ui, DrawList& out);
    void addAds(Engine& engine, DrawList& out);
    void addCreative(DrawList& out, const AdDraw& ad);
    void push(std::vector<DrawVertex>& vertices, std::vector<VertexBatch>& batches, DrawTexture texture,
              const DrawVertex* v, std::size_t n);

    const Font* font_;
    AdOverlaySource adSource_;
    std::vector<PendingInstance> pending_;
    std::vector<MeshInstance> unsorted_;
    std::vector<SortItem> order_;
    std::vector<Vec2> fill_;
    std::vector<AdDraw> ads_;
};

}  // namespace app
}  // namespace steelshift
