#pragma once
// The minimap's marker layer. A map camera looks down on the level and draws into the map panel (a UI rect
// in a corner); on top of it the panel shows one marker picture per registered enemy or goal. Gameplay
// reveals an enemy by enabling the MakeMapobject of its marker object and takes it off again with the
// marker's removal step or by destroying the marker object. Switching the marker object off leaves the
// marker on the map, following the (inactive) object.
//
// The list of markers is process-wide and outlives scene loads; a scene's records leave it as the scene's
// marker objects are destroyed with it.
//
// Screen-space canvases have no world space of their own: the panel's "world" corners and a marker's
// "world" position are screen pixels here, and the panel's width and height are in its own canvas units
// (the two agree on a canvas of one pixel per unit, which is what the map canvas uses).

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"

namespace steelshift {

class Camera;
class Image;

/// One registered marker: the picture shown on the panel (a copy owned by the panel) and the object it
/// follows. Plain data, not a component.
class MapObject {
public:
    Ref<Image> getIcon() const { return icon_; }
    void setIcon(Ref<Image> icon) { icon_ = icon; }
    Ref<GameObject> getOwner() const { return owner_; }
    void setOwner(Ref<GameObject> owner) { owner_ = owner; }

private:
    Ref<Image> icon_;
    Ref<GameObject> owner_;
};

/// The map panel (on a UI rect): places every registered marker over the map camera's view each frame.
class MiniMapController : public Behaviour {
public:
    /// Markers farther than this from the player (in world x and y) are hidden.
    static constexpr float kCullDistance = 3000.0f;

    Ref<Transform> playerpos;
    Ref<Camera> mapcamera;
    float xpos = 0.0f;  // not used by the marker layer
    float ypos = 0.0f;  // not used by the marker layer
    /// Every registered marker, in registration order; process-wide, never replaced.
    static inline std::vector<MapObject> mapObjects;

    /// Copies `image` as a new, unparented UI object and appends a record for `owner` with that copy.
    static void RegisterMapObject(GameObject& owner, const Image& image);
    /// Removes every record of `owner` and destroys their copies; the others keep their order.
    static void RemoveMapObject(GameObject& owner);

    void start() override { Registermap(); }
    void update() override { DrawMapIcons(); }
    /// Puts every marker on the panel at its object's place in the map camera's view, clamped to the panel.
    void DrawMapIcons();
    /// Does nothing.
    void Registermap() {}

private:
    std::vector<Ref<GameObject>> scratch_;
};

/// On a marker object: registers the object with the minimap in its first enabled frame.
class MakeMapobject : public Behaviour {
public:
    /// The marker picture (a template image, usually on an inactive object).
    Ref<Image> image;
    /// 0 while not registered; 1 once registered.
    int icon_count = 0;

    void update() override;
    /// The removal step: takes the marker off the map at once (also run when the object is destroyed).
    /// Left enabled on an active object, it registers again in the next frame.
    void removeFromMap();
    void onDestroy() override { removeFromMap(); }
};

/// Turns its object to the main camera's rotation every frame, so a picture in the world faces the view.
class BillBoard : public Behaviour {
public:
    void update() override;
};

/// Behaviours of the map scenes without fields or actions.
class Minimap : public Behaviour {};
class EnemyMapicons : public Behaviour {};

/// Keeps the map camera's viewport rectangle on the map panel's place on the screen (any window size), so
/// the markers placed over the panel stand over the camera's picture. On the panel, after its controller.
class MinimapViewport : public Behaviour {
public:
    Ref<Camera> mapcamera;
    void lateUpdate() override;
};

/// The panel's corners on the screen in pixels: bottom-left, top-left, top-right, bottom-right.
std::array<Vec2, 4> panelCorners(const UiRect& panel);

}  // namespace steelshift
