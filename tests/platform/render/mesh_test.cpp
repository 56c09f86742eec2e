// The built-in primitive meshes: sizes, outward winding, closed surfaces, and
// the mesh filter taking over from the primitive.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

// Compares the generated primitive meshes with figures from geometry, then checks which mesh a
// renderer picks. Each table row gives a shape's bounds, volume and area; the parameterised test
// first proves the arrays can be indexed together, then walks the triangles, adding up area and
// signed volume. Two further tests cover the texture directions of the flat shapes and the switch
// from primitive to filter mesh. Primitives are shared objects, compared by address, so a test
// that wants to alter one copies it first.
struct PrimitiveCase {
    PrimitiveMesh primitive;
    Vec3 boundsMin;
    Vec3 boundsMax;
    float volume;  // 0: an open surface
    // The area of the ideal shape; open surfaces count one side only, so the 10 by 10 plane has
    // 100.
    float area;
};

constexpr float kPi = glm::pi<float>();
// Round shapes have radius 0.5. The capsule is 2 high, a cylinder of height 1 between two half
// spheres: volume 0.785 + 0.524 = 1.309, area pi for the side and pi for the ends. The cylinder is
// 2 high: side 2 * pi, plus two caps of pi / 4 each.
const std::vector<PrimitiveCase> kPrimitives = {
    {PrimitiveMesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f, 6.0f},
    {PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 4.0f / 3.0f * kPi * 0.125f, kPi},
    {PrimitiveMesh::Capsule,
     {-0.5f, -1.0f, -0.5f},
     {0.5f, 1.0f, 0.5f},
     kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f,
     kPi + kPi},
    {PrimitiveMesh::Cylinder,
     {-0.5f, -1.0f, -0.5f},
     {0.5f, 1.0f, 0.5f},
     kPi * 0.25f * 2.0f,
     2.0f * kPi + kPi * 0.5f},
    {PrimitiveMesh::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, 0.0f, 100.0f},
    {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, 0.0f, 1.0f},
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, HaveTheirSizeAndFaceOutwards) {
    const PrimitiveCase& c = GetParam();
    const auto mesh = Mesh::primitive(c.primitive);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, toString(c.primitive));
    EXPECT_EQ(Mesh::primitive(c.primitive), mesh) << "built once and shared";

    // These are ASSERTs because the loops below use one index for positions, normals and uvs; a
    // mismatch would read past the end of an array.
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (std::uint32_t index : mesh->indices) ASSERT_LT(index, mesh->positions.size());
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        EXPECT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-4f);
        EXPECT_GE(mesh->uvs[i].x, -1e-5f);
        EXPECT_LE(mesh->uvs[i].x, 1.0f + 1e-5f);
        EXPECT_GE(mesh->uvs[i].y, -1e-5f);
        EXPECT_LE(mesh->uvs[i].y, 1.0f + 1e-5f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Much tighter than the area check: faceting may cost a round shape some surface, but its
        // bounds must still report the full radius.
        EXPECT_NEAR(mesh->boundsMin[axis], c.boundsMin[axis], 1e-5f);
        EXPECT_NEAR(mesh->boundsMax[axis], c.boundsMax[axis], 1e-5f);
    }

    float area = 0.0f;
    float signedVolume = 0.0f;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const Vec3 a = mesh->positions[mesh->indices[i]];
        const Vec3 b = mesh->positions[mesh->indices[i + 1]];
        const Vec3 d = mesh->positions[mesh->indices[i + 2]];
        // Twice the triangle's area in length, pointing to the side from which the winding faces.
        const Vec3 face = glm::cross(b - a, d - a);
        area += glm::length(face) * 0.5f;
        // The signed volume of the tetrahedron between the origin and this triangle. Over a closed
        // surface wound outwards these add up to the enclosed volume: each side of the unit box is
        // a pyramid of 1 * 0.5 / 3 = 1/6, and six of them make 1.
        signedVolume += glm::dot(a, glm::cross(b, d)) / 6.0f;
        // Left as a sum, not normalised, since only the sign of the dot product counts.
        const Vec3 vertexNormals = mesh->normals[mesh->indices[i]] + mesh->normals[mesh->indices[i + 1]] +
                                   mesh->normals[mesh->indices[i + 2]];
        EXPECT_GT(glm::dot(face, vertexNormals), 0.0f)
            << "triangle " << i / 3 << " is wound against its normals";
        // The flat shapes pass through the origin, so the dot product below would be zero for them
        // and the check would fail.
        if (c.volume > 0.0f) {
            // Every shape is convex round the origin: an outward face points away from it.
            EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << "triangle " << i / 3 << " faces inwards";
        }
    }
    // The allowance is relative: a sphere may measure between about 3.05 and 3.24 against the
    // ideal 3.14.
    EXPECT_NEAR(area, c.area, c.area * 0.03f) << "surface area (round shapes are tessellated)";
    if (c.volume > 0.0f) {
        // A positive volume equal to the shape's also says the surface is closed.
        EXPECT_NEAR(signedVolume, c.volume, c.volume * 0.04f);
    }
}

INSTANTIATE_TEST_SUITE_P(All, Primitives, ::testing::ValuesIn(kPrimitives),
                         [](const auto& p) { return std::string(toString(p.param.primitive)); });

TEST(Mesh, FlatPrimitivesFaceTheirViewersWithUprightTextures) {
    const auto quad = Mesh::primitive(PrimitiveMesh::Quad);
    const auto plane = Mesh::primitive(PrimitiveMesh::Plane);
    for (std::size_t i = 0; i < quad->positions.size(); ++i) {
        EXPECT_EQ(quad->normals[i], -kForward) << "a quad faces a camera looking along +z";
        // Seen from -z, +x is to the right and +y up: uv (0, 0) is the bottom-left corner.
        EXPECT_NEAR(quad->uvs[i].x, quad->positions[i].x + 0.5f, 1e-5f);
        // The quad runs from -0.5 to 0.5, so adding 0.5 gives 0 at the bottom and 1 at the top.
        EXPECT_NEAR(quad->uvs[i].y, quad->positions[i].y + 0.5f, 1e-5f);
    }
    for (std::size_t i = 0; i < plane->positions.size(); ++i) {
        EXPECT_EQ(plane->normals[i], kUp);
        // Seen from above, +x is to the right and +z up the picture.
        EXPECT_NEAR(plane->uvs[i].x, plane->positions[i].x / 10.0f + 0.5f, 1e-5f);
        // The plane is 10 units wide, so z from -5 to 5 is scaled down before the shift: -5 gives
        // 0 and 5 gives 1.
        EXPECT_NEAR(plane->uvs[i].y, plane->positions[i].z / 10.0f + 0.5f, 1e-5f);
    }
    EXPECT_EQ(Mesh::primitive(PrimitiveMesh::None), nullptr);
}

TEST(Mesh, AMeshFilterReplacesThePrimitive) {
    testing::TestGame game;
    MeshRenderer* renderer = nullptr;
    game.build([&](World& world) { renderer = &world.object("Icon").get().addComponent<MeshRenderer>(); });
    EXPECT_EQ(renderer->mesh(), nullptr) << "no primitive, no filter: nothing to draw";
    renderer->setPrimitive(PrimitiveMesh::Sphere);
    EXPECT_EQ(renderer->mesh(), Mesh::primitive(PrimitiveMesh::Sphere).get());

    // A copy, because the primitive is shared: renaming it directly would rename it for its other
    // users too.
    auto own = std::make_shared<Mesh>(*Mesh::primitive(PrimitiveMesh::Quad));
    own->name = "quadmesh";
    // Added after the renderer, which therefore has to find the filter later rather than when it
    // is created itself.
    MeshFilter& filter = renderer->gameObject().addComponent<MeshFilter>();
    EXPECT_EQ(renderer->mesh(), Mesh::primitive(PrimitiveMesh::Sphere).get())
        << "an empty filter changes nothing";
    filter.setMesh(own);
    // The sphere primitive is still set on the renderer; a filter that holds a mesh takes
    // precedence over it.
    EXPECT_EQ(renderer->mesh(), own.get());
}

}  // namespace
}  // namespace steelshift
