/*
 * Steps through pickable models by switching scene objects on and off, and writes the shown
 * model's number to the progress store, where mission scenes read it back. HorseSelection stores
 * its list index as it shows a model, and PlayerManager turns that number into a body material;
 * SelectCar stores its static counter, and Car_Selection shows the matching one of four models.
 * Unlocking works on one row of references per model, shared by SelectCar's start and buy. Both
 * pickers put the stored choice back to 0 when they start, so a choice holds only until its picker
 * opens again.
 */
#include "shell/pickers.hpp"

#include <string>

#include "ads/ad_placements.hpp"
#include "platform/net/net.hpp"
#include "platform/render/renderer.hpp"
#include "platform/store/store_service.hpp"
#include "platform/ui/graphics.hpp"
#include "shell/progress_rules.hpp"
#include "shell/selection.hpp"

namespace steelshift {

// --- HorseSelection ----------------------------------------------------------------

void HorseSelection::start() {
    // ShowID(0) stores 0 as well, but returns early on an empty GOList; this write covers that
    // case.
    store().set(progress::kSelectedHorse, 0);
    time().setScale(1);
    // ShowID hides only the model at _currentID, so any other model left active in the scene has
    // to be hidden here first.
    for (const auto& model : GOList) setActiveIfThere(model, false);
    ShowID(0);
}

void HorseSelection::update() {
    log().debug(store().get(progress::kSelectedHorse), " Selected");
    if (input().keyDown(Key::Right)) {
        ShowNext();
        playButtonSound(*this, buttonSound);
    }
    if (input().keyDown(Key::Left)) {
        playButtonSound(*this, buttonSound);
        ShowPrevious();
    }
}

void HorseSelection::ShowID(int id) {
    const int count = static_cast<int>(GOList.size());
    if (count == 0) {
        log().debug("HorseSelection: GOList is empty");
        return;
    }
    // Wraps a single step past either end: with three models, next from 2 asks for 3 and gets 0,
    // previous from 0 asks for -1 and gets 2. An id above the count is not wrapped, so callers
    // move one step at a time.
    if (id == count) id = 0;
    if (id < 0) id = count - 1;
    // The old model is hidden before the new one is shown, so asking for the current id again
    // still leaves it visible.
    if (_currentID >= 0 && _currentID < count)
        setActiveIfThere(GOList[static_cast<std::size_t>(_currentID)], false);
    _currentID = id;
    setActiveIfThere(GOList[static_cast<std::size_t>(id)], true);
    store().set(progress::kSelectedHorse, id);
}

void HorseSelection::ShowNext() {
    playButtonSound(*this, buttonSound);
    ShowID(_currentID + 1);
}

void HorseSelection::ShowPrevious() {
    playButtonSound(*this, buttonSound);
    ShowID(_currentID - 1);
}

void HorseSelection::ButtonBack() {
    playButtonSound(*this, buttonSound);
    scenes().load(scenes().activeIndex() - 1);
}

void HorseSelection::ButtonNexLevel() {
    // The static outlives this scene, so the pick is still readable after the load below.
    Car_Selected = _currentID;
    playButtonSound(*this, buttonSound);
    MoPubAds::showBanner(engine());
    scenes().load(scenes().activeIndex() + 1);
    MoPubAds::showBanner(engine());
}

// --- SelectCar ---------------------------------------------------------------------

// What tells models 2 .. 4 apart: their key, their static and their buttons.
struct SelectCar::Unlock {
    // The row holds references, so a const Unlock can still change the static counter and the
    // buttons behind it. Use a row only while its SelectCar exists.
    progress::IntKey key;
    int& bought;
    Ref<GameObject>& buyButton;
    Ref<GameObject>& selectButton;
};

// Row 0 is model 2, row 1 model 3 and row 2 model 4; the Buydog methods index by this order.
std::array<SelectCar::Unlock, 3> SelectCar::unlocks() {
    return {{{progress::kBuyDog2, buydog2, d2buy, d2slelect},
             {progress::kBuyDog3, buydog3, d3buy, d3slelect},
             {progress::kBuyDog4, buydog4, d4buy, d4slelect}}};
}

void SelectCar::start() {
    counter = 0;
    store().set(progress::kDogSelection, counter);
    setActiveIfThere(D1, true);
    setActiveIfThere(D2, false);
    setActiveIfThere(D3, false);
    setActiveIfThere(D4, false);
    setActiveIfThere(PlayButton, true);
    for (const Unlock& model : unlocks()) {
        // The static is the default here and must be 0. If it were still 1 after a purchase, a
        // stored 1 would equal the default and be overwritten with 0, losing the unlock. With 0, a
        // stored 1 is kept and the buy button gives way to the select button.
        progress::initialiseIfDefault(store(), model.key, model.bought, 0);
        if (store().GetInt(model.key, model.bought) > 0) {
            setActiveIfThere(model.buyButton, false);
            setActiveIfThere(model.selectButton, true);
        }
    }
    buydog2 = buydog3 = buydog4 = 0;
}

// Polled each frame because moveRight and moveLeft switch the other button groups but leave d1btns
// alone.
void SelectCar::update() {
    setActiveIfThere(d1btns, counter == 0);
}

// The counter is not clamped here; hiding rightButton on reaching 3 is what ends the row. From 0,
// one call gives 1: D2 and d2btns appear, PlayButton goes and LeftButton comes.
void SelectCar::moveRight() {
    ++counter;
    if (counter >= 1 && counter <= 3) {
        setActiveIfThere(D1, false);
        setActiveIfThere(D2, counter == 1);
        setActiveIfThere(D3, counter == 2);
        setActiveIfThere(D4, counter == 3);
        setActiveIfThere(selectbtn, false);
        setActiveIfThere(PlayButton, false);
        setActiveIfThere(d2btns, counter == 1);
        setActiveIfThere(d3btns, counter == 2);
        setActiveIfThere(d4btns, counter == 3);
        if (counter == 1) setActiveIfThere(LeftButton, true);
        if (counter == 3) setActiveIfThere(rightButton, false);
    }
    carSelect();
}

void SelectCar::moveLeft() {
    --counter;
    if (counter >= 0 && counter <= 2) {
        setActiveIfThere(D1, counter == 0);
        setActiveIfThere(D2, counter == 1);
        setActiveIfThere(D3, counter == 2);
        setActiveIfThere(D4, false);
        setActiveIfThere(selectbtn, false);
    }
    // PlayButton serves model 1 alone, the one without an unlock key.
    if (counter == 0) {
        setActiveIfThere(PlayButton, true);
        setActiveIfThere(LeftButton, false);
        setActiveIfThere(d2btns, false);
        setActiveIfThere(d3btns, false);
        setActiveIfThere(d4btns, false);
    } else if (counter == 1) {
        setActiveIfThere(d2btns, true);
    } else if (counter == 2) {
        setActiveIfThere(d3btns, true);
        // Coming down from 3, where moveRight hid this arrow.
        setActiveIfThere(rightButton, true);
    }
    carSelect();
}

// Both moves end here, so browsing alone already changes the model that Car_Selection will show.
void SelectCar::carSelect() {
    store().set(progress::kDogSelection, counter);
    setActiveIfThere(selectbtn, false);
}

void SelectCar::Buydog2() {
    buy(unlocks()[0]);
}
void SelectCar::Buydog3() {
    buy(unlocks()[1]);
}
void SelectCar::Buydog4() {
    buy(unlocks()[2]);
}

void SelectCar::buy(const Unlock& model) {
    // A missing network service counts as offline, and nothing is stored in that case.
    Net* network = engine().findService<Net>();
    if (!network || !network->reachable()) {
        setActiveIfThere(internetDia, true);
        return;
    }
    // The model unlocks as soon as the video is asked for, watched to the end or not.
    if (AdNetwork* ads = engine().findService<AdNetwork>())
        ads->showRewardedVideo(MoPubAds::_VideoOnRewardId);
    MoPubAds::loadRewardedVideo(engine(), MoPubAds::_VideoOnRewardId);
    // The static rests at 0 between purchases, so this stores 1.
    model.bought += 1;
    store().SetInt(model.key, model.bought);
    // No coins are charged; the label on the main camera's MissionOneSelection is only rewritten
    // from the store, and is skipped if the camera, the component or the label is absent.
    if (GameObject* camera = world().findWithTag("MainCamera")) {
        auto* screen = camera->getComponent<MissionOneSelection>();
        if (Text* coins = screen ? screen->TotalCoinss.get() : nullptr)
            coins->text = std::to_string(store().get(progress::kTotalCoins));
    }
    setActiveIfThere(model.selectButton, true);
    setActiveIfThere(model.buyButton, false);
    // Back to 0 so that the next start can use it as the default without erasing the stored 1.
    model.bought = 0;
}

void SelectCar::InternetDiaHide() {
    setActiveIfThere(internetDia, false);
}

void SelectCar::loadNextScene() {
    scenes().load(scenes().activeIndex() + 1);
}

// --- Car_Selection -----------------------------------------------------------------

void Car_Selection::start() {
    const int picked = store().GetInt(progress::kDogSelection, SelectCar::counter);
    // Any other number leaves the four models as the scene set them.
    if (picked < 0 || picked > 3) return;
    const std::array<Ref<GameObject>*, 4> models{&D1, &D2, &D3, &D4};
    for (int i = 0; i < 4; ++i) setActiveIfThere(*models[static_cast<std::size_t>(i)], i == picked);
}

// --- PlayerManager -----------------------------------------------------------------

namespace {

// Follows child indices down from root: {0, 1, 0} is the first child's second child's first child.
// A step beyond the existing children gives null, so a differently built model is skipped instead
// of indexed out of range.
Renderer* rendererAt(Transform& root, std::initializer_list<std::size_t> path) {
    Transform* t = &root;
    for (std::size_t i : path) {
        if (i >= t->childCount()) return nullptr;
        t = &t->child(i);
    }
    return t->gameObject().getComponent<Renderer>();
}

}  // namespace

void PlayerManager::start() {
    const int picked = store().get(progress::kSelectedHorse);
    if (picked < 0 || picked > 2) return;
    GameObject* body = player.get();
    if (!body || static_cast<std::size_t>(picked) >= bodyMaterials.size()) {
        log().debug("PlayerManager: no player or no body material ", picked);
        return;
    }
    Transform& root = body->transform();
    Renderer* source = rendererAt(root, {0, 5});
    if (!source) {
        log().debug("PlayerManager: the player has no body renderer");
        return;
    }
    // This part's array becomes the template for every part below: slot 0 takes the picked
    // material and the later slots keep this part's materials.
    mat = source->sharedMaterials();
    // A renderer without materials gives an empty array; slot 0 must exist before it is assigned.
    if (mat.empty()) mat.resize(1);
    mat[0] = bodyMaterials[static_cast<std::size_t>(picked)];
    // The body is split over these parts; each one shares the same material array.
    for (Renderer* part :
         {rendererAt(root, {0, 5}), rendererAt(root, {0, 6}), rendererAt(root, {0, 1, 0}),
          rendererAt(root, {0, 2, 0}), rendererAt(root, {0, 3, 0}), rendererAt(root, {0, 4, 0})})
        if (part) part->setSharedMaterials(mat);
}

}  // namespace steelshift
