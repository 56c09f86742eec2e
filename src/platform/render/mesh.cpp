/*
 * Generates the primitive shapes and hands out one shared, read-only mesh of each. build picks the
 * maker, then names the result and computes its bounds; the makers append through addVertex and
 * addTriangle, with addFlatGrid for flat faces and addRoundSurface for spheres and capsules.
 * Vertices must be added before the triangles that use them, because addTriangle reads their
 * positions and normals to settle the winding. Mesh::primitive builds the whole set on first use.
 */
#include "platform/render/mesh.hpp"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace steelshift {

namespace {

// One segment spans 360 / 24 = 15°.
constexpr int kRoundSegments = 24;  // around the y axis of spheres, capsules and cylinders
// One ring step spans 180 / 16 = 11.25°; makeCapsule gives half of the rings to each end.
constexpr int kSphereRings = 16;    // pole to pole

// Also the index the next added vertex will get, so callers read it before adding a group.
std::uint32_t vertexCount(const Mesh& mesh) {
    return static_cast<std::uint32_t>(mesh.positions.size());
}

// Keeps the three arrays equally long, so one index names the same vertex in each of them.
void addVertex(Mesh& mesh, const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
}

// Appends a triangle turned so that its winding agrees with its vertices' normals (outwards); generating
// curved shapes this way keeps the winding rule in one place.
void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = mesh.positions[a];
    const Vec3 face = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    // The cross product is twice the triangle's area long, so this drops areas below about 5e-7.
    if (glm::dot(face, face) < 1e-12f) return;  // collapsed at a pole
    const Vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // Only the sign counts, so the summed normals need no scaling. Corners (0,0,0), (1,0,0),
    // (0,1,0) face +z; if their normals point to -z, the last two trade places.
    if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat rectangle of `segments` x `segments` cells facing `normal`, with `up` along its height; its uvs
// read the right way round seen from the side the normal points to.
void addFlatGrid(Mesh& mesh, const Vec3& centre, const Vec3& normal, const Vec3& up, const Vec2& size,
                 int segments) {
    // For a face with normal -z and up +y this gives +x.
    const Vec3 right = glm::cross(up, -normal);  // the viewer's right, looking at the face from outside
    const std::uint32_t first = vertexCount(mesh);
    for (int j = 0; j <= segments; ++j) {
        // Both loops include the end, since n cells need n + 1 vertices: 4 in all for one segment,
        // 121 for ten.
        for (int i = 0; i <= segments; ++i) {
            const Vec2 uv{static_cast<float>(i) / static_cast<float>(segments),
                          static_cast<float>(j) / static_cast<float>(segments)};
            const Vec3 p = centre + right * ((uv.x - 0.5f) * size.x) + up * ((uv.y - 0.5f) * size.y);
            addVertex(mesh, p, normal, uv);
        }
    }
    // Vertices lie row by row, segments + 1 to a row: with ten segments, at(3, 2) is first + 2 ×
    // 11 + 3 = first + 25.
    const auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (segments + 1) + i); };
    for (int j = 0; j < segments; ++j) {
        for (int i = 0; i < segments; ++i) {
            // Each cell is cut along the diagonal from (i, j) to (i + 1, j + 1), which both
            // triangles share.
            addTriangle(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            addTriangle(mesh, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

// Rows of a latitude-longitude surface: polar angle and the height its ring is lifted by (capsules lift
// the upper half and lower the lower half to open a straight middle).
struct Row {
    // 0 at the top pole, π at the bottom one.
    float theta;
    float lift;
};

// Makes one ring of vertices per row, top to bottom, and joins neighbouring rings. minY and maxY
// are the heights at which the v coordinate reaches 0 and 1.
void addRoundSurface(Mesh& mesh, float radius, const std::vector<Row>& rows, float minY, float maxY) {
    const std::uint32_t first = vertexCount(mesh);
    const auto ringSize =
        static_cast<std::uint32_t>(kRoundSegments + 1);  // the seam vertex is doubled for uvs
    for (const Row& row : rows) {
        for (int s = 0; s <= kRoundSegments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / kRoundSegments;
            // Already of unit length, so it serves as the normal and, times the radius, as the
            // position. The lift shifts the position only.
            const Vec3 normal{std::sin(row.theta) * std::cos(phi), std::cos(row.theta),
                              std::sin(row.theta) * std::sin(phi)};
            const Vec3 p = normal * radius + Vec3(0.0f, row.lift, 0.0f);
            // On the capsule, which runs from -1 to 1, the upper equator at y = 0.5 gets v = 1.5 /
            // 2 = 0.75.
            addVertex(mesh, p, normal,
                      {static_cast<float>(s) / kRoundSegments, (p.y - minY) / (maxY - minY)});
        }
    }
    // Written as r + 1 < size so that an empty row list does not wrap below zero.
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kRoundSegments); ++s) {
            const std::uint32_t a = first + r * ringSize + s;
            const std::uint32_t b = a + ringSize;
            // At a pole all vertices of the ring coincide, so one triangle of each pair has no
            // area and addTriangle drops it.
            addTriangle(mesh, a, b, b + 1);
            addTriangle(mesh, a, b + 1, a + 1);
        }
    }
}

Mesh makeBox() {
    Mesh mesh;
    // Pairs each face normal with an up direction at right angles to it; the top and bottom faces
    // therefore cannot use kUp. Each face gets its own four vertices, 24 in all, which keeps the
    // edges sharp.
    const std::array<std::pair<Vec3, Vec3>, 6> faces{{{kRight, kUp},
                                                      {-kRight, kUp},
                                                      {kUp, kForward},
                                                      {-kUp, -kForward},
                                                      {kForward, kUp},
                                                      {-kForward, kUp}}};
    for (const auto& [normal, up] : faces) addFlatGrid(mesh, normal * 0.5f, normal, up, {1.0f, 1.0f}, 1);
    return mesh;
}

// A ball of diameter 1: 17 rows of 25 vertices, with no lift.
Mesh makeSphere() {
    std::vector<Row> rows;
    for (int r = 0; r <= kSphereRings; ++r)
        rows.push_back({glm::pi<float>() * static_cast<float>(r) / kSphereRings, 0.0f});
    Mesh mesh;
    addRoundSurface(mesh, 0.5f, rows, -0.5f, 0.5f);
    return mesh;
}

// Two half balls of radius 0.5 with centres at y = 0.5 and -0.5, for a total height of 2. The
// equator occurs in both row lists, and joining those two rings forms the straight wall.
Mesh makeCapsule() {
    std::vector<Row> rows;
    const int half = kSphereRings / 2;
    for (int r = 0; r <= half; ++r)
        rows.push_back({glm::half_pi<float>() * static_cast<float>(r) / half, 0.5f});
    for (int r = 0; r <= half; ++r)
        rows.push_back({glm::half_pi<float>() * (1.0f + static_cast<float>(r) / half), -0.5f});
    Mesh mesh;
    addRoundSurface(mesh, 0.5f, rows, -1.0f, 1.0f);
    return mesh;
}

// Radius 0.5 and height 2. Rim vertices exist once for the side and once for a cap, because their
// normals differ there.
Mesh makeCylinder() {
    Mesh mesh;
    // The side: two rings with radial normals.
    const std::uint32_t side = vertexCount(mesh);
    // Ring 0 is the top one, so the vertex below index a is a + ringSize.
    for (int ring = 0; ring < 2; ++ring) {
        const float y = ring == 0 ? 1.0f : -1.0f;
        for (int s = 0; s <= kRoundSegments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / kRoundSegments;
            const Vec3 normal{std::cos(phi), 0.0f, std::sin(phi)};
            addVertex(mesh, normal * 0.5f + Vec3(0.0f, y, 0.0f), normal,
                      {static_cast<float>(s) / kRoundSegments, ring == 0 ? 1.0f : 0.0f});
        }
    }
    const auto ringSize = static_cast<std::uint32_t>(kRoundSegments + 1);
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kRoundSegments); ++s) {
        const std::uint32_t a = side + s;
        addTriangle(mesh, a, a + ringSize, a + ringSize + 1);
        addTriangle(mesh, a, a + ringSize + 1, a + 1);
    }
    // The caps: a fan round a centre vertex, flat normals.
    for (const float y : {1.0f, -1.0f}) {
        const Vec3 normal{0.0f, y, 0.0f};
        const std::uint32_t centre = vertexCount(mesh);
        addVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        for (int s = 0; s <= kRoundSegments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / kRoundSegments;
            const Vec2 c{std::cos(phi), std::sin(phi)};
            // Moves the unit circle from -1..1 into 0..1, so the cap shows a round cut-out of the
            // texture: the rim point at angle 0 gets (1, 0.5).
            addVertex(mesh, {c.x * 0.5f, y, c.y * 0.5f}, normal, c * 0.5f + 0.5f);
        }
        // The last triangle ends on centre + 25, the repeated first rim point, so the index need
        // not wrap. addTriangle turns the bottom cap's triangles to face down.
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kRoundSegments); ++s)
            addTriangle(mesh, centre, centre + 1 + s, centre + 2 + s);
    }
    return mesh;
}

// A 10 x 10 square facing up, cut into 100 cells of one unit, which makes 200 triangles.
Mesh makePlane() {
    Mesh mesh;
    addFlatGrid(mesh, Vec3(0.0f), kUp, kForward, {10.0f, 10.0f}, 10);
    return mesh;
}

// Faces -z, so a camera looking along +z sees its front with the texture upright.
Mesh makeQuad() {
    Mesh mesh;
    addFlatGrid(mesh, Vec3(0.0f), -kForward, kUp, {1.0f, 1.0f}, 1);
    return mesh;
}

std::shared_ptr<const Mesh> build(PrimitiveMesh primitive) {
    Mesh mesh;
    switch (primitive) {
        case PrimitiveMesh::None:
            return nullptr;
        case PrimitiveMesh::Box:
            mesh = makeBox();
            break;
        case PrimitiveMesh::Sphere:
            mesh = makeSphere();
            break;
        case PrimitiveMesh::Capsule:
            mesh = makeCapsule();
            break;
        case PrimitiveMesh::Cylinder:
            mesh = makeCylinder();
            break;
        case PrimitiveMesh::Plane:
            mesh = makePlane();
            break;
        case PrimitiveMesh::Quad:
            mesh = makeQuad();
            break;
    }
    // Name and bounds are set before the mesh becomes const; nothing can fill them in through the
    // shared pointer afterwards.
    mesh.name = std::string(toString(primitive));
    mesh.recalculateBounds();
    return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace

std::string_view toString(PrimitiveMesh primitive) {
    switch (primitive) {
        case PrimitiveMesh::None:
            return "None";
        case PrimitiveMesh::Box:
            return "Box";
        case PrimitiveMesh::Sphere:
            return "Sphere";
        case PrimitiveMesh::Capsule:
            return "Capsule";
        case PrimitiveMesh::Cylinder:
            return "Cylinder";
        case PrimitiveMesh::Plane:
            return "Plane";
        case PrimitiveMesh::Quad:
            return "Quad";
    }
    // Reached only for a value outside the enum, such as one cast from a number.
    return "None";
}

// Has to be called again after positions change, as the bounds are stored. An empty mesh gets a
// zero-sized box at the origin.
void Mesh::recalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0.0f);
        return;
    }
    // Starts from a real vertex, since starting from zero would stretch the box to the origin for
    // a mesh that lies away from it.
    boundsMin = boundsMax = positions.front();
    for (const Vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

const std::shared_ptr<const Mesh>& Mesh::primitive(PrimitiveMesh primitive) {
    // Built once per process: the shapes never change, and every renderer of a level shares them.
    static const std::array<std::shared_ptr<const Mesh>, 7> meshes{
        nullptr,
        build(PrimitiveMesh::Box),
        build(PrimitiveMesh::Sphere),
        build(PrimitiveMesh::Capsule),
        build(PrimitiveMesh::Cylinder),
        build(PrimitiveMesh::Plane),
        build(PrimitiveMesh::Quad),
    };
    // The enum value is the index, so the table's order has to follow the enum's. None yields a
    // null pointer.
    return meshes[static_cast<std::size_t>(primitive)];
}

}  // namespace steelshift
