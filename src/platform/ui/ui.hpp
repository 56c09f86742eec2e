#pragma once
// The user-interface service: the screen size, the event system that turns
// touches and the pointer into presses, drags and clicks on canvas elements,
// the immediate-mode controls of the user-interface pass, and the walk of
// canvases in draw order for the front end.
//
//   engine.addService<Ui>(engine);   // once, at start-up
//
// Event system, in the beforeUpdate phase of each frame (so handlers run
// before the behaviours' update): a touch that begins, or the primary pointer
// button going down, is hit-tested against the active, enabled raycast
// targets, topmost first (canvases by sort order, higher on top; within a
// canvas later in depth-first order on top). The hit element passes the
// press up to the nearest control (button, scroll bar, event trigger) on it
// or its parents; a target with no control above it swallows the press, and
// so does a control that is not interactable. That pointer then drags the
// control it pressed wherever it moves; when it comes up over the same
// control, the control is clicked. Each finger (and the pointer) is tracked
// on its own.
//
// A frame in which no pointer is down and none goes down or up costs a few
// comparisons and never allocates.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/graphics.hpp"
#include "platform/ui/gui.hpp"

namespace steelshift {

/// One element to draw, as Ui::drawList gives it. The pointers are valid until the world next changes:
/// read the list in the draw phase after a frame, do not keep it.
struct UiDrawItem {
    const Canvas* canvas = nullptr;  ///< the canvas whose tree it belongs to
    const GameObject* object =
        nullptr;                   ///< the element's object (its transform's rotation may turn the drawing)
    ScreenRect rect;               ///< screen pixels
    const Image* image = nullptr;  ///< enabled image on the object, or null
    const Text* text = nullptr;    ///< enabled text on the object, or null
    const Scrollbar* scrollbar = nullptr;  ///< enabled scroll bar on the object, or null
    ScreenRect handle;                     ///< the scroll bar's handle
    Colour tint = kWhite;  ///< state tint of the object's control (pressed, disabled), else white
    float scale = 1.0f;    ///< pixels per canvas unit (font sizes are in canvas units)
};

/// A keyboard move of the focus between buttons.
enum class FocusMove : std::uint8_t { Next, Previous, Up, Down, Left, Right };

/// The user-interface service of one engine. Main thread only.
class Ui : public EngineSystem {
public:
    /// Pointer id of the primary pointer button (touches use their finger ids).
    static constexpr int kPointerId = -1;

    /// Installs into `engine`; finds the canvases already in its world.
    explicit Ui(Engine& engine);
    ~Ui() override;
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    /// The screen (window) size in pixels; default 1280×720. The front end sets it on start and on resize.
    void setScreenSize(float width, float height);
    Vec2 screenSize() const { return screen_; }
    /// The desktop front end feeds the mouse as touch 0 and as the pointer; with this on, the pointer button
    /// is not dispatched on its own, so one click presses a button once.
    void setPointerMirrorsTouch(bool mirrors) { pointerMirrorsTouch_ = mirrors; }
    /// Covers the canvases with something drawn above them (a full-screen ad): while covered, presses reach
    /// neither canvas elements nor immediate-mode buttons, and pointers already down are cancelled.
    void setCovered(bool covered) { covered_ = covered; }
    bool covered() const { return covered_; }

    // --- keyboard focus ------------------------------------------------------------
    // Arrows move the focus to the nearest button that way, Tab and Shift+Tab through the buttons in reading
    // order (rows top to bottom, each left to right); Return and Space click the focused button. Only
    // interactable buttons of canvases with keyboardNavigation take the focus (a level's controls opt
    // out, since the arrows drive there). The focus shows from the first navigation key until a pointer
    // goes down; it is dropped when its button goes away or a scene loads.

    /// The focused button, or null.
    Button* focused() const { return focused_.get(); }
    /// True while the focus is shown (the player is using the keys).
    bool focusVisible() const { return focusVisible_ && focused_; }
    /// Where the focused button sits now, or nullopt.
    std::optional<ScreenRect> focusRect();
    /// Moves the focus as the keys would (the first move focuses the first button in reading order).
    void moveFocus(FocusMove move);
    /// Clicks the focused button as Return would; false when nothing is focused.
    bool pressFocused();

    /// The immediate-mode controls; call them from onGui.
    Gui& gui() { return gui_; }

    /// Where `object` sits on the screen now, or nullopt when it is not in an active canvas tree.
    std::optional<ScreenRect> screenRectOf(const GameObject& object);
    /// The topmost active raycast target under the screen point, or null.
    GameObject* hitTest(Vec2 position);
    /// Elements to draw, canvas by canvas in draw order, each canvas's elements back to front.
    const std::vector<UiDrawItem>& drawList();
    /// Objects in active canvas trees (for tests and the benchmark).
    std::size_t elementCount();

    // --- the frame -------------------------------------------------------------
    /// Dispatches this frame's touches and pointer to the canvas elements.
    void beforeUpdate() override;
    /// Starts the immediate-mode pass.
    void beforeGui() override;
    /// Forgets every pointer: presses do not carry over into the next scene.
    void beforeSceneLoad() override;

    // --- called by the elements ---------------------------------------------------
    /// Something in a canvas tree was switched on or off, added or removed.
    void markTreeChanged() { dirty_ = true; }
    /// A canvas became active.
    void addCanvas(Canvas& canvas);

private:
    static constexpr std::size_t kMaxPointers = 11;  // ten fingers and the pointer

    struct Node {
        ObjectId id;
        GameObject* object = nullptr;
        int parent = -1;  // index into nodes_, -1 for a canvas root
        UiRect* rect = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        Button* button = nullptr;
        Scrollbar* scrollbar = nullptr;
        EventTrigger* trigger = nullptr;
        UiFrame frame;
    };
    struct CanvasRange {
        Canvas* canvas = nullptr;
        ComponentId id;
        std::size_t begin = 0;  // its nodes, [begin, end) in nodes_
        std::size_t end = 0;
    };
    // Pointers are held by handle: the handlers called in between may destroy or switch off anything.
    struct Pointer {
        int id = 0;
        bool live = false;
        bool dragging = false;
        bool holdsButton = false;  // counted in the button's press count
        bool dragsBar = false;
        Ref<GameObject> target;
        Ref<Button> button;
        Ref<Scrollbar> scrollbar;
        Ref<EventTrigger> trigger;
        Vec2 pressPosition{0.0f};
        Vec2 position{0.0f};
        Vec2 grab{0.0f};  // pointer minus handle centre when a scroll bar drag began
    };

    void refresh();
    void collectCanvases();
    bool sameStructure() const;
    bool sameSubtree(const Transform& t, std::size_t& next) const;
    void rebuild();
    void addSubtree(GameObject& object, int parent);
    void layout();
    int hitNode(Vec2 position) const;
    int controlOf(int node) const;
    int findNode(ObjectId id) const;
    static bool isRaycastTarget(const Node& n);

    Pointer* findPointer(int id);
    void press(int id, Vec2 position);
    void move(Pointer& p, Vec2 position);
    void release(Pointer& p, Vec2 position, bool cancelled);
    PointerEventData eventData(const Pointer& p, Vec2 position, Vec2 delta) const;
    void dragBar(Pointer& p, Vec2 position);
    void navigate(const Input& input);
    bool focusable(const Node& n) const;
    void clickButton(Button& button);

    Engine& engine_;
    Vec2 screen_{1280.0f, 720.0f};
    bool pointerMirrorsTouch_ = false;  // see setPointerMirrorsTouch
    bool covered_ = false;
    Gui gui_;

    std::vector<Ref<Canvas>> canvasRefs_;    // every canvas that became active, pruned when gone
    std::vector<CanvasRange> liveCanvases_;  // roots this frame, in draw order (scratch)
    std::vector<CanvasRange> canvases_;      // roots of the cached tree
    std::vector<Node> nodes_;                // the cached tree, canvas by canvas, depth first
    bool dirty_ = true;

    Ref<Button> focused_;
    bool focusVisible_ = false;
    std::vector<int> focusOrder_;  // scratch: focusable nodes

    std::array<Pointer, kMaxPointers> pointers_{};
    int livePointers_ = 0;
    std::vector<UiDrawItem> drawItems_;
};

}  // namespace steelshift
