#pragma once
// The selection screens: the category screen (MissionOneSelection), the level
// screen of the four main categories (LevelSelection), the six level screens of
// the other mission families (one template driven by a table), and the small
// behaviours that load or show a level. The pickers live in pickers.hpp.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"
#include "shell/helpers.hpp"
#include "shell/progress_rules.hpp"

namespace steelshift {

class Image;
class Text;
class SpriteAsset;

/// Makes the first `count` buttons of `buttons` clickable and switches their lock overlays (first child)
/// off; `byInteractable` sets the Button interactable, otherwise the Button component is enabled.
void unlockButtons(const std::vector<Ref<GameObject>>& buttons, int count, bool byInteractable);

/// A generic button behaviour: loads the scene named `levelName`.
class LoadLevelOnClick : public Behaviour {
public:
    std::string levelName;
    /// Loads `levelName` when it is not empty.
    void OnClick();
};

/// One row of the table of level screens: its key, its scenes and where Back goes.
struct LevelScreenTable {
    progress::UnlockClamp clamp;
    std::array<std::string_view, 4> levels;  ///< scenes of buttons 1 .. 4
    int backButtonIndex;                     ///< build index OnBtnBack loads
    int backKeyIndex;                        ///< build index the Back key loads (Android only)
    bool byInteractable;                     ///< unlock by interactable, else by enabling the Button
    std::string_view logPrefix;              ///< start line, followed by the stored value of `logKey`
    progress::IntKey logKey;
};

// clang-format off
/// CarSceneSelection.
inline constexpr LevelScreenTable kCarSceneTable{progress::kCarprefClamp, {"Car1", "Car2", "Car3", "level4"},
                                                 1, 1, false, "Open Carpref Level: ", progress::kCarpref};
/// MissionFifthSelection.
inline constexpr LevelScreenTable kMissionFifthTable{progress::kEnemy1Clamp,
    {"Enemies1", "Enemies2", "Enemies3", "Enemies4"}, 2, 1, true, "Open enemy1 Level: ", progress::kEnemy1};
/// MissionTwoSelection.
inline constexpr LevelScreenTable kMissionTwoTable{progress::kTruck1Clamp,
    {"Truck1", "Truck2", "Truck3", "Truck4"}, 2, 1, true, "Open Truck1 Level: ", progress::kTruck1};
/// MissionThreeSelection; its start line shows "Truck1", as the game has always written it.
inline constexpr LevelScreenTable kMissionThreeTable{progress::kHeli1Clamp,
    {"Heli1", "Heli2", "Heli3", "Heli4"}, 2, 1, true, "Open Truck1 Level: ", progress::kTruck1};
/// MissionFourSelection; its start line shows "Truck1" too.
inline constexpr LevelScreenTable kMissionFourTable{progress::kJet1Clamp,
    {"jet1", "jet2", "jet3", "jet4"}, 2, 1, true, "Open Truck1 Level: ", progress::kTruck1};
/// HorselevelSelection.
inline constexpr LevelScreenTable kHorselevelTable{progress::kHorse1Clamp,
    {"Horse1", "Horse2", "Horse3", "level2"}, 1, 1, false, "Open Dog Level: ", progress::kHorse1};
// clang-format on

/// A level screen of the table: the first `levelOpen` buttons usable, each loading its level scene.
template <const LevelScreenTable& Table>
class LevelScreen : public Behaviour {
public:
    /// The screen's row of the table (content builds its buttons from it).
    static constexpr const LevelScreenTable& table() { return Table; }

    /// Level buttons in level order; each has its lock overlay as first child.
    std::vector<Ref<GameObject>> levelsContent;
    int levelOpen = 0;
    Ref<GameObject> loading;
    AudioClipRef buttonSound;

    /// Clamps the screen's key, reads it into levelOpen and writes the start line.
    void start() override {
        levelOpen = progress::clampOnEntry(store(), Table.clamp);
        log().debug(Table.logPrefix, store().GetInt(Table.logKey));
    }
    /// Unlocks the first levelOpen buttons; a released Back key goes back on Android.
    void update() override {
        unlockButtons(levelsContent, levelOpen, Table.byInteractable);
        if (!input().keyUp(Key::Escape)) return;
        playButtonSound(*this, buttonSound);
        if (runsAsAndroid(*this)) scenes().load(Table.backKeyIndex);
    }
    /// Back button.
    void OnBtnBack() {
        playButtonSound(*this, buttonSound);
        scenes().load(Table.backButtonIndex);
    }
    void OnBtnLevel1() { openLevel(0); }
    void OnBtnLevel2() { openLevel(1); }
    void OnBtnLevel3() { openLevel(2); }
    void OnBtnLevel4() { openLevel(3); }
    /// Shows the loading panel.
    void OnLoading() { setActiveIfThere(loading, true); }

private:
    void openLevel(std::size_t button) {
        playButtonSound(*this, buttonSound);
        OnLoading();
        scenes().load(Table.levels[button]);
    }
};

/// Car levels.
using CarSceneSelection = LevelScreen<kCarSceneTable>;
/// Enemy levels.
using MissionFifthSelection = LevelScreen<kMissionFifthTable>;
/// Truck levels.
using MissionTwoSelection = LevelScreen<kMissionTwoTable>;
/// Helicopter levels.
using MissionThreeSelection = LevelScreen<kMissionThreeTable>;
/// Jet levels.
using MissionFourSelection = LevelScreen<kMissionFourTable>;
/// The levels of the horse screen.
using HorselevelSelection = LevelScreen<kHorselevelTable>;

/// The category screen (build index 2).
class MissionOneSelection : public Behaviour {
public:
    /// Unlocked category count.
    static inline int MissionOpen = 0;
    /// Current mission category 0 .. 3 (category buttons 1 .. 4 choose 0, 0, 2, 3).
    static inline int SelectedPlayer = 0;

    Ref<GameObject> loading;
    Ref<GameObject> Circlebar;
    Ref<GameObject> panel;
    Ref<GameObject> loading1;
    Ref<Text> TotalCoinss;
    Ref<Image> circleimg;
    AudioClipRef buttonSound;
    int levelOpen = 0;                    ///< not used
    std::vector<Ref<GameObject>> GOList;  ///< not used
    /// Category buttons; each has its lock overlay as first child.
    std::vector<Ref<GameObject>> levelsContent;

    /// Shows the coins and clamps "MissionOpen" into MissionOpen.
    void start() override;
    /// Unlocks the first MissionOpen categories; a released Back key goes to the menu on Android.
    void update() override;
    void OnBtnBack();
    /// The first category: the loading dial for a second (delay1), then the level screen.
    void OnBtnLevel1();
    void OnBtnLevel2();
    void OnBtnLevel3();
    void OnBtnLevel4();
    /// Shows the loading panel.
    void OnLoading();
    /// Waits a second, records category 0 and loads "LevelSelection".
    Sequence delay1();

private:
    void openCategory(int category);
};

/// The level screen of the four main categories (scene "LevelSelection").
class LevelSelection : public Behaviour {
public:
    /// Name of the level scene to load (empty until a level is chosen).
    static inline std::string levelLoaded;
    static inline int levelloadedNo = 0;  ///< not used

    AudioClipRef buttonSound;
    Ref<GameObject> loading;
    Ref<GameObject> bg;
    Ref<GameObject> scroll;
    Ref<GameObject> btns;
    /// Level buttons; each has its lock overlay as first child.
    std::vector<Ref<GameObject>> levelsContent;
    int levelOpen = 0;
    int Missio1_levelOpen = 0;  ///< not used
    int Missio2_levelOpen = 0;  ///< not used
    int Missio3_levelOpen = 0;  ///< not used
    int Missio4_levelOpen = 0;  ///< not used
    // Java handles of the exit-dialog plug-in; the bridge stand-in makes its calls by class name, so these
    // stay null.
    void* exitClass = nullptr;        ///< Android bridge handle
    void* exitClassObject = nullptr;  ///< Android bridge handle

    /// Clamps the current category's key into levelOpen.
    void awake() override;
    /// The selection interstitial and, on Android, the exit dialog plug-in.
    void start() override;
    /// Unlocks the first levelOpen buttons; a released Back key goes back on Android.
    void update() override;
    void OnBtnBack();
    /// A level button: the interstitial, the loading panel, then the level (or dealay10snds first).
    void ChangeScene(const std::string& sceneName);
    /// Shows the loading panel in place of the screen.
    void OnLoading();
    /// Ten seconds of loading panel with the big banner, then levelLoaded.
    Sequence dealay10snds();
};

/// Shows the picture of the running level: the sprite "levels/" + (build index - 1).
class LevelDisplay : public Behaviour {
public:
    std::shared_ptr<const SpriteAsset> spr;

    /// Loads the sprite from the text resources' folder and shows it on the object's SpriteRenderer.
    void start() override;
    /// Destroys its own object after a second.
    void Dell();
};

/// Locks the runner's course buttons by the finished-course count: each time their panel opens, the first
/// "Openedlevels" courses (at least the first, at most every button) become clickable and lose their lock
/// overlays (first child). Lives on the panel, so the count is read when the player comes to choose.
class RunnerCourseLocks : public Behaviour {
public:
    /// Course buttons in course order; each starts locked by interactable.
    std::vector<Ref<GameObject>> courses;
    /// How many courses the panel opened the last time it was shown.
    int coursesOpen = 0;

    /// Reads "Openedlevels" and unlocks that many courses.
    void onEnable() override;
};

/// Buttons of the runner courses.
class TempleLoadlevels : public Behaviour {
public:
    void LoaddL1();
    void LoaddL2();
    void LoaddL3();
    void LoaddL4();
};

}  // namespace steelshift
