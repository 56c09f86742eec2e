/*
 * Turns the engine's current state into flat arrays of instances, vertices and batches that can be
 * drawn front to back in array order. build() empties the list, passes the target size on, then
 * collects the world and after it the canvas. Meshes and particles are staged in pending_ and
 * unsorted_ and grouped by sortInstances(); sprites, lines and text become triangles at once
 * through push(), which merges neighbours with equal textures. Plain shapes sample a white spot of
 * the font's picture, so they can share a batch with text.
 */
#include "app/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/render_world.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::app {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGuiTextPixels = 16.0f;
// A Text3D line is this many world units tall per unit of characterSize (fontSize 0 counts as 10).
constexpr float kText3DUnitsPerSize = 0.1f;
constexpr int kText3DDefaultSize = 10;

Vec4 toVec4(const Colour& c) {
    return {c.r, c.g, c.b, c.a};
}

// The choice rests on the start of the shader's name alone and is case-sensitive: "Unlit/Color" is
// unlit, "Mobile/Unlit" is lit.
bool unlitShader(const std::string& shader) {
    return shader.starts_with("Unlit") || shader.starts_with("Sprites") || shader.starts_with("UI");
}

// Returns the pointer's index in the table, appending it if it is new. Null is an entry like any
// other, so untextured items get an id too. An id holds only until the table is cleared.
std::uint32_t intern(std::vector<const void*>& table, const void* p) {
    for (std::size_t i = table.size(); i-- > 0;)
        if (table[i] == p) return static_cast<std::uint32_t>(i);
    table.push_back(p);
    return static_cast<std::uint32_t>(table.size() - 1);
}

// Where a ray from `p` in direction `d` leaves the unit square (p inside or on its edge).
Vec2 edgeHit(Vec2 p, Vec2 d) {
    // Finds the distance to each side the ray is heading for and keeps the nearest. From (0.5,
    // 0.5) along (1, 0) only the right side counts: t = 0.5, giving (1, 0.5). Components near zero
    // are skipped to avoid dividing by them, so `d` must have at least one larger component.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - p.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -p.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - p.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -p.y / d.y);
    return p + d * t;
}

// A fan from `pivot` sweeping `sweep` radians (negative: clockwise) from `start`, corners kept exact.
void radialFan(Vec2 pivot, float start, float sweep, std::vector<Vec2>& out) {
    // A sweep of zero would give triangles without area, so nothing is added.
    if (std::fabs(sweep) < 1e-6f) return;
    // Corner angles split the sweep so the fan follows the square's edges exactly.
    float cuts[16];
    // At most six entries are stored: the start, four corners and the end.
    int n = 0;
    cuts[n++] = 0.0f;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        const Vec2 d = corner - pivot;
        // A pivot lying on a corner, as in the 90 degree fills, has no direction towards that
        // corner.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) - start;
        // Bring the corner's angle into the sweep's direction and range.
        const float turn = 2.0f * kPi;
        // Example: from the centre with start = pi/2 and sweep = -pi, corner (1, 1) lies at -pi/4
        // and (1, 0) at -3pi/4, so both become cuts. The two left corners come out at -5pi/4 and
        // -7pi/4, past the end, and are dropped. Three triangles then cover the right half.
        if (sweep > 0) {
            while (a < 0) a += turn;
            while (a >= turn) a -= turn;
            if (a < sweep) cuts[n++] = a;
        } else {
            while (a > 0) a -= turn;
            while (a <= -turn) a += turn;
            if (a > sweep) cuts[n++] = a;
        }
    }
    cuts[n++] = sweep;
    // The cuts must run in the direction of the sweep, so that each neighbouring pair bounds one
    // slice.
    std::sort(cuts, cuts + n, [&](float x, float y) { return sweep > 0 ? x < y : x > y; });
    for (int i = 0; i + 1 < n; ++i) {
        // A corner lying exactly at the start repeats the first cut; the empty slice is skipped.
        if (std::fabs(cuts[i + 1] - cuts[i]) < 1e-7f) continue;
        const float a0 = start + cuts[i];
        const float a1 = start + cuts[i + 1];
        // The winding follows the sign of the sweep: a clockwise fill gives clockwise triangles.
        out.push_back(pivot);
        out.push_back(edgeHit(pivot, {std::cos(a0), std::sin(a0)}));
        out.push_back(edgeHit(pivot, {std::cos(a1), std::sin(a1)}));
    }
}

void quadTriangles(Vec2 min, Vec2 max, std::vector<Vec2>& out) {
    out.insert(out.end(), {min, {max.x, min.y}, max, min, max, {min.x, max.y}});
}

// Text layout shared by the canvas and 3D text: calls emit(min, max, uv) for every glyph box.
template <class Emit>
void layoutText(const Font& font, std::string_view utf8, float pixels, Vec2 boxMin, Vec2 boxSize, int anchor,
                Emit&& emit) {
    // Works with y pointing up, so later lines get smaller y values. Nothing is wrapped or
    // clipped: a long line runs past its box.
    if (utf8.empty() || pixels <= 0.0f) return;
    // The font's metrics are in units of its baked size; k brings them to the requested one.
    const float k = pixels / font.bakedSize();
    const float lineHeight = font.lineHeight() * k;
    int lines = 1;
    for (char c : utf8) lines += c == '\n';
    // The first line takes the ascent and descent, and each further line adds one line height.
    const float blockHeight =
        (font.ascent() - font.descent()) * k + lineHeight * static_cast<float>(lines - 1);
    // The anchor counts row by row from the upper left: 0 is upper left, 4 the middle, and 7 gives
    // row 2, column 1, the bottom centre.
    const int row = anchor / 3;
    const int column = anchor % 3;
    const float top = row == 0   ? boxMin.y + boxSize.y
                      : row == 1 ? boxMin.y + (boxSize.y + blockHeight) * 0.5f
                                 : boxMin.y + blockHeight;
    float baseline = top - font.ascent() * k;
    std::size_t i = 0;
    // The comparison includes the end of the text so that an empty last line after a trailing
    // newline is still visited. The last line sets i to size + 1, which ends the loop.
    while (i <= utf8.size()) {
        // find() returns npos when no newline is left, the largest value of its type, so min()
        // turns it into the end of the text.
        const std::size_t end = std::min(utf8.find('\n', i), utf8.size());
        const std::string_view line = utf8.substr(i, end - i);
        const float width = font.lineWidth(line, pixels);
        // Each line is aligned by its own width, so centred lines of different lengths are centred
        // separately.
        float x = column == 0   ? boxMin.x
                  : column == 1 ? boxMin.x + (boxSize.x - width) * 0.5f
                                : boxMin.x + boxSize.x - width;
        for (std::size_t j = 0; j < line.size();) {
            // nextCodePoint moves j past the character it read; the loop has no other step.
            const Font::Glyph& g = font.glyph(nextCodePoint(line, j));
            // A glyph without width, such as a space would be, emits no box but still moves x
            // forward.
            if (g.max.x > g.min.x) emit(Vec2{x, baseline} + g.min * k, Vec2{x, baseline} + g.max * k, g.uv);
            x += g.advance * k;
        }
        baseline -= lineHeight;
        i = end + 1;
    }
}

// For a rotation by a about z, q.z is sin(a/2) and q.w is cos(a/2). A quarter turn has both at
// 0.7071, so atan2 gives pi/4 and the result is pi/2.
float zAngle(const Quat& q) {
    return 2.0f * std::atan2(q.z, q.w);
}

}  // namespace

// Clearing the vectors keeps their memory for the next frame. The black light pointing up stays in
// force when no directional light is found. `screen` is left alone, as build() sets it straight
// afterwards.
void DrawList::clear() {
    views.clear();
    lightColour = Vec3(0.0f);
    lightDirection = {0.0f, 1.0f, 0.0f};
    instances.clear();
    meshBatches.clear();
    worldVertices.clear();
    worldBatches.clear();
    canvasVertices.clear();
    canvasBatches.clear();
}

// Appends triangles in a unit square whose (0, 0) is the bottom left; the caller stretches them
// over the real rectangle. `out` is not cleared here.
void fillTriangles(const Image& image, std::vector<Vec2>& out) {
    const float f = image.fillAmount();
    if (image.type != ImageType::Filled) {
        quadTriangles({0, 0}, {1, 1}, out);
        return;
    }
    if (f <= 0.0f) return;
    // The mask keeps the origin within 0 to 3, so it can index the four-entry tables below: 5
    // becomes 1.
    const int origin = image.fillOrigin & 3;
    // Angles grow counter-clockwise with y up, hence the negative sign for clockwise.
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            // Any origin other than 0 fills from the far side: with f = 0.25 the strip runs from x
            // = 0.75 to 1.
            if (origin == 0)
                quadTriangles({0, 0}, {f, 1}, out);
            else
                quadTriangles({1 - f, 0}, {1, 1}, out);
            return;
        case FillMethod::Vertical:
            if (origin == 0)
                quadTriangles({0, 0}, {1, f}, out);
            else
                quadTriangles({0, 1 - f}, {1, 1}, out);
            return;
        case FillMethod::Radial360: {
            // Origins: bottom, right, top, left; the fill starts pointing at that edge.
            static constexpr float kStarts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
            // Example: origin 2, clockwise, f = 0.25 starts at pi/2 and sweeps -pi/2, which covers
            // the upper right quarter.
            radialFan({0.5f, 0.5f}, kStarts[origin], dir * 2 * kPi * f, out);
            return;
        }
        case FillMethod::Radial180: {
            // Origins: bottom, left, top, right edge; the pivot sits at that edge's middle and the sweep
            // covers the half facing inwards.
            static constexpr Vec2 kPivots[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
            static constexpr float kInward[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
            // Starting a quarter turn before the inward direction centres the full half turn on
            // it. Origin 0, clockwise: start = pi/2 + pi/2 = pi, and a full fill ends at 0, having
            // passed over the top.
            const float start = kInward[origin] - dir * kPi / 2;
            radialFan(kPivots[origin], start, dir * kPi * f, out);
            return;
        }
        case FillMethod::Radial90: {
            // Origins: bottom-left, top-left, top-right, bottom-right corner.
            static constexpr Vec2 kPivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float kInward[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
            // The same idea with an eighth of a turn: origin 0, clockwise, starts at pi/4 + pi/4 =
            // pi/2, along the left edge, and a full fill ends at 0, along the bottom edge.
            const float start = kInward[origin] - dir * kPi / 4;
            radialFan(kPivots[origin], start, dir * kPi / 2 * f, out);
            return;
        }
    }
}

// --- building ------------------------------------------------------------------------------------------

void DrawListBuilder::build(Engine& engine, Vec2 screen, DrawList& out) {
    out.clear();
    out.screen = screen;
    // Cameras and canvases lay out against the target being drawn.
    if (RenderWorld* world = engine.findService<RenderWorld>(); world && world->screenSize() != screen)
        world->setScreenSize(screen);
    if (Ui* ui = engine.findService<Ui>(); ui && ui->screenSize() != screen)
        ui->setScreenSize(screen.x, screen.y);
    // The sizes above have to be set first, because the matrices, rectangles and UI items read
    // from here on depend on them.
    buildWorld(engine, out);
    buildCanvas(engine, out);
}

void DrawListBuilder::buildWorld(Engine& engine, DrawList& out) {
    RenderWorld* world = engine.findService<RenderWorld>();
    if (!world) return;
    // The views keep the depth order of the cameras; the first one also supplies the eye position
    // further down.
    for (const Camera* camera : world->camerasByDepth())
        out.views.push_back({camera->viewMatrix(), camera->projectionMatrix(), camera->pixelRect(),
                             camera->backgroundColour()});

    // Only the strongest directional light is kept. Starting below zero lets a light of intensity
    // 0 qualify, and on a tie the first one visited stays.
    float brightest = -1.0f;
    world->forEachLight([&](const Light& light, const Mat4& model) {
        if (light.type() != LightType::Directional || light.intensity() <= brightest) return;
        brightest = light.intensity();
        // The third column of the model matrix is the light's z axis in world space; its opposite
        // is stored, with any scale normalised away.
        out.lightDirection = -glm::normalize(Vec3(model[2]));
        out.lightColour = Vec3(light.colour()) * light.intensity();
    });

    // The two arrays run in parallel: entry i of both describes the same instance, so they must be
    // cleared and appended to together.
    pending_.clear();
    unsorted_.clear();
    world->forEachMesh([&](const MeshRenderer& r, const Mesh& mesh, const Mat4& model) {
        const auto& materials = r.sharedMaterials();
        // Only the first material counts. A mesh with no material, or a null one, is drawn lit,
        // untextured and white.
        const Material* m = materials.empty() ? nullptr : materials.front().get();
        if (!m) {
            addInstance(out, &mesh, nullptr, true, model, Vec4(1.0f));
            return;
        }
        addInstance(out, &mesh, m->texture.get(), !unlitShader(m->shader), model, m->colour);
    });
    // Particles are staged like meshes, so they have to be added before sortInstances() copies the
    // staged instances into the list.
    addParticles(engine, out);
    sortInstances(out);

    // The inverse of a view matrix carries the camera's position in its fourth column. Lines are
    // turned towards this one eye, whichever view shows them; without a camera it is the origin.
    const Vec3 eye = out.views.empty() ? Vec3(0.0f) : Vec3(glm::inverse(out.views.front().view)[3]);
    addSprites(engine, out, eye);
    addLines(engine, out, eye);
    addText3D(engine, out);
}

void DrawListBuilder::addInstance(DrawList&, const Mesh* mesh, const Texture* texture, bool lit,
                                  const Mat4& model, const Vec4& colour) {
    // An alpha of 0.999 or more counts as opaque, so tiny rounding errors do not move an instance
    // to the transparent group.
    pending_.push_back({mesh, texture, lit, colour.w < 0.999f});
    unsorted_.push_back({model, colour});
}

void DrawListBuilder::sortInstances(DrawList& out) {
    // Small id tables: a level has a handful of meshes and textures, so a backwards scan (the last one
    // found is the likeliest) beats hashing.
    thread_local std::vector<const void*> meshes;
    thread_local std::vector<const void*> textures;
    meshes.clear();
    textures.clear();
    order_.resize(pending_.size());
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const PendingInstance& p = pending_[i];
        // Bit 63 puts opaque instances before transparent ones, bit 62 lit before unlit; the
        // texture id starts at bit 31 and the mesh id fills the bits below. Opaque, lit, texture
        // 2, mesh 3 gives 2 * 2^31 + 3. Ids must stay below 2^31 or they would spill into the
        // neighbouring field. Since ids follow first appearance, the order does not depend on
        // memory addresses.
        const std::uint64_t key =
            (static_cast<std::uint64_t>(p.transparent) << 63) | (static_cast<std::uint64_t>(!p.lit) << 62) |
            (static_cast<std::uint64_t>(intern(textures, p.texture)) << 31) | intern(meshes, p.mesh);
        order_[i] = {key, static_cast<std::uint32_t>(i)};
    }
    std::sort(order_.begin(), order_.end(), [](const SortItem& a, const SortItem& b) {
        // std::sort is not stable, so the index breaks ties and keeps instances with equal keys in
        // the order they were added.
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    out.instances.resize(order_.size());
    std::uint64_t lastKey = ~std::uint64_t{0};
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const SortItem& s = order_[i];
        out.instances[i] = unsorted_[s.index];
        // Equal keys mean equal mesh, texture and flags, so a batch is one run of equal keys. The
        // test for an empty list makes sure the first instance opens a batch whatever its key.
        if (s.key != lastKey || out.meshBatches.empty()) {
            const PendingInstance& p = pending_[s.index];
            out.meshBatches.push_back(
                {p.mesh, p.texture, p.lit, p.transparent, static_cast<std::uint32_t>(i), 0});
            lastKey = s.key;
        }
        ++out.meshBatches.back().count;
    }
}

void DrawListBuilder::addParticles(Engine& engine, DrawList& out) {
    RenderWorld& world = engine.service<RenderWorld>();
    const Mesh* box = Mesh::primitive(PrimitiveMesh::Box).get();
    world.forEachParticleBurst([&](const ParticleBurst& burst, const Mat4& model) {
        const float progress = burst.progress();
        // The factor falls from 1 to 0.5 as progress goes from 0 to 1, so particles slow down on
        // their way. Speed 4, elapsed 0.5 and progress 0.5 give 4 * 0.5 * 0.75 = 1.5 units.
        const float travelled = burst.speed() * burst.elapsed() * (1.0f - 0.5f * progress);
        // Particles shrink evenly to nothing, and a finished burst adds no instances.
        const float size = burst.size() * (1.0f - progress);
        if (size <= 0.0f) return;
        const Vec3 origin(model[3]);
        const int n = burst.count();
        for (int i = 0; i < n; ++i) {
            // Directions spread evenly over the upper part of a sphere (a golden-angle spiral), the same
            // every burst so pictures repeat.
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            // y runs from near 1 down to near -0.4: with ten particles the first has t = 0.05 and
            // y = 0.93, the last t = 0.95 and y = -0.33. The radius r then makes d a unit vector.
            const float y = 1.0f - 1.4f * t;
            const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            const float a = 2.39996323f * static_cast<float>(i);
            const Vec3 d{r * std::cos(a), y, r * std::sin(a)};
            // The scale is applied on the right, so it sizes the box without shrinking the
            // distance travelled. Only the position of the burst's object is used, not its
            // rotation or scale.
            Mat4 m = glm::translate(Mat4(1.0f), origin + d * travelled);
            m = glm::scale(m, Vec3(size));
            addInstance(out, box, nullptr, false, m, burst.colour());
        }
    });
}

void DrawListBuilder::push(std::vector<DrawVertex>& vertices, std::vector<VertexBatch>& batches,
                           DrawTexture texture, const DrawVertex* v, std::size_t n) {
    // Only the last batch can be extended, which keeps the drawing order: textures A, B, A give
    // three batches, not two.
    if (batches.empty() || !(batches.back().texture == texture))
        batches.push_back({texture, static_cast<std::uint32_t>(vertices.size()), 0});
    vertices.insert(vertices.end(), v, v + n);
    batches.back().count += static_cast<std::uint32_t>(n);
}

void DrawListBuilder::addSprites(Engine& engine, DrawList& out, const Vec3&) {
    struct Quad {
        int order;
        DrawTexture texture;
        DrawVertex v[6];
    };
    // The quads are gathered before any is pushed, because the sorting order is known only once
    // all sprites have been visited.
    thread_local std::vector<Quad> quads;
    quads.clear();
    engine.service<RenderWorld>().forEachSprite(
        [&](const SpriteRenderer& r, const SpriteAsset& sprite, const Mat4& model) {
            const Vec2 lo = sprite.localMin();
            const Vec2 hi = sprite.localMax();
            Vec4 uv = sprite.uvRect();
            // Flipping swaps texture coordinates and leaves the corners in place, so the sprite
            // neither moves nor changes its winding.
            if (r.flipX()) std::swap(uv.x, uv.z);
            if (r.flipY()) std::swap(uv.y, uv.w);
            const Vec4 c = r.colour();
            auto at = [&](float x, float y) { return Vec3(model * Vec4(x, y, 0.0f, 1.0f)); };
            const DrawVertex a{at(lo.x, lo.y), {uv.x, uv.y}, c};
            const DrawVertex b{at(hi.x, lo.y), {uv.z, uv.y}, c};
            const DrawVertex d{at(hi.x, hi.y), {uv.z, uv.w}, c};
            const DrawVertex e{at(lo.x, hi.y), {uv.x, uv.w}, c};
            quads.push_back({r.sortingOrder(), {sprite.texture().get()}, {a, b, d, a, d, e}});
        });
    // Lower orders are drawn first and end up underneath. The sort is stable, so sprites of equal
    // order keep the order of the visit.
    std::stable_sort(quads.begin(), quads.end(),
                     [](const Quad& a, const Quad& b) { return a.order < b.order; });
    for (const Quad& q : quads) push(out.worldVertices, out.worldBatches, q.texture, q.v, 6);
}

void DrawListBuilder::addLines(Engine& engine, DrawList& out, const Vec3& eye) {
    const Vec2 white = font_->whiteUv();
    engine.service<RenderWorld>().forEachLine([&](const LineRenderer& line, const Mat4&) {
        const std::size_t n = line.positionCount();
        // A loop has one more segment, from the last point back to the first: four points make
        // four segments instead of three. The modulo below closes it.
        const std::size_t segments = line.loop() ? n : n - 1;
        // The full length is measured first so that width and colour change with distance rather
        // than with the point number. Segments of length 1 and 3 cover 0 to 0.25 and 0.25 to 1.
        float total = 0.0f;
        for (std::size_t i = 0; i < segments; ++i)
            total += glm::length(line.worldPosition((i + 1) % n) - line.worldPosition(i));
        float along = 0.0f;
        for (std::size_t i = 0; i < segments; ++i) {
            const Vec3 p0 = line.worldPosition(i);
            const Vec3 p1 = line.worldPosition((i + 1) % n);
            const float length = glm::length(p1 - p0);
            if (length < 1e-6f) continue;
            const float s0 = total > 0 ? along / total : 0.0f;
            const float s1 = total > 0 ? (along + length) / total : 1.0f;
            along += length;
            // The ribbon faces the camera: its side is across the segment and the view ray.
            Vec3 side = glm::cross(p1 - p0, eye - p0);
            // A segment pointing straight at the eye has no sideways direction, and normalising it
            // would divide by zero. Its length has already been added to `along`, so the segments
            // after it keep their place in the gradient.
            if (glm::length(side) < 1e-6f) continue;
            side = glm::normalize(side);
            // Halved because the ribbon extends this far to each side of the line.
            const float w0 = glm::mix(line.startWidth(), line.endWidth(), s0) * 0.5f;
            const float w1 = glm::mix(line.startWidth(), line.endWidth(), s1) * 0.5f;
            const Vec4 c0 = glm::mix(line.startColour(), line.endColour(), s0);
            const Vec4 c1 = glm::mix(line.startColour(), line.endColour(), s1);
            const DrawVertex a{p0 - side * w0, white, c0};
            const DrawVertex b{p0 + side * w0, white, c0};
            const DrawVertex c{p1 + side * w1, white, c1};
            const DrawVertex d{p1 - side * w1, white, c1};
            const DrawVertex v[6] = {a, b, c, a, c, d};
            push(out.worldVertices, out.worldBatches, {}, v, 6);
        }
    });
}

void DrawListBuilder::addText3D(Engine& engine, DrawList& out) {
    // 3D text is not in the RenderWorld: walk the active objects. Scenes carry a few of them at most.
    thread_local std::vector<const Transform*> stack;
    // An inactive root is left out together with everything below it.
    stack.clear();
    for (const GameObject* root : engine.world().roots())
        if (root->activeInHierarchy()) stack.push_back(&root->transform());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& object = t->gameObject();
        // The children are pushed before the label is checked, since the `continue` below would
        // otherwise cut off the subtree of an object without a label.
        for (const Transform* child : t->children())
            if (child->gameObject().activeInHierarchy()) stack.push_back(child);
        const Text3D* label = object.getComponent<Text3D>();
        if (!label || !label->enabled() || label->text.empty()) continue;
        const Mat4 model = t->localToWorld();
        const float size = static_cast<float>(label->fontSize > 0 ? label->fontSize : kText3DDefaultSize);
        // Example: characterSize 1 with fontSize 0 uses size 10 and gives 1 * 10 * 0.1 = 1.
        const float lineUnits = label->characterSize * size * kText3DUnitsPerSize;
        // Laid out in units of one line (pixels = 1), then scaled into the object's x-y plane.
        const float pixels = 1.0f / (font_->lineHeight() / font_->bakedSize());
        const float scale = lineUnits / pixels;
        const Vec4 colour = toVec4(label->colour);
        // The box has no size, so the anchor places the text around the object's origin: upper
        // left hangs to the right and downwards, the middle is centred on it.
        layoutText(*font_, label->text, pixels, {0, 0}, {0, 0}, static_cast<int>(label->anchor),
                   [&](Vec2 lo, Vec2 hi, Vec4 uv) {
                       auto at = [&](float x, float y) {
                           return Vec3(model * Vec4(x * scale, y * scale, 0.0f, 1.0f));
                       };
                       const DrawVertex a{at(lo.x, lo.y), {uv.x, uv.y}, colour};
                       const DrawVertex b{at(hi.x, lo.y), {uv.z, uv.y}, colour};
                       const DrawVertex c{at(hi.x, hi.y), {uv.z, uv.w}, colour};
                       const DrawVertex d{at(lo.x, hi.y), {uv.x, uv.w}, colour};
                       const DrawVertex v[6] = {a, b, c, a, c, d};
                       push(out.worldVertices, out.worldBatches, {}, v, 6);
                   });
    }
}

// --- canvas --------------------------------------------------------------------------------------------

void DrawListBuilder::rect(DrawList& out, const ScreenRect& r, const Colour& colour, DrawTexture texture,
                           Vec4 uv) {
    // A negative uv.x stands for "no coordinates given". A picture is then shown whole, while a
    // plain rectangle takes all corners from the white spot and so keeps its pure colour.
    if (uv.x < 0.0f) {
        const Vec2 w = font_->whiteUv();
        uv = texture.picture ? Vec4{0, 0, 1, 1} : Vec4{w.x, w.y, w.x, w.y};
    }
    const Vec4 c = toVec4(colour);
    const Vec2 lo = r.min;
    const Vec2 hi = r.max();
    const DrawVertex a{{lo.x, lo.y, 0}, {uv.x, uv.y}, c};
    const DrawVertex b{{hi.x, lo.y, 0}, {uv.z, uv.y}, c};
    const DrawVertex d{{hi.x, hi.y, 0}, {uv.z, uv.w}, c};
    const DrawVertex e{{lo.x, hi.y, 0}, {uv.x, uv.w}, c};
    const DrawVertex v[6] = {a, b, d, a, d, e};
    push(out.canvasVertices, out.canvasBatches, texture, v, 6);
}

void DrawListBuilder::text(DrawList& out, const ScreenRect& r, std::string_view utf8, float pixels,
                           const Colour& colour, int anchor) {
    const Vec4 c = toVec4(colour);
    // Glyphs use the same empty texture as plain rectangles, so a label can join the batch of the
    // box behind it.
    layoutText(*font_, utf8, pixels, r.min, r.size, anchor, [&](Vec2 lo, Vec2 hi, Vec4 uv) {
        const DrawVertex a{{lo.x, lo.y, 0}, {uv.x, uv.y}, c};
        const DrawVertex b{{hi.x, lo.y, 0}, {uv.z, uv.y}, c};
        const DrawVertex d{{hi.x, hi.y, 0}, {uv.z, uv.w}, c};
        const DrawVertex e{{lo.x, hi.y, 0}, {uv.x, uv.w}, c};
        const DrawVertex v[6] = {a, b, d, a, d, e};
        push(out.canvasVertices, out.canvasBatches, {}, v, 6);
    });
}

void DrawListBuilder::addImage(DrawList& out, const UiDrawItem& item) {
    const Image& image = *item.image;
    const Colour colour = image.colour * item.tint;
    const Texture* picture = image.sprite ? image.sprite->texture.get() : nullptr;
    if (image.type != ImageType::Filled) {
        rect(out, item.rect, colour, {picture});
        return;
    }
    // Only a full radial fill without a picture becomes a ring; one with a picture goes through
    // the fan below, so the picture is uncovered by the sweep.
    if (image.fillMethod == FillMethod::Radial360 && !picture) {
        addDial(out, item.rect, image, colour);
        return;
    }
    // fillTriangles() appends, so the triangles of the previous image have to go first.
    fill_.clear();
    fillTriangles(image, fill_);
    const Vec4 c = toVec4(colour);
    const Vec2 white = font_->whiteUv();
    for (std::size_t i = 0; i + 2 < fill_.size(); i += 3) {
        DrawVertex v[3];
        for (int k = 0; k < 3; ++k) {
            const Vec2 p = fill_[i + static_cast<std::size_t>(k)];
            // The point in the unit square serves as both place and texture coordinate, so a
            // partial fill reveals part of the picture instead of squeezing all of it.
            v[k] = {
                {item.rect.min.x + p.x * item.rect.size.x, item.rect.min.y + p.y * item.rect.size.y, 0.0f},
                picture ? p : white,
                c};
        }
        push(out.canvasVertices, out.canvasBatches, {picture}, v, 3);
    }
}

void DrawListBuilder::addDial(DrawList& out, const ScreenRect& r, const Image& image, const Colour& colour) {
    // A plain radial fill is a dial (loading, countdown): a ring whose filled arc grows from the fill
    // origin, on a faint track of the whole ring, rather than a square swept by the fill.
    constexpr int kSegments = 72;
    constexpr float kInner = 0.62f;
    static constexpr float kStarts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
    const Vec2 centre = r.centre();
    // The shorter side sets the size, so the ring stays round and inside a rectangle that is not
    // square.
    const float outer = 0.5f * std::min(r.size.x, r.size.y);
    const float inner = outer * kInner;
    const Vec2 white = font_->whiteUv();
    auto arc = [&](float from, float sweep, const Colour& c) {
        // The number of pieces follows the length of the arc: a full ring takes about 72, a
        // quarter about 18, and the tiniest arc still gets one.
        const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * kSegments)));
        const Vec4 c4 = toVec4(c);
        for (int i = 0; i < n; ++i) {
            const float a0 = from + sweep * static_cast<float>(i) / static_cast<float>(n);
            const float a1 = from + sweep * static_cast<float>(i + 1) / static_cast<float>(n);
            const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
            const Vec2 p[4] = {centre + d0 * inner, centre + d0 * outer, centre + d1 * outer, centre + d1 * inner};
            DrawVertex v[6];
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k) v[k] = {{p[order[k]].x, p[order[k]].y, 0.0f}, white, c4};
            push(out.canvasVertices, out.canvasBatches, {}, v, 6);
        }
    };
    // The track comes first so that the arc lies over it, and it is visible even when the fill is
    // zero.
    arc(0.0f, 2 * kPi, Colour{colour.r, colour.g, colour.b, colour.a * 0.22f});
    const float f = image.fillAmount();
    if (f <= 0.0f) return;
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    arc(kStarts[image.fillOrigin & 3], dir * 2 * kPi * f, colour);
}

void DrawListBuilder::buildCanvas(Engine& engine, DrawList& out) {
    if (Ui* ui = engine.findService<Ui>()) {
        for (const UiDrawItem& item : ui->drawList()) {
            // Remembers where this item's vertices begin, so the turn below moves them and not
            // those of earlier items.
            const std::size_t first = out.canvasVertices.size();
            if (item.image) addImage(out, item);
            if (item.scrollbar) {
                const Colour handle = item.scrollbar->interactable() ? item.scrollbar->tints.normal
                                                                     : item.scrollbar->tints.disabled;
                rect(out, item.handle, Colour{0.85f, 0.85f, 0.88f, 1.0f} * handle);
            }
            if (item.text && !item.text->text.empty())
                text(out, item.rect, item.text->text, static_cast<float>(item.text->fontSize) * item.scale,
                     item.text->colour, static_cast<int>(item.text->alignment));
            // A turned element (a steering wheel) is drawn turned about its pivot.
            const Quat q = item.object ? item.object->transform().rotation() : Quat(1, 0, 0, 0);
            // An item without an object has the identity rotation and never gets in here, which is
            // why item.object can be used without a check.
            if (std::fabs(q.z) > 1e-5f && out.canvasVertices.size() > first) {
                const UiRect* layout = item.object->getComponent<UiRect>();
                // The pivot is a fraction of the rectangle; without a UiRect the item turns about
                // its middle.
                const Vec2 pivot = layout ? layout->pivot : Vec2(0.5f);
                const Vec2 centre = item.rect.min + pivot * item.rect.size;
                const float a = zAngle(q);
                const float s = std::sin(a);
                const float c = std::cos(a);
                // Everything the item added is turned together: image, scrollbar handle and text.
                // At a quarter turn an offset of (1, 0) becomes (0, 1). Texture coordinates stay
                // as they are.
                for (std::size_t i = first; i < out.canvasVertices.size(); ++i) {
                    Vec3& p = out.canvasVertices[i].position;
                    const Vec2 d = Vec2(p) - centre;
                    p = {centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y, 0.0f};
                }
            }
        }
        // These follow the items so that they cover them. Ads come last, on top of everything, and
        // are drawn even when there is no Ui.
        addFocusRing(*ui, out);
        addGui(engine, out);
    }
    addAds(engine, out);
}

void DrawListBuilder::addFocusRing(Ui& ui, DrawList& out) {
    if (!ui.focusVisible()) return;
    const std::optional<ScreenRect> at = ui.focusRect();
    if (!at) return;
    // A bright frame just outside the button, thick enough to see on any screen size.
    const float w = std::max(3.0f, ui.screenSize().y / 180.0f);
    const ScreenRect r{at->min - Vec2{w, w}, at->size + Vec2{2 * w, 2 * w}};
    const Colour ring{1.0f, 0.85f, 0.25f, 1.0f};
    // The four bars overlap at the corners, which does not show because the colour is opaque.
    rect(out, {r.min, {r.size.x, w}}, ring);
    rect(out, {{r.min.x, r.max().y - w}, {r.size.x, w}}, ring);
    rect(out, {r.min, {w, r.size.y}}, ring);
    rect(out, {{r.max().x - w, r.min.y}, {w, r.size.y}}, ring);
}

void DrawListBuilder::addGui(Engine& engine, DrawList& out) {
    Ui& ui = engine.service<Ui>();
    const float height = ui.screenSize().y;
    for (const GuiDrawItem& g : ui.gui().drawList()) {
        // GUI rectangles count y downwards from the top, the canvas upwards from the bottom. On a
        // screen 720 high, y = 10 with height 30 becomes a lower edge at 680 and an upper edge at
        // 710.
        const ScreenRect r{{g.rect.x, height - g.rect.y - g.rect.height}, {g.rect.width, g.rect.height}};
        switch (g.kind) {
            case GuiKind::Box:
                rect(out, r, {0.0f, 0.0f, 0.0f, 0.5f});
                text(out, r, g.label, kGuiTextPixels, kWhite, static_cast<int>(TextAnchor::UpperCenter));
                break;
            case GuiKind::Button:
                rect(out, r,
                     g.pressed ? Colour{0.45f, 0.45f, 0.55f, 0.95f} : Colour{0.25f, 0.25f, 0.3f, 0.85f});
                text(out, r, g.label, kGuiTextPixels, kWhite, static_cast<int>(TextAnchor::MiddleCenter));
                break;
            case GuiKind::Label:
                text(out, r, g.label, kGuiTextPixels, kWhite, static_cast<int>(TextAnchor::UpperLeft));
                break;
        }
    }
}

void DrawListBuilder::addAds(Engine& engine, DrawList& out) {
    // Without a source there are no ads. The source fills ads_, which is reused between frames and
    // therefore emptied first.
    if (!adSource_) return;
    ads_.clear();
    adSource_(engine, out.screen, ads_);
    for (const AdDraw& ad : ads_) addCreative(out, ad);
}

void DrawListBuilder::addCreative(DrawList& out, const AdDraw& ad) {
    const ScreenRect& r = ad.rect;
    const auto centre = static_cast<int>(TextAnchor::MiddleCenter);
    rect(out, r, ad.background);
    // The close button leaves before the icon, action and tag helpers, so it is just a background
    // with its title.
    if (ad.kind == AdDraw::Kind::CloseButton) {
        text(out, r, ad.title, r.size.y * 0.6f, ad.foreground, centre);
        return;
    }
    // The game's icon, or its initial on a tile until the icon is cached.
    auto icon = [&](const ScreenRect& at) {
        if (ad.icon) {
            rect(out, at, kWhite, {ad.icon});
            return;
        }
        // The tile is the background made 1.6 times brighter with unchanged alpha: a channel of
        // 0.4 becomes 0.64. An empty title simply leaves the tile blank.
        rect(out, at, ad.background * Colour{1.6f, 1.6f, 1.6f, 1.0f});
        text(out, at, ad.title.substr(0, 1), at.size.y * 0.6f, ad.foreground, centre);
    };
    auto action = [&](const ScreenRect& at) {
        rect(out, at, ad.accent);
        text(out, at, ad.action, at.size.y * 0.5f, kWhite, centre);
    };
    // Every creative says it is an ad, in its top left corner.
    auto tag = [&](float unit) {
        // The tag hangs from the top edge: its lower side is 14 units below r.max().y.
        const ScreenRect at{{r.min.x, r.max().y - unit * 14.0f}, {unit * 22.0f, unit * 14.0f}};
        rect(out, at, {0.98f, 0.8f, 0.2f, 1.0f});
        text(out, at, "Ad", unit * 10.0f, {0.1f, 0.1f, 0.1f, 1.0f}, centre);
    };
    switch (ad.kind) {
        case AdDraw::Kind::Banner: {
            // Laid out on the 320 x 50 strip; u is one of its units.
            const float u = r.size.y / 50.0f;
            // The height alone sets the scale: a strip 100 high has u = 2 and an icon 80 wide. The
            // icon holds to the left edge and the button to the right, so extra width goes to the
            // name between them.
            const ScreenRect iconAt{{r.min.x + 6 * u, r.min.y + 5 * u}, {40 * u, 40 * u}};
            const ScreenRect actionAt{{r.max().x - 96 * u, r.min.y + 10 * u}, {88 * u, 30 * u}};
            icon(iconAt);
            const float nameLeft = iconAt.max().x + 8 * u;
            text(out, {{nameLeft, r.min.y}, {actionAt.min.x - 6 * u - nameLeft, r.size.y}}, ad.title, 19 * u,
                 ad.foreground, static_cast<int>(TextAnchor::MiddleLeft));
            action(actionAt);
            tag(u * 0.8f);
            break;
        }
        case AdDraw::Kind::BigBanner: {
            // Laid out on the 300 x 250 box.
            const float u = r.size.y / 250.0f;
            // Icon and texts are measured from the top and the button from the bottom. In units
            // below the top, the icon takes 20 to 130, the title 136 to 172, the body 174 to 196
            // and the button 202 to 240, so nothing overlaps at the 250 unit height.
            const Vec2 c = r.centre();
            icon({{c.x - 55 * u, r.max().y - 130 * u}, {110 * u, 110 * u}});
            text(out, {{r.min.x, r.max().y - 172 * u}, {r.size.x, 36 * u}}, ad.title, 28 * u, ad.foreground, centre);
            text(out, {{r.min.x, r.max().y - 196 * u}, {r.size.x, 22 * u}}, ad.body, 15 * u, ad.foreground, centre);
            action({{c.x - 75 * u, r.min.y + 10 * u}, {150 * u, 38 * u}});
            tag(u);
            break;
        }
        case AdDraw::Kind::Interstitial:
        case AdDraw::Kind::Rewarded: {
            // The whole screen; u follows its shorter side.
            const float u = std::min(r.size.x, r.size.y) / 720.0f;
            // Everything is placed from the centre, so portrait and landscape share one layout. At
            // 1280 x 720 u is 1, and the button's lower edge lies 290 below the centre, inside the
            // 360 available.
            const Vec2 c = r.centre();
            icon({{c.x - 140 * u, c.y - 60 * u}, {280 * u, 280 * u}});
            text(out, {{r.min.x, c.y - 140 * u}, {r.size.x, 70 * u}}, ad.title, 56 * u, ad.foreground, centre);
            text(out, {{r.min.x, c.y - 200 * u}, {r.size.x, 40 * u}}, ad.body, 26 * u, ad.foreground, centre);
            action({{c.x - 130 * u, c.y - 290 * u}, {260 * u, 64 * u}});
            tag(u * 1.5f);
            break;
        }
        // Already handled by the early return above; the case only completes the switch.
        case AdDraw::Kind::CloseButton:
            break;
    }
}

}  // namespace steelshift::app
