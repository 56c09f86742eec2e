#pragma once
// The RenderWorld: what the front end draws, kept up to date by the
// components themselves. A camera, renderer, light or particle burst joins
// the list of its kind when its object becomes active and leaves it when the
// object goes off or is destroyed, so walking a list touches only objects that
// are on, and nothing is allocated per frame.
//
// Install it before the scene is built (engine.addService<RenderWorld>());
// components made while no RenderWorld is installed are not listed. The front
// end walks it between frames; visitors must not switch objects on or off.

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/particle_burst.hpp"
#include "platform/render/render_component.hpp"
#include "platform/render/renderer.hpp"

namespace steelshift {

/// Lists of the active render components of one engine, and the screen size. Owned by the engine.
class RenderWorld : public EngineSystem {
public:
    /// Empty lists and a 1280 x 720 screen.
    RenderWorld() = default;

    /// Screen size in pixels (the window's; default 1280 x 720). Set by the front end on resize.
    Vec2 screenSize() const { return screenSize_; }
    /// Sets the screen size; each side is at least 1 pixel.
    void setScreenSize(const Vec2& pixels);

    /// The first enabled camera on an active object tagged "MainCamera", in activation order, or null.
    Camera* mainCamera() const;
    /// Enabled cameras on active objects, lowest depth first (draw order). The vector is reused: valid until
    /// the next call.
    const std::vector<Camera*>& camerasByDepth() const;

    /// Calls visit(const MeshRenderer&, const Mesh&, const Mat4& localToWorld) for every enabled mesh
    /// renderer on an active object that has a mesh.
    template <class F>
    void forEachMesh(F&& visit) const;
    /// Calls visit(const SpriteRenderer&, const SpriteAsset&, const Mat4&) for every enabled sprite renderer
    /// with a sprite.
    template <class F>
    void forEachSprite(F&& visit) const;
    /// Calls visit(const LineRenderer&, const Mat4&) for every enabled line renderer with two or more points.
    template <class F>
    void forEachLine(F&& visit) const;
    /// Calls visit(const Light&, const Mat4&) for every enabled light.
    template <class F>
    void forEachLight(F&& visit) const;
    /// Calls visit(const ParticleBurst&, const Mat4&) for every burst that is playing.
    template <class F>
    void forEachParticleBurst(F&& visit) const;

    /// Active components of a kind, enabled or not (tests, the inspector).
    std::size_t count(RenderKind kind) const { return lists_[index(kind)].size(); }

private:
    friend class RenderComponent;

    static std::size_t index(RenderKind kind) { return static_cast<std::size_t>(kind); }
    void add(RenderComponent& component);
    void remove(RenderComponent& component);
    template <class T, class F>
    void forEach(RenderKind kind, F&& visit) const;

    std::array<std::vector<RenderComponent*>, static_cast<std::size_t>(RenderKind::Count)> lists_;
    mutable std::vector<Camera*> cameraScratch_;
    Vec2 screenSize_ = Camera::kDefaultScreenSize;
};

// --- inline definitions ------------------------------------------------------

template <class T, class F>
void RenderWorld::forEach(RenderKind kind, F&& visit) const {
    for (RenderComponent* c : lists_[index(kind)]) {
        if (c->enabled()) visit(static_cast<const T&>(*c));
    }
}

template <class F>
void RenderWorld::forEachMesh(F&& visit) const {
    forEach<MeshRenderer>(RenderKind::Mesh, [&](const MeshRenderer& r) {
        if (const Mesh* mesh = r.mesh()) visit(r, *mesh, r.transform().localToWorld());
    });
}

template <class F>
void RenderWorld::forEachSprite(F&& visit) const {
    forEach<SpriteRenderer>(RenderKind::Sprite, [&](const SpriteRenderer& r) {
        if (r.sprite()) visit(r, *r.sprite(), r.transform().localToWorld());
    });
}

template <class F>
void RenderWorld::forEachLine(F&& visit) const {
    forEach<LineRenderer>(RenderKind::Line, [&](const LineRenderer& r) {
        if (r.positionCount() >= 2) visit(r, r.transform().localToWorld());
    });
}

template <class F>
void RenderWorld::forEachLight(F&& visit) const {
    forEach<Light>(RenderKind::Light, [&](const Light& l) { visit(l, l.transform().localToWorld()); });
}

template <class F>
void RenderWorld::forEachParticleBurst(F&& visit) const {
    forEach<ParticleBurst>(RenderKind::Particles, [&](const ParticleBurst& p) {
        if (p.isPlaying()) visit(p, p.transform().localToWorld());
    });
}

}  // namespace steelshift
