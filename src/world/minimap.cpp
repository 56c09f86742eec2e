/*
 * Keeps a shared list of markers and redraws them over a map panel each frame. MakeMapobject adds
 * its object to the list through the static register call and removes it again; MiniMapController
 * walks the list, hides what is far from the player and places the rest by projecting their
 * positions through the map camera. MinimapViewport fits that camera's picture to the same panel
 * rectangle, which is what makes markers and picture line up. BillBoard stands apart and only
 * copies the main camera's rotation.
 */
#include "world/minimap.hpp"

#include <algorithm>
#include <string>

#include "platform/render/camera.hpp"
#include "platform/ui/graphics.hpp"

namespace steelshift {

namespace {

constexpr Vec2 kDefaultMarkerSize{24.0f, 24.0f};

// Pixels per unit of the panel's own layout (its canvas's scale).
float pixelsPerUnit(const UiRect& panel) {
    // A missing canvas or a scale of zero or less counts as 1, so callers can divide by the
    // result.
    const Canvas* canvas = panel.gameObject().getComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return scale > 0.0f ? scale : 1.0f;
}

}  // namespace

// DrawMapIcons picks corners by index, so the order is fixed. A rectangle from (10, 20) to (210,
// 120) gives (10, 20), (10, 120), (210, 120), (210, 20).
std::array<Vec2, 4> panelCorners(const UiRect& panel) {
    const ScreenRect r = panel.screenRect();
    return {r.min, Vec2(r.min.x, r.max().y), r.max(), Vec2(r.max().x, r.min.y)};
}

// --- MiniMapController
// ---------------------------------------------------------------------------------------

void MiniMapController::RegisterMapObject(GameObject& owner, const Image& image) {
    // No check for an existing record is made here; MakeMapobject's icon_count keeps an object
    // from being added twice. The copy gets its parent later, when DrawMapIcons first places it.
    World& w = owner.world();
    GameObject& copy = w.create("MapIcon_" + owner.name());
    const UiRect* shape = image.gameObject().getComponent<UiRect>();
    RectLayout layout =
        RectLayout::anchored({0.0f, 0.0f}, {0.0f, 0.0f}, shape ? shape->sizeDelta : kDefaultMarkerSize);
    copy.addComponent<UiRect>(layout);
    Image& icon = copy.addComponent<Image>(image.colour);
    icon.sprite = image.sprite;
    icon.type = image.type;
    icon.raycastTarget = false;  // the map never takes taps from the controls around it
    MapObject record;
    record.setOwner(owner);
    record.setIcon(icon);
    mapObjects.push_back(record);
}

void MiniMapController::RemoveMapObject(GameObject& owner) {
    std::erase_if(mapObjects, [&owner](const MapObject& record) {
        if (record.getOwner().get() != &owner) return false;
        // The picture may already be gone, for example with its panel; the record is dropped
        // either way.
        if (Image* icon = record.getIcon().get()) owner.world().destroy(icon->gameObject());
        return true;
    });
}

void MiniMapController::DrawMapIcons() {
    log().debug("object count:", mapObjects.size());
    UiRect* panel = gameObject().getComponent<UiRect>();
    Transform* player = playerpos.get();
    if (!panel || !player) return;
    const std::array<Vec2, 4> corners = panelCorners(*panel);
    const Vec2& bottomLeft = corners[0];
    const Vec2& topLeft = corners[1];
    const Vec2& topRight = corners[2];
    const float unit = pixelsPerUnit(*panel);
    const float width = (topRight.x - bottomLeft.x) / unit;
    const float height = (topLeft.y - bottomLeft.y) / unit;
    const Vec3 q = player->position();
    for (const MapObject& record : mapObjects) {
        Image* icon = record.getIcon().get();
        GameObject* owner = record.getOwner().get();
        // A record that lost its picture or its object is passed over but stays in the list until
        // RemoveMapObject takes it out.
        if (!icon || !owner) continue;
        const Vec3 p = owner->transform().position();
        // The map of these levels lies in x and y: the distance ignores z.
        if (glm::length(Vec2(p.x, p.y) - Vec2(q.x, q.y)) > kCullDistance) {
            icon->setEnabled(false);
            continue;
        }
        icon->setEnabled(true);
        // Without a map camera the marker is still switched on or off by distance but keeps its
        // last place.
        if (!mapcamera) continue;
        const Vec3 viewport = mapcamera->worldToViewportPoint(p);
        Transform& marker = icon->transform();
        if (marker.parent() != &panel->transform()) marker.setParent(&panel->transform(), true);
        // The viewport runs from 0 to 1 across the view. On a panel from x = 20 to 220 at one
        // pixel per unit, 0.25 gives 70, while 1.3 gives 280 and is held at the edge, 220.
        const float x = std::clamp(viewport.x * width + bottomLeft.x, bottomLeft.x, topRight.x);
        const float y = std::clamp(viewport.y * height + bottomLeft.y, bottomLeft.y, topLeft.y);
        if (UiRect* rect = icon->gameObject().getComponent<UiRect>()) {
            // Both anchors sit on the panel's bottom-left corner, so the anchored position is the
            // offset from that corner in canvas units.
            rect->anchorMin = rect->anchorMax = Vec2(0.0f);
            rect->anchoredPosition = (Vec2(x, y) - bottomLeft) / unit;
        }
        marker.setPosition({x, y, 0.0f});
    }
}

// --- MakeMapobject
// ---------------------------------------------------------------------------------------------

void MakeMapobject::update() {
    // The count is the guard against registering twice. It stays 0 while the image is missing, so
    // the attempt is repeated each frame.
    if (icon_count != 0) return;
    const Image* picture = image.get();
    if (!picture) {
        log().debug("MakeMapobject on '", gameObject().name(), "' has no marker image");
        return;
    }
    MiniMapController::RegisterMapObject(gameObject(), *picture);
    icon_count += 1;
    log().debug("Icons=", icon_count);
}

void MakeMapobject::removeFromMap() {
    log().debug("destroy map object");
    MiniMapController::RemoveMapObject(gameObject());
    icon_count = 0;
}

// --- BillBoard, MinimapViewport
// ----------------------------------------------------------------------------------

void BillBoard::update() {
    // The camera is looked up anew each frame, so a change of main camera is followed.
    if (GameObject* camera = world().findWithTag("MainCamera"))
        transform().setRotation(camera->transform().rotation());
}

void MinimapViewport::lateUpdate() {
    Camera* camera = mapcamera.get();
    const UiRect* panel = gameObject().getComponent<UiRect>();
    if (!camera || !panel) return;
    const ScreenRect r = panel->screenRect();
    const Vec2 screen = camera->screenSize();
    // The camera takes fractions of the screen: a panel 200 pixels wide starting at x = 100 on a
    // 1000-pixel screen gives 0.1 and 0.2.
    camera->setViewportRect(
        {r.min.x / screen.x, r.min.y / screen.y, r.size.x / screen.x, r.size.y / screen.y});
}

}  // namespace steelshift
