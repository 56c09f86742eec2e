#include "platform/render/render_world.hpp"

#include <algorithm>

namespace steelshift {

// --- RenderComponent ---------------------------------------------------------------

void RenderComponent::onActivated() {
    active_ = true;
    if (RenderWorld* renderWorld = engine().findService<RenderWorld>()) renderWorld->add(*this);
}

void RenderComponent::onDeactivated() {
    active_ = false;
    // Only the RenderWorld that listed us may unlist us: one installed later (a replacement) never knew us,
    // and the one we were listed in may be gone with the replacement.
    if (registry_ && registry_ == engine().findService<RenderWorld>()) registry_->remove(*this);
    registry_ = nullptr;
}

// --- RenderWorld ---------------------------------------------------------------------

void RenderWorld::setScreenSize(const Vec2& pixels) {
    screenSize_ = glm::max(pixels, Vec2(1.0f));
}

void RenderWorld::add(RenderComponent& component) {
    auto& list = lists_[index(component.kind_)];
    component.registry_ = this;
    component.slot_ = static_cast<std::uint32_t>(list.size());
    list.push_back(&component);
}

void RenderWorld::remove(RenderComponent& component) {
    auto& list = lists_[index(component.kind_)];
    const std::size_t slot = component.slot_;
    if (slot >= list.size() || list[slot] != &component) return;
    if (component.kind_ == RenderKind::Camera) {
        // Cameras keep activation order ("the first main camera" depends on it); there are only a few.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot));
        for (std::size_t i = slot; i < list.size(); ++i) list[i]->slot_ = static_cast<std::uint32_t>(i);
        return;
    }
    list[slot] = list.back();
    list[slot]->slot_ = static_cast<std::uint32_t>(slot);
    list.pop_back();
}

Camera* RenderWorld::mainCamera() const {
    for (RenderComponent* c : lists_[index(RenderKind::Camera)]) {
        if (c->enabled() && c->gameObject().compareTag("MainCamera")) return static_cast<Camera*>(c);
    }
    return nullptr;
}

const std::vector<Camera*>& RenderWorld::camerasByDepth() const {
    cameraScratch_.clear();
    for (RenderComponent* c : lists_[index(RenderKind::Camera)]) {
        if (c->enabled()) cameraScratch_.push_back(static_cast<Camera*>(c));
    }
    std::stable_sort(cameraScratch_.begin(), cameraScratch_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameraScratch_;
}

}  // namespace steelshift
