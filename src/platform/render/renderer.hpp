#pragma once
// Renderers: what the front end draws for an object. A renderer is plain
// data; switching it (or its object) off is how the game hides things.
//   MeshRenderer    a mesh filter's mesh, or a primitive, with materials
//   SpriteRenderer  a sprite in the object's x-y plane, tinted by a colour
//   LineRenderer    a polyline with widths and colours along it

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/render_component.hpp"
#include "platform/render/texture.hpp"

namespace steelshift {

/// Base of the renderers: the materials of the surface. Owned by its GameObject.
class Renderer : public RenderComponent {
public:
    /// The first material as shared with other renderers, or null.
    std::shared_ptr<Material> sharedMaterial() const {
        return materials_.empty() ? nullptr : materials_.front();
    }
    /// Makes `material` the first one, shared (changes to it show wherever it is used).
    void setSharedMaterial(std::shared_ptr<Material> material);
    /// Every material, one per sub-mesh, shared.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// This renderer's own first material: copied from the shared one on first use (or made, when there is
    /// none), so changing it changes only this renderer.
    Material& material();

protected:
    explicit Renderer(RenderKind kind) : RenderComponent(kind) {}

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsFirst_ = false;  // materials_[0] is our private copy
};

/// Draws a mesh: its object's MeshFilter mesh when it has one, else its primitive.
class MeshRenderer : public Renderer {
public:
    /// A renderer drawing nothing until it gets a primitive or a mesh filter, or drawing `primitive`.
    MeshRenderer() : Renderer(RenderKind::Mesh) {}
    explicit MeshRenderer(PrimitiveMesh primitive) : Renderer(RenderKind::Mesh), primitive_(primitive) {}

    /// The built-in shape drawn when the object has no mesh filter with a mesh.
    PrimitiveMesh primitive() const { return primitive_; }
    void setPrimitive(PrimitiveMesh primitive) { primitive_ = primitive; }
    /// The mesh drawn: the MeshFilter's (when the object has one with a mesh), else the primitive's, else
    /// null. Valid until the filter's mesh changes.
    const Mesh* mesh() const;

private:
    PrimitiveMesh primitive_ = PrimitiveMesh::None;
};

/// Draws a sprite in its object's local x-y plane (facing -z), tinted by a colour.
class SpriteRenderer : public Renderer {
public:
    /// A renderer drawing nothing until it gets a sprite, or drawing `sprite`.
    SpriteRenderer() : Renderer(RenderKind::Sprite) {}
    explicit SpriteRenderer(std::shared_ptr<const SpriteAsset> sprite)
        : Renderer(RenderKind::Sprite), sprite_(std::move(sprite)) {}

    /// The sprite, or null (nothing is drawn).
    const std::shared_ptr<const SpriteAsset>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const SpriteAsset> sprite) { sprite_ = std::move(sprite); }
    /// Tint, RGBA in 0..1 (fades change the alpha).
    Vec4 colour() const { return colour_; }
    void setColour(const Vec4& colour) { colour_ = colour; }
    /// Mirrors the picture left to right (flipX) or top to bottom (flipY).
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    /// Order among sprites: higher draws later (on top).
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

private:
    std::shared_ptr<const SpriteAsset> sprite_;
    Vec4 colour_{1.0f};
    int sortingOrder_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
};

/// Draws a polyline through its points, widths and colours blending from start to end.
class LineRenderer : public Renderer {
public:
    /// A line without points (nothing drawn).
    LineRenderer() : Renderer(RenderKind::Line) {}

    /// Number of points.
    std::size_t positionCount() const { return positions_.size(); }
    /// Grows (new points at the origin) or shrinks the point list.
    void setPositionCount(std::size_t count) { positions_.resize(count, Vec3(0.0f)); }
    /// Point i as set (world or local, see useWorldSpace); the origin for an index past the end.
    Vec3 position(std::size_t i) const { return i < positions_.size() ? positions_[i] : Vec3(0.0f); }
    /// Sets point i; returns false (and changes nothing) for an index past the end.
    bool setPosition(std::size_t i, const Vec3& position);
    /// Replaces every point.
    void setPositions(std::span<const Vec3> positions) {
        positions_.assign(positions.begin(), positions.end());
    }
    /// Every point, as set.
    const std::vector<Vec3>& positions() const { return positions_; }
    /// Point i in world space (local points go through the object's transform).
    Vec3 worldPosition(std::size_t i) const;

    /// True: points are world positions (the default); false: local to the object.
    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool world) { useWorldSpace_ = world; }
    /// True joins the last point back to the first.
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    /// Widths at the first and last point, world units.
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    /// Colours at the first and last point, RGBA in 0..1.
    Vec4 startColour() const { return startColour_; }
    Vec4 endColour() const { return endColour_; }
    void setColours(const Vec4& start, const Vec4& end) {
        startColour_ = start;
        endColour_ = end;
    }

private:
    std::vector<Vec3> positions_;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Vec4 startColour_{1.0f};
    Vec4 endColour_{1.0f};
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

}  // namespace steelshift
