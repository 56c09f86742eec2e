/*
 * Turns a tree of user-interface objects into pixel rectangles. Layout runs from the root down:
 * canvasFrame makes the root's frame, childFrame nests each rect in its parent's, and
 * UiFrame::screen maps the result to pixels. Components also tell the Ui service when they are
 * switched on or off or detached, and work without that service by skipping the call or using the
 * default screen.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift {

namespace {

constexpr Vec2 kDefaultScreen{1280.0f, 720.0f};

Vec2 screenOf(const Ui* ui) {
    return ui ? ui->screenSize() : kDefaultScreen;
}

// True for a canvas that roots its own tree (no canvas above it).
bool isRootCanvas(const Transform& t) {
    return t.gameObject().getComponent<Canvas>() &&
           !(t.parent() && t.parent()->gameObject().getComponentInParent<Canvas>());
}

// Recurses up to the root canvas or the topmost object, then applies the rects on the way back.
// Nothing is cached, so each call costs one step per ancestor.
UiFrame frameOf(const Transform& t, Vec2 screen) {
    if (isRootCanvas(t)) {
        const Canvas& canvas = *t.gameObject().getComponent<Canvas>();
        return canvasFrame(screen, canvas.scaleFactorFor(screen));
    }
    // A topmost object outside a canvas stands for the whole screen; its own UiRect is not
    // applied.
    if (!t.parent()) return canvasFrame(screen, 1.0f);
    const UiFrame parent = frameOf(*t.parent(), screen);
    const UiRect* rect = t.gameObject().getComponent<UiRect>();
    // An object without a UiRect hands on its parent's frame unchanged, so its local scale has no
    // effect either.
    if (!rect) return parent;
    const Vec3 s = t.localScale();
    return childFrame(parent, *rect, {s.x, s.y});
}

}  // namespace

// --- UiComponent -------------------------------------------------------------------

bool UiComponent::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

Ui* UiComponent::ui() const {
    return engine().findService<Ui>();
}

void UiComponent::onActivated() {
    if (Ui* u = ui()) u->markTreeChanged();
}

void UiComponent::onDeactivated() {
    if (Ui* u = ui()) u->markTreeChanged();
}

void UiComponent::onDetached() {
    if (Ui* u = ui()) u->markTreeChanged();
}

// --- UiRect and Canvas ---------------------------------------------------------------

ScreenRect UiRect::screenRect() const {
    return frameOf(transform(), screenOf(ui())).screen();
}

float Canvas::scaleFactorFor(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScale;
    // The negated test also catches NaN sizes, which would otherwise pass through the divisions
    // and logarithms below.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && screen.x > 0.0f &&
          screen.y > 0.0f)) {
        return 1.0f;
    }
    if (scaleMode == CanvasScaleMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Averaging in log space keeps the scale symmetric: a screen twice as wide and half as high as the
    // reference scales by 1 at 0.5, where a linear average would give 1.25.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For a 1280x720 reference on a 2560x720 screen the logs are 1 and 0, so a match of 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scaleFactor() const {
    return scaleFactorFor(screenOf(ui()));
}

void Canvas::onActivated() {
    UiComponent::onActivated();
    if (Ui* u = ui()) u->addCanvas(*this);
}

// --- layout ----------------------------------------------------------------------

ScreenRect UiFrame::screen() const {
    const Vec2 a = origin + scale * localMin;
    const Vec2 b = origin + scale * (localMin + localSize);
    // A negative scale or size swaps the corners; min and abs restore a bottom-left corner and a
    // non-negative size.
    return {glm::min(a, b), glm::abs(b - a)};
}

UiFrame canvasFrame(Vec2 screen, float scaleFactor) {
    const float s = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    return {{0.0f, 0.0f}, screen / s, {0.0f, 0.0f}, {s, s}};
}

UiFrame childFrame(const UiFrame& parent, const RectLayout& rect, Vec2 localScale) {
    const Vec2 anchorLow = parent.localMin + rect.anchorMin * parent.localSize;
    const Vec2 anchorHigh = parent.localMin + rect.anchorMax * parent.localSize;
    const Vec2 size = anchorHigh - anchorLow + rect.sizeDelta;
    const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * rect.pivot + rect.anchoredPosition;
    UiFrame f;
    // In a 1280x720 parent at scale 1, a centred 100x100 rect moved by (10, 0) has its pivot at
    // (650, 360) and localMin (-50, -50), so it covers (600, 310) to (700, 410).
    f.localMin = -rect.pivot * size;
    f.localSize = size;
    f.origin = parent.origin + parent.scale * pivotPoint;
    f.scale = parent.scale * localScale;
    return f;
}

}  // namespace steelshift
