/*
 * Drives the category and level selection screens, the level picture and the runner's course
 * buttons. A category button records its choice in both the store and a static, then loads the
 * level screen, whose awake() uses the static to pick the key to clamp. The clamped count decides
 * how many buttons each update unlocks. Choosing a level shows the loading panel and loads the
 * scene at once or after a delay, depending on a stored setting.
 */
#include "shell/selection.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "ads/ad_placements.hpp"
#include "platform/bridge/android_bridge.hpp"
#include "platform/files/files.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"
#include "platform/store/store_service.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/graphics.hpp"
#include "shell/healthbar.hpp"

namespace steelshift {

// Only ever opens buttons: lowering `count` later does not lock one again. A null entry is skipped
// but still uses up its position, so with a count of 3 and a null second entry, the first and
// third open.
void unlockButtons(const std::vector<Ref<GameObject>>& buttons, int count, bool byInteractable) {
    // A negative count becomes 0 before the conversion; otherwise it would wrap to a huge unsigned
    // number and open the whole list.
    const std::size_t open = count > 0 ? static_cast<std::size_t>(count) : 0;
    for (std::size_t i = 0; i < open && i < buttons.size(); ++i) {
        GameObject* button = buttons[i].get();
        if (!button) continue;
        if (auto* control = button->getComponent<Button>()) {
            if (byInteractable)
                control->setInteractable(true);
            else
                control->setEnabled(true);
        }
        // The overlay goes off even when the object has no Button; the child count is checked
        // first because a button may have no overlay.
        if (button->transform().childCount() > 0) button->transform().child(0).gameObject().setActive(false);
    }
}

// --- LoadLevelOnClick ------------------------------------------------------------

void LoadLevelOnClick::OnClick() {
    if (!levelName.empty()) scenes().load(levelName);
}

// --- MissionOneSelection ---------------------------------------------------------

void MissionOneSelection::start() {
    MissionOpen = 1;
    if (Text* coins = TotalCoinss.get()) coins->text = std::to_string(store().get(progress::kTotalCoins));
    MissionOpen = progress::clampOnEntry(store(), progress::kMissionOpenClamp);
}

// Unlocking is repeated on every update, so a change to MissionOpen shows without reopening the
// screen. The Back key plays its sound on any platform, but changes scene only on Android.
void MissionOneSelection::update() {
    unlockButtons(levelsContent, MissionOpen, true);
    if (!input().keyUp(Key::Escape)) return;
    playButtonSound(*this, buttonSound);
    if (runsAsAndroid(*this)) scenes().load(1);
}

void MissionOneSelection::OnBtnBack() {
    playButtonSound(*this, buttonSound);
    scenes().load(scenes().activeIndex() - 1);
}

void MissionOneSelection::OnBtnLevel1() {
    setActiveIfThere(Circlebar, true);
    setActiveIfThere(loading1, true);
    // The dial is looked up by tag and its Healthbar switched on here; a scene without either
    // still goes on to delay1().
    if (GameObject* dial = world().findWithTag("Healthbar")) {
        if (auto* bar = dial->getComponent<Healthbar>()) bar->setEnabled(true);
    }
    startSequence("delay1", delay1());
}

Sequence MissionOneSelection::delay1() {
    co_await seconds(1);
    store().set(progress::kSelectedPlayer, 0);
    // The sound comes with the scene change, once the dial has gone round.
    playButtonSound(*this, buttonSound);
    // The static has to be set before the scene loads, because LevelSelection::awake() reads it
    // rather than the stored value.
    SelectedPlayer = 0;
    setActiveIfThere(Circlebar, false);
    setActiveIfThere(loading1, false);
    if (Image* image = circleimg.get()) image->setFillAmount(0);
    scenes().load("LevelSelection");
}

void MissionOneSelection::OnBtnLevel2() {
    // Category 2 plays no sound and shares category 0's levels.
    OnLoading();
    store().set(progress::kSelectedPlayer, 0);
    SelectedPlayer = 0;
    scenes().load("LevelSelection");
}

void MissionOneSelection::OnBtnLevel3() {
    openCategory(2);
}

void MissionOneSelection::OnBtnLevel4() {
    openCategory(3);
}

// Takes the zero-based category, which also indexes kCategoryLevelClamps: button 3 passes 2 and so
// leads to the kMissio3_levelOpen count.
void MissionOneSelection::openCategory(int category) {
    playButtonSound(*this, buttonSound);
    OnLoading();
    store().set(progress::kSelectedPlayer, category);
    SelectedPlayer = category;
    scenes().load("LevelSelection");
}

void MissionOneSelection::OnLoading() {
    setActiveIfThere(loading, true);
}

// --- LevelSelection --------------------------------------------------------------

void LevelSelection::awake() {
    const int category = MissionOneSelection::SelectedPlayer;
    // The static is checked before it is used as an array index. On an unknown category levelOpen
    // keeps its initial 0, so update() unlocks no buttons.
    if (category < 0 || category >= static_cast<int>(progress::kCategoryLevelClamps.size())) {
        log().debug("LevelSelection: no level key for category ", category);
        return;
    }
    levelOpen =
        progress::clampOnEntry(store(), progress::kCategoryLevelClamps[static_cast<std::size_t>(category)]);
}

void LevelSelection::start() {
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnSelectionId);
    if (!runsAsAndroid(*this)) return;
    // The plug-in shows its own exit dialog; we only hand it over, and read nothing back.
    auto* bridge = engine().findService<AndroidBridge>();
    if (!bridge) {
        log().debug("LevelSelection: no Android bridge; no exit dialog");
        return;
    }
    bridge->call(bridge->exitDialogClass(), "instance");
    bridge->call(bridge->exitDialogClass(), "CreateExitDialog");
}

void LevelSelection::update() {
    unlockButtons(levelsContent, levelOpen, false);
    if (!input().keyUp(Key::Escape)) return;
    playButtonSound(*this, buttonSound);
    if (runsAsAndroid(*this)) scenes().load(scenes().activeIndex() - 1);
}

void LevelSelection::OnBtnBack() {
    playButtonSound(*this, buttonSound);
    scenes().load(scenes().activeIndex() - 1);
}

void LevelSelection::ChangeScene(const std::string& sceneName) {
    MoPubAds::showAd(engine(), MoPubAds::_interstitialOnGpEndId);
    playButtonSound(*this, buttonSound);
    OnLoading();
    // Stored in a static because the delayed path reads it ten seconds later, in dealay10snds().
    levelLoaded = sceneName;
    // Exactly 1 selects the delayed path; any other value loads the level immediately. The return
    // keeps the immediate load below from running as well.
    if (store().get(progress::kEnableDelayForLevelSelectionLoadingPanel) == 1) {
        startSequence("dealay10snds", dealay10snds());
        // The big banner replaces the normal one during the wait; dealay10snds() reverses the swap
        // just before it loads the level.
        MoPubAds::hideBanner(engine());
        MoPubAds::showBigBanner(engine());
        return;
    }
    MoPubAds::hideBanner2(engine());
    scenes().load(levelLoaded);
}

void LevelSelection::OnLoading() {
    setActiveIfThere(loading, true);
    setActiveIfThere(bg, false);
    setActiveIfThere(scroll, false);
    setActiveIfThere(btns, false);
}

Sequence LevelSelection::dealay10snds() {
    co_await seconds(10);
    MoPubAds::hideBanner2(engine());
    MoPubAds::hideBigBanner(engine());
    MoPubAds::showBanner(engine());
    scenes().load(levelLoaded);
}

// --- LevelDisplay ----------------------------------------------------------------

void LevelDisplay::start() {
    // The picture is named after the build index less one, so the scene at index 5 shows
    // levels/4.png.
    const std::string name = std::to_string(scenes().activeIndex() - 1);
    const std::filesystem::path file = resourcesFolder(paths()) / "levels" / (name + ".png");
    // A picture that is absent or does not decode is logged and leaves the SpriteRenderer as it
    // was; the level itself carries on.
    auto bytes = readWholeFile(file);
    if (!bytes) {
        log().debug("LevelDisplay: no sprite 'levels/", name, "' (", bytes.error(), ")");
        return;
    }
    std::string error;
    auto texture = Texture::decode(bytes.value(), "levels/" + name, &error);
    if (!texture) {
        log().debug("LevelDisplay: sprite 'levels/", name, "' does not decode: ", error);
        return;
    }
    auto sprite = SpriteAsset::whole(std::make_shared<const Texture>(std::move(*texture)));
    if (!sprite) return;
    // `spr` shares ownership of the sprite, so it lives at least as long as this behaviour holds
    // it.
    spr = std::make_shared<const SpriteAsset>(std::move(*sprite));
    if (auto* renderer = gameObject().getComponent<SpriteRenderer>()) renderer->setSprite(spr);
}

void LevelDisplay::Dell() {
    world().destroy(gameObject(), 1.0f);
}

// --- RunnerCourseLocks -----------------------------------------------------------

void RunnerCourseLocks::onEnable() {
    // Read, never clamped back into the store: the finish line counts on from what is stored, and a count
    // above the courses on offer is still the player's true number of finishes.
    const int finished = store().get(progress::kOpenedlevels);
    // The upper bound is applied first and the minimum of 1 last. With four buttons, 0 finishes
    // open 1 course, 3 open 3 and 6 open 4. An empty list still gives 1, which unlockButtons()
    // tolerates because it also stops at the list's end.
    coursesOpen = std::max(1, std::min(finished, static_cast<int>(courses.size())));
    unlockButtons(courses, coursesOpen, true);
}

// --- TempleLoadlevels ------------------------------------------------------------

void TempleLoadlevels::LoaddL1() {
    // Courses load by scene name, so unlike the Back buttons, which subtract from the active
    // index, they do not depend on build order.
    scenes().load("Dog Run1");
}
void TempleLoadlevels::LoaddL2() {
    scenes().load("Dog Run2");
}
void TempleLoadlevels::LoaddL3() {
    scenes().load("Dog Run3");
}
void TempleLoadlevels::LoaddL4() {
    scenes().load("Dog Run4");
}

}  // namespace steelshift
