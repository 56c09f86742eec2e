#include "platform/ui/ui.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace steelshift {

namespace {

bool activeControl(const UiComponent* c) {
    return c && c->enabled();
}

template <class T>
void takeFirst(T*& slot, UiComponent* c) {
    if (!slot) slot = static_cast<T*>(c);
}

}  // namespace

Ui::Ui(Engine& engine) : engine_(engine) {
    // Canvases that woke before the service was installed never told it; find them once.
    std::vector<Canvas*> found;
    for (GameObject* root : engine_.world().roots()) root->getComponentsInChildren<Canvas>(found, true);
    for (Canvas* c : found) canvasRefs_.emplace_back(*c);
}

Ui::~Ui() = default;

void Ui::setScreenSize(float width, float height) {
    if (!(width > 0.0f && height > 0.0f)) {
        engine_.log().warning("ui: screen size ", width, "x", height, " ignored; it must be positive");
        return;
    }
    screen_ = {width, height};
}

void Ui::addCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(canvas);
    if (std::find(canvasRefs_.begin(), canvasRefs_.end(), ref) == canvasRefs_.end())
        canvasRefs_.push_back(ref);
    dirty_ = true;
}

// --- the cached tree ---------------------------------------------------------------
//
// The tree is cached between frames as a flat, depth-first list of the active objects under each root canvas,
// with their UI components looked up once. Elements report being switched on or off, added or removed
// (markTreeChanged); a re-parented or re-ordered object is caught by comparing the live hierarchy with the
// list, which is cheap next to looking the components up again.

void Ui::refresh() {
    collectCanvases();
    if (!dirty_ && sameStructure()) return;
    rebuild();
}

void Ui::collectCanvases() {
    std::erase_if(canvasRefs_, [](const Ref<Canvas>& r) { return !r; });
    liveCanvases_.clear();
    for (const Ref<Canvas>& ref : canvasRefs_) {
        Canvas* c = ref.get();
        if (!c->isActiveAndEnabled()) continue;
        const Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().getComponentInParent<Canvas>()) continue;  // part of another tree
        liveCanvases_.push_back({c, c->componentId(), 0, 0});
    }
    // Few canvases: an insertion sort keeps equal sort orders in the order they woke, without a buffer.
    for (std::size_t i = 1; i < liveCanvases_.size(); ++i) {
        for (std::size_t j = i;
             j > 0 && liveCanvases_[j - 1].canvas->sortOrder > liveCanvases_[j].canvas->sortOrder; --j) {
            std::swap(liveCanvases_[j - 1], liveCanvases_[j]);
        }
    }
}

bool Ui::sameStructure() const {
    if (liveCanvases_.size() != canvases_.size()) return false;
    std::size_t next = 0;
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        if (!(liveCanvases_[i].id == canvases_[i].id)) return false;
        if (!sameSubtree(liveCanvases_[i].canvas->transform(), next)) return false;
    }
    return next == nodes_.size();
}

bool Ui::sameSubtree(const Transform& t, std::size_t& next) const {
    if (next >= nodes_.size() || !(nodes_[next].id == t.gameObject().id())) return false;
    ++next;
    for (const Transform* child : t.children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        if (!sameSubtree(*child, next)) return false;
    }
    return true;
}

void Ui::rebuild() {
    nodes_.clear();
    canvases_ = liveCanvases_;
    for (CanvasRange& range : canvases_) {
        range.begin = nodes_.size();
        addSubtree(range.canvas->gameObject(), -1);
        range.end = nodes_.size();
    }
    dirty_ = false;
}

void Ui::addSubtree(GameObject& object, int parent) {
    Node n;
    n.id = object.id();
    n.object = &object;
    n.parent = parent;
    for (const auto& owned : object.components()) {
        auto* c = dynamic_cast<UiComponent*>(owned.get());
        if (!c || c->destroying()) continue;
        // The first of each kind counts, as a second image on one object would never be drawn either.
        switch (c->kind()) {
            case UiKind::Rect:
                takeFirst(n.rect, c);
                break;
            case UiKind::Image:
                takeFirst(n.image, c);
                break;
            case UiKind::Text:
                takeFirst(n.text, c);
                break;
            case UiKind::Button:
                takeFirst(n.button, c);
                break;
            case UiKind::Scrollbar:
                takeFirst(n.scrollbar, c);
                break;
            case UiKind::EventTrigger:
                takeFirst(n.trigger, c);
                break;
            case UiKind::Canvas:
                break;
        }
    }
    const int self = static_cast<int>(nodes_.size());
    nodes_.push_back(n);
    for (Transform* child : object.transform().children()) {
        GameObject& o = child->gameObject();
        if (o.activeInHierarchy()) addSubtree(o, self);
    }
}

void Ui::layout() {
    for (const CanvasRange& range : canvases_) {
        const UiFrame root = canvasFrame(screen_, range.canvas->scaleFactorFor(screen_));
        for (std::size_t i = range.begin; i < range.end; ++i) {
            Node& n = nodes_[i];
            if (n.parent < 0) {
                n.frame = root;  // a root canvas covers the screen whatever its own rect says
                continue;
            }
            const UiFrame& parent = nodes_[static_cast<std::size_t>(n.parent)].frame;
            if (!n.rect) {
                n.frame = parent;
                continue;
            }
            const Vec3 s = n.object->transform().localScale();
            n.frame = childFrame(parent, *n.rect, {s.x, s.y});
        }
    }
}

// --- hit testing -------------------------------------------------------------------

bool Ui::isRaycastTarget(const Node& n) {
    if (n.image && n.image->enabled() && n.image->raycastTarget) return true;
    if (n.text && n.text->enabled() && n.text->raycastTarget) return true;
    // A control with nothing drawn still takes its rect, so content can make invisible touch areas.
    return !n.image && !n.text &&
           (activeControl(n.button) || activeControl(n.scrollbar) || activeControl(n.trigger));
}

int Ui::hitNode(Vec2 position) const {
    for (std::size_t c = canvases_.size(); c-- > 0;) {
        const CanvasRange& range = canvases_[c];
        for (std::size_t i = range.end; i-- > range.begin;) {
            const Node& n = nodes_[i];
            if (isRaycastTarget(n) && n.frame.screen().contains(position)) return static_cast<int>(i);
        }
    }
    return -1;
}

int Ui::controlOf(int node) const {
    for (int i = node; i >= 0; i = nodes_[static_cast<std::size_t>(i)].parent) {
        const Node& n = nodes_[static_cast<std::size_t>(i)];
        if (activeControl(n.button) || activeControl(n.scrollbar) || activeControl(n.trigger)) return i;
    }
    return -1;
}

int Ui::findNode(ObjectId id) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

std::optional<ScreenRect> Ui::screenRectOf(const GameObject& object) {
    refresh();
    const int i = findNode(object.id());
    if (i < 0) return std::nullopt;
    layout();
    return nodes_[static_cast<std::size_t>(i)].frame.screen();
}

GameObject* Ui::hitTest(Vec2 position) {
    refresh();
    layout();
    const int i = hitNode(position);
    return i < 0 ? nullptr : nodes_[static_cast<std::size_t>(i)].object;
}

std::size_t Ui::elementCount() {
    refresh();
    return nodes_.size();
}

const std::vector<UiDrawItem>& Ui::drawList() {
    refresh();
    layout();
    drawItems_.clear();
    for (const CanvasRange& range : canvases_) {
        const float scale = range.canvas->scaleFactorFor(screen_);
        for (std::size_t i = range.begin; i < range.end; ++i) {
            const Node& n = nodes_[i];
            UiDrawItem item;
            item.image = n.image && n.image->enabled() ? n.image : nullptr;
            item.text = n.text && n.text->enabled() ? n.text : nullptr;
            item.scrollbar = activeControl(n.scrollbar) ? n.scrollbar : nullptr;
            if (!item.image && !item.text && !item.scrollbar) continue;
            item.canvas = range.canvas;
            item.object = n.object;
            item.rect = n.frame.screen();
            item.scale = scale;
            if (item.scrollbar) {
                item.handle = item.scrollbar->handleRect(item.rect);
                item.tint = item.scrollbar->interactable() ? item.scrollbar->tints.normal
                                                           : item.scrollbar->tints.disabled;
            }
            if (activeControl(n.button)) item.tint = n.button->tint();
            drawItems_.push_back(item);
        }
    }
    return drawItems_;
}

// --- the event system --------------------------------------------------------------

void Ui::beforeUpdate() {
    if (covered_) {
        // Whatever was held when the cover came up is let go without a click, as when a system screen
        // takes over.
        for (Pointer& p : pointers_) {
            if (p.live) release(p, p.position, true);
        }
        return;
    }
    const Input& input = engine_.input();
    navigate(input);
    const bool pointerEdge = !pointerMirrorsTouch_ && (input.pointerButtonDown(0) || input.pointerButtonUp(0));
    if (input.touches().empty() && !pointerEdge && livePointers_ == 0) return;

    for (const Touch& t : input.touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                if (Pointer* p = findPointer(t.fingerId)) move(*p, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (Pointer* p = findPointer(t.fingerId))
                    release(*p, t.position, t.phase == TouchPhase::Canceled);
                break;
        }
    }

    if (pointerMirrorsTouch_) return;
    const Vec2 at = input.pointerPosition();
    if (input.pointerButtonDown(0)) press(kPointerId, at);
    if (Pointer* p = findPointer(kPointerId)) {
        if (input.pointerButton(0) && at != p->position) move(*p, at);
        // Up without held: pressed and released between two frames, which is still a click.
        if (input.pointerButtonUp(0)) release(*p, at, false);
    }
}

void Ui::beforeGui() {
    if (covered_) {
        static const Input kNoInput;  // nothing pressed, nothing released
        gui_.reset();
        gui_.beginPass(kNoInput, screen_.y);
        return;
    }
    gui_.beginPass(engine_.input(), screen_.y);
}

void Ui::beforeSceneLoad() {
    focused_ = {};
    focusVisible_ = false;
    for (Pointer& p : pointers_) p = {};
    livePointers_ = 0;
    gui_.reset();
    dirty_ = true;
}

Ui::Pointer* Ui::findPointer(int id) {
    for (Pointer& p : pointers_) {
        if (p.live && p.id == id) return &p;
    }
    return nullptr;
}

PointerEventData Ui::eventData(const Pointer& p, Vec2 position, Vec2 delta) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.pointerPress = p.target;
    d.dragging = p.dragging;
    return d;
}

void Ui::press(int id, Vec2 position) {
    // A finger that goes down again without having come up (a lost event) starts over.
    if (Pointer* old = findPointer(id)) release(*old, old->position, true);
    Pointer* slot = nullptr;
    for (Pointer& p : pointers_) {
        if (!p.live) {
            slot = &p;
            break;
        }
    }
    if (!slot) return;  // more fingers than a hand has: the extra ones press nothing

    refresh();
    layout();
    const int hit = hitNode(position);
    const int control = hit < 0 ? -1 : controlOf(hit);

    Pointer& p = *slot;
    p = {};
    p.id = id;
    p.live = true;
    p.pressPosition = position;
    p.position = position;
    ++livePointers_;
    if (control < 0) return;  // the press landed on nothing, or on a target with no control: swallowed

    // From here on only handles: the handlers called below may change the tree.
    const Node& n = nodes_[static_cast<std::size_t>(control)];
    const ScreenRect bar = n.frame.screen();
    p.target = Ref<GameObject>(n.object);
    if (activeControl(n.button)) p.button = Ref<Button>(n.button);
    if (activeControl(n.scrollbar)) p.scrollbar = Ref<Scrollbar>(n.scrollbar);
    if (activeControl(n.trigger)) p.trigger = Ref<EventTrigger>(n.trigger);

    if (Button* b = p.button.get(); b && b->interactable()) {
        ++b->pressCount_;
        p.holdsButton = true;
    }
    if (Scrollbar* s = p.scrollbar.get(); s && s->interactable()) {
        // Grabbing the handle keeps the grip where it is; a press on the track brings the handle under it.
        const ScreenRect handle = s->handleRect(bar);
        p.grab = handle.contains(position) ? position - handle.centre() : Vec2(0.0f);
        p.dragsBar = true;
        s->setValue(s->valueAt(bar, position - p.grab));
    }
    if (EventTrigger* t = p.trigger.get(); t && t->isActiveAndEnabled()) {
        t->raise(EventTriggerType::PointerDown, eventData(p, position, Vec2(0.0f)));
    }
}

void Ui::move(Pointer& p, Vec2 position) {
    const Vec2 delta = position - p.position;
    if (delta == Vec2(0.0f)) return;
    p.position = position;
    p.dragging = true;
    if (p.dragsBar) dragBar(p, position);
    if (EventTrigger* t = p.trigger.get(); t && t->isActiveAndEnabled()) {
        t->raise(EventTriggerType::Drag, eventData(p, position, delta));
    }
}

void Ui::dragBar(Pointer& p, Vec2 position) {
    Scrollbar* s = p.scrollbar.get();
    if (!s || !s->isActiveAndEnabled() || !s->interactable()) return;
    const std::optional<ScreenRect> bar = screenRectOf(s->gameObject());
    if (!bar) return;
    s->setValue(s->valueAt(*bar, position - p.grab));
}

void Ui::release(Pointer& p, Vec2 position, bool cancelled) {
    const Vec2 delta = position - p.position;
    p.position = position;
    // Which control is under the pointer is decided before the up handlers run, so a handler that hides its
    // own button does not take the click away.
    bool overTarget = false;
    const GameObject* target = p.target.get();
    if (!cancelled && target) {
        const ObjectId targetId = target->id();
        refresh();
        layout();
        const int hit = hitNode(position);
        const int control = hit < 0 ? -1 : controlOf(hit);
        overTarget = control >= 0 && nodes_[static_cast<std::size_t>(control)].id == targetId;
    }
    // Freed before any handler runs, so the pointer table is consistent whatever they do.
    Pointer done = p;
    p = {};
    --livePointers_;

    if (done.holdsButton) {
        if (Button* b = done.button.get(); b && b->pressCount_ > 0) --b->pressCount_;
    }
    const PointerEventData data = eventData(done, position, delta);
    if (EventTrigger* t = done.trigger.get(); t && t->isActiveAndEnabled())
        t->raise(EventTriggerType::PointerUp, data);
    if (!overTarget) return;

    if (Button* b = done.button.get(); b && b->isActiveAndEnabled() && b->interactable()) clickButton(*b);
    if (EventTrigger* t = done.trigger.get(); t && t->isActiveAndEnabled()) {
        t->raise(EventTriggerType::PointerClick, data);
    }
}

void Ui::clickButton(Button& b) {
    Trace& trace = engine_.trace();
    if (trace.enabled()) trace.emit("ui", {{"op", "click"}, {"object", b.gameObject().name()}});
    b.onClick.invoke();
}

// --- keyboard focus ------------------------------------------------------------------

bool Ui::focusable(const Node& n) const {
    if (!n.button || !n.button->isActiveAndEnabled() || !n.button->interactable()) return false;
    for (const CanvasRange& range : canvases_) {
        const auto index = static_cast<std::size_t>(&n - nodes_.data());
        if (index >= range.begin && index < range.end) return range.canvas->keyboardNavigation;
    }
    return false;
}

std::optional<ScreenRect> Ui::focusRect() {
    Button* b = focused_.get();
    if (!b) return std::nullopt;
    return screenRectOf(b->gameObject());
}

void Ui::navigate(const Input& input) {
    if (input.pointerButtonDown(0) || std::any_of(input.touches().begin(), input.touches().end(), [](const Touch& t) {
            return t.phase == TouchPhase::Began;
        }))
        focusVisible_ = false;
    const bool shift = input.key(Key::LeftShift) || input.key(Key::RightShift);
    if (input.keyDown(Key::Tab)) moveFocus(shift ? FocusMove::Previous : FocusMove::Next);
    if (input.keyDown(Key::Up)) moveFocus(FocusMove::Up);
    if (input.keyDown(Key::Down)) moveFocus(FocusMove::Down);
    if (input.keyDown(Key::Left)) moveFocus(FocusMove::Left);
    if (input.keyDown(Key::Right)) moveFocus(FocusMove::Right);
    if (focusVisible_ && (input.keyDown(Key::Return) || input.keyDown(Key::Space))) pressFocused();
}

void Ui::moveFocus(FocusMove move) {
    refresh();
    layout();
    focusOrder_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (focusable(nodes_[i])) focusOrder_.push_back(static_cast<int>(i));
    if (focusOrder_.empty()) {
        focused_ = {};
        return;
    }
    auto centreOf = [&](int i) { return nodes_[static_cast<std::size_t>(i)].frame.screen().centre(); };
    // Reading order: rows from the top (centres within a few pixels count as one row), then left to right.
    std::stable_sort(focusOrder_.begin(), focusOrder_.end(), [&](int a, int b) {
        const Vec2 ca = centreOf(a), cb = centreOf(b);
        if (std::abs(ca.y - cb.y) > 8.0f) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    const Button* current = focused_.get();
    const auto at = std::find_if(focusOrder_.begin(), focusOrder_.end(),
                                 [&](int i) { return nodes_[static_cast<std::size_t>(i)].button == current; });
    // A hidden focus shows again where it was; none starts at the first button.
    int chosen = at != focusOrder_.end() ? *at : focusOrder_.front();
    if (at != focusOrder_.end() && focusVisible_) {
        const auto n = static_cast<std::ptrdiff_t>(focusOrder_.size());
        const std::ptrdiff_t k = at - focusOrder_.begin();
        if (move == FocusMove::Next) {
            chosen = focusOrder_[static_cast<std::size_t>((k + 1) % n)];
        } else if (move == FocusMove::Previous) {
            chosen = focusOrder_[static_cast<std::size_t>((k + n - 1) % n)];
        } else {
            // The nearest button that way (within 45 degrees of it); sideways distance counts double, so a
            // row or column is kept.
            const Vec2 from = centreOf(*at);
            const Vec2 way = move == FocusMove::Up     ? Vec2{0, 1}
                             : move == FocusMove::Down ? Vec2{0, -1}
                             : move == FocusMove::Left ? Vec2{-1, 0}
                                                       : Vec2{1, 0};
            float best = std::numeric_limits<float>::max();
            chosen = *at;
            for (int i : focusOrder_) {
                const Vec2 d = centreOf(i) - from;
                const float along = d.x * way.x + d.y * way.y;
                if (along <= 1.0f) continue;
                const float across = std::abs(d.x * way.y - d.y * way.x);
                if (across > along) continue;
                const float cost = along + 2.0f * across;
                if (cost < best) {
                    best = cost;
                    chosen = i;
                }
            }
        }
    }
    focused_ = *nodes_[static_cast<std::size_t>(chosen)].button;
    focusVisible_ = true;
}

bool Ui::pressFocused() {
    Button* b = focused_.get();
    if (!b || !b->isActiveAndEnabled() || !b->interactable()) return false;
    clickButton(*b);
    return true;
}

}  // namespace steelshift
