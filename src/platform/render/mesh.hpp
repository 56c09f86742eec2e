#pragma once
// Meshes: triangle lists the front end draws, the built-in primitives that
// level content is made of, and the mesh filter that gives an object its own
// mesh.
//
// Triangles are listed so that cross(b - a, c - a) points out of the surface
// (world coordinates); the front end picks its front-face winding to match.
// Primitive sizes follow the usual editor shapes, centred on the origin:
//   Box       1 x 1 x 1
//   Sphere    radius 0.5
//   Capsule   radius 0.5, height 2 along y
//   Cylinder  radius 0.5, height 2 along y
//   Plane     10 x 10 in x-z, facing +y
//   Quad      1 x 1 in x-y, facing -z (towards a camera that looks along +z)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace steelshift {

/// The built-in shapes a mesh renderer can draw without a mesh of its own.
enum class PrimitiveMesh : std::uint8_t { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// "None", "Box", "Sphere", "Capsule", "Cylinder", "Plane" or "Quad".
std::string_view toString(PrimitiveMesh primitive);

/// An indexed triangle mesh in local space. Shared (immutable once built) by whoever draws it.
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;           ///< unit length, one per position
    std::vector<Vec2> uvs;               ///< one per position, (0, 0) at the texture's bottom left
    std::vector<std::uint32_t> indices;  ///< three per triangle
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};

    /// Recomputes boundsMin and boundsMax from the positions.
    void recalculateBounds();
    /// The built-in mesh of a primitive, made once per process and shared; null for None.
    static const std::shared_ptr<const Mesh>& primitive(PrimitiveMesh primitive);
};

/// Gives its object's mesh renderer a mesh of its own (instead of a primitive). Owned by its GameObject.
class MeshFilter : public Component {
public:
    /// A filter without a mesh (the renderer draws its primitive), or with `mesh`.
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}

    /// The mesh, or null.
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace steelshift
