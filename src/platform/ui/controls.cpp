/*
 * Holds the state and arithmetic of buttons, scrollbars and event triggers. The scrollbar's value
 * setters clamp and snap before storing, and handleRect and valueAt convert between that value and
 * a place on the bar. An event trigger puts off clearing its entries while handlers run.
 */
#include "platform/ui/controls.hpp"

#include <algorithm>
#include <cmath>

namespace steelshift {

namespace {

float clamp01(float v) {
    // std::clamp would return NaN unchanged, because every comparison with it is false.
    if (std::isnan(v)) return 0.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

bool horizontal(ScrollbarDirection d) {
    return d == ScrollbarDirection::LeftToRight || d == ScrollbarDirection::RightToLeft;
}

bool reversed(ScrollbarDirection d) {
    return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}

}  // namespace

// --- Button ------------------------------------------------------------------------

void Button::setInteractable(bool interactable) {
    interactable_ = interactable;
}

Colour Button::tint() const {
    if (!interactable_) return tints.disabled;
    return pressCount_ > 0 ? tints.pressed : tints.normal;
}

void Button::onDeactivated() {
    // A button switched off while held must not come back looking pressed.
    pressCount_ = 0;
    UiComponent::onDeactivated();
}

// --- Scrollbar ---------------------------------------------------------------------

float Scrollbar::snapped(float value) const {
    value = clamp01(value);
    if (numberOfSteps_ < 2) return value;
    // Five steps leave four gaps: 0.6 becomes 2.4, rounds to 2 and gives 0.5. Fewer than two steps
    // means a continuous value.
    const float steps = static_cast<float>(numberOfSteps_ - 1);
    return std::round(value * steps) / steps;
}

void Scrollbar::setValue(float value) {
    const float v = snapped(value);
    // Compared after snapping, so a drag within one step raises no event, and a handler that sets
    // the same value again does not recurse.
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Scrollbar::setValueWithoutNotify(float value) {
    value_ = snapped(value);
}

void Scrollbar::setSize(float size) {
    size_ = clamp01(size);
}

void Scrollbar::setNumberOfSteps(int steps) {
    numberOfSteps_ = std::max(steps, 0);
    // Moves the value onto the new steps without raising onValueChanged.
    value_ = snapped(value_);
}

ScreenRect Scrollbar::handleRect(const ScreenRect& bar) const {
    const int axis = horizontal(direction) ? 0 : 1;
    const float length = bar.size[axis];
    const float handle = length * size_;
    const float along = reversed(direction) ? 1.0f - value_ : value_;
    ScreenRect r = bar;
    r.size[axis] = handle;
    // On a bar 200 long starting at 0, with size 0.25 and value 0.5, the handle is 50 long and
    // starts at 75.
    r.min[axis] = bar.min[axis] + (length - handle) * along;
    return r;
}

float Scrollbar::valueAt(const ScreenRect& bar, Vec2 point) const {
    const int axis = horizontal(direction) ? 0 : 1;
    const float travel = bar.size[axis] * (1.0f - size_);
    if (!(travel > 0.0f)) return value_;  // a handle as long as the bar cannot move
    // Centres the handle on the point: on that same bar, point 100 gives a start of 75, and 75 /
    // 150 is 0.5. The result is not snapped here.
    const float handleStart = point[axis] - bar.size[axis] * size_ * 0.5f - bar.min[axis];
    const float along = clamp01(handleStart / travel);
    return reversed(direction) ? 1.0f - along : along;
}

// --- EventTrigger ------------------------------------------------------------------

UiEvent<const PointerEventData&>& EventTrigger::addEntry(EventTriggerType type) {
    entries_.push_back({type, {}});
    return entries_.back().callback;
}

void EventTrigger::clear() {
    // Clearing at once would destroy the callback that is still running, so raise does it
    // afterwards.
    if (raising_) {
        clearPending_ = true;
        return;
    }
    entries_.clear();
}

bool EventTrigger::has(EventTriggerType type) const {
    return std::any_of(entries_.begin(), entries_.end(), [type](const Entry& e) { return e.type == type; });
}

void EventTrigger::raise(EventTriggerType type, const PointerEventData& data) {
    // A handler may raise on its own trigger; only the outermost call clears what a handler asked to clear.
    const bool outermost = !raising_;
    raising_ = true;
    // The size is read again on each pass, so entries added by a handler are reached in the same
    // raise; a requested clear stops the loop.
    for (std::size_t i = 0; i < entries_.size() && !clearPending_; ++i) {
        if (entries_[i].type == type) entries_[i].callback.invoke(data);
    }
    if (!outermost) return;
    raising_ = false;
    if (clearPending_) {
        clearPending_ = false;
        entries_.clear();
    }
}

}  // namespace steelshift
