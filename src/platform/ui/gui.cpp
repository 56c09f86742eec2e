/*
 * Turns touches and the pointer button into clicks for controls that exist only while they are
 * called. beginPass must run first: it follows held pointers from press to release in a fixed
 * table and lists the releases of this pass. button then tests its rect against both, so nothing
 * about a button itself is remembered between passes.
 */
#include "platform/ui/gui.hpp"

#include "platform/core/input.hpp"

namespace steelshift {

namespace {

constexpr int kPointerId = -1;

}  // namespace

bool Gui::button(const GuiRect& rect, std::string_view label) {
    GuiDrawItem& item = record(rect, GuiKind::Button, label);
    for (const Held& h : held_) {
        // Dragging off the rect shows the button as up, and dragging back shows it held again.
        if (h.live && rect.contains(h.press) && rect.contains(h.position)) item.pressed = true;
    }
    for (std::size_t i = 0; i < releaseCount_; ++i) {
        Release& r = releases_[i];
        // A used release is skipped, so where two buttons overlap the one called first gets the
        // click.
        if (r.used || !rect.contains(r.press) || !rect.contains(r.position)) continue;
        r.used = true;
        return true;
    }
    return false;
}

void Gui::label(const GuiRect& rect, std::string_view text) {
    record(rect, GuiKind::Label, text);
}

void Gui::box(const GuiRect& rect, std::string_view text) {
    record(rect, GuiKind::Box, text);
}

void Gui::beginPass(const Input& input, float screenHeight) {
    count_ = 0;
    releaseCount_ = 0;
    for (const Touch& t : input.touches()) {
        const Vec2 p = toGui(t.position, screenHeight);
        switch (t.phase) {
            case TouchPhase::Began:
                press(t.fingerId, p);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (Held* h = held(t.fingerId)) h->position = p;
                break;
            case TouchPhase::Ended:
                release(t.fingerId, p, false);
                break;
            case TouchPhase::Canceled:
                release(t.fingerId, p, true);
                break;
        }
    }
    const Vec2 p = toGui(input.pointerPosition(), screenHeight);
    // Press is handled before release, so a button that goes down and up within one frame still
    // clicks.
    if (input.pointerButtonDown(0)) press(kPointerId, p);
    if (Held* h = held(kPointerId)) h->position = p;
    if (input.pointerButtonUp(0)) release(kPointerId, p, false);
}

void Gui::reset() {
    held_ = {};
    releaseCount_ = 0;
}

Gui::Held* Gui::held(int id) {
    for (Held& h : held_) {
        if (h.live && h.id == id) return &h;
    }
    return nullptr;
}

void Gui::press(int id, Vec2 position) {
    // A live id that goes down again reuses its slot and starts over from the new position.
    Held* slot = held(id);
    for (std::size_t i = 0; !slot && i < held_.size(); ++i) {
        if (!held_[i].live) slot = &held_[i];
    }
    if (!slot) return;  // more fingers than a hand has: the extra ones press nothing
    *slot = {id, position, position, true};
}

void Gui::release(int id, Vec2 position, bool cancelled) {
    Held* h = held(id);
    if (!h) return;
    // The slot is freed even if cancelled or the list is full; only the click is lost.
    h->live = false;
    if (cancelled || releaseCount_ == releases_.size()) return;
    releases_[releaseCount_++] = {h->press, position, false};
}

// The reference lasts until the next record, whose emplace_back may move the items.
GuiDrawItem& Gui::record(const GuiRect& rect, GuiKind kind, std::string_view label) {
    if (count_ == items_.size()) items_.emplace_back();
    GuiDrawItem& item = items_[count_++];
    item.rect = rect;
    item.kind = kind;
    item.label.assign(label);
    item.pressed = false;
    return item;
}

}  // namespace steelshift
