/*
 * Manages a renderer's materials, picks the mesh to draw and gives access to line points.
 * ownsFirst_ links the material methods: both shared setters clear it, and material() sets it once
 * the first material is private, so later calls return that same copy until a shared material is
 * set again.
 */
#include "platform/render/renderer.hpp"

#include "platform/core/game_object.hpp"

namespace steelshift {

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    ownsFirst_ = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsFirst_ = false;
}

Material& Renderer::material() {
    if (materials_.empty() || !materials_.front()) {
        // This call clears ownsFirst_, which is why the flag is set only after both branches.
        setSharedMaterial(std::make_shared<Material>());
    } else if (!ownsFirst_) {
        materials_.front() = std::make_shared<Material>(*materials_.front());
    }
    ownsFirst_ = true;
    return *materials_.front();
}

const Mesh* MeshRenderer::mesh() const {
    if (const MeshFilter* filter = gameObject().getComponent<MeshFilter>(); filter && filter->mesh()) {
        return filter->mesh().get();
    }
    return Mesh::primitive(primitive_).get();
}

bool LineRenderer::setPosition(std::size_t i, const Vec3& position) {
    if (i >= positions_.size()) return false;
    positions_[i] = position;
    return true;
}

Vec3 LineRenderer::worldPosition(std::size_t i) const {
    const Vec3 p = position(i);
    return useWorldSpace_ ? p : transform().transformPoint(p);
}

}  // namespace steelshift
