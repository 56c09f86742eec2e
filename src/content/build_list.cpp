#include "content/build_list.hpp"

#include "content/level_frame.hpp"

#include <functional>

#include "content/combat_arena.hpp"
#include "content/robot_arena.hpp"
#include "content/robot_missions.hpp"
#include "content/runner_course.hpp"
#include "platform/core/engine.hpp"
#include "shell/selection.hpp"

namespace steelshift::content {

namespace {

// A built scene: records its index (for the unbuilt scenes' way back), then builds.
SceneEntry built(std::string_view name, void (*build)(World&)) {
    std::string scene(name);
    return {scene, [scene, build](World& w) {
                if (auto index = w.engine().scenes().indexOf(scene)) BuildList::lastBuilt = *index;
                build(w);
            }};
}

// A registered scene whose content does not exist yet: nothing is made; the player goes back to the scene
// they came from (applied next frame).
SceneEntry unbuilt(std::string_view name) {
    std::string scene(name);
    return {scene, [scene](World& w) {
                w.engine().log().info("scene '", scene, "' is not built yet; back to '",
                                      w.engine().scenes().nameAt(BuildList::lastBuilt), "'");
                w.engine().scenes().load(BuildList::lastBuilt);
            }};
}

// The hop in front of the vehicle picker: forwards to the category screen.
SceneEntry hop(std::string_view name, int target) {
    return {std::string(name), [target](World& w) { w.engine().scenes().load(target); }};
}

void addUnbuilt(std::vector<SceneEntry>& list, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) list.push_back(unbuilt(n));
}

// The main categories' levels: the stand-in mission on the level frame until their families arrive.
void addLevels(std::vector<SceneEntry>& list, const std::vector<std::string>& names) {
    for (const auto& n : names) list.push_back(built(n, buildStandInMission));
}

}  // namespace

std::vector<std::string> mainLevelsOf(int category) {
    // Categories 0 and 1 share the first family (category button 2 records category 0 as well).
    const int family = category <= 1 ? 1 : category + 1;
    std::vector<std::string> names;
    for (int level = 1; level <= 4; ++level)
        names.push_back("Mission" + std::to_string(family) + "_Level" + std::to_string(level));
    return names;
}

std::vector<SceneEntry> gameScenes() {
    std::vector<SceneEntry> list;
    list.push_back(built(kStartUpName, buildStartUp));                // 0
    list.push_back(built(kMainMenuName, buildMainMenu));              // 1
    list.push_back(built(kCategoryScreenName, buildCategoryScreen));  // 2
    list.push_back(built(kLevelScreenName, buildLevelSelection));     // 3
    for (const auto& n : mainLevelsOf(0)) list.push_back(built(n, buildRobotMission));  // 4 .. 7: Robot City

    list.push_back(built("MissionFifthSelection", buildTableScreen<MissionFifthSelection>));  // 8
    for (std::string_view n : {"Enemies1", "Enemies2", "Enemies3", "Enemies4"})                 // 9 .. 12
        list.push_back(built(n, buildRobotMission));
    list.push_back(built("MissionTwoSelection", buildTableScreen<MissionTwoSelection>));      // 13
    addUnbuilt(list, {"Truck1", "Truck2", "Truck3", "Truck4"});                               // 14 .. 17
    list.push_back(built("MissionThreeSelection", buildTableScreen<MissionThreeSelection>));  // 18
    addUnbuilt(list, {"Heli1", "Heli2", "Heli3", "Heli4"});                                   // 19 .. 22
    list.push_back(built("MissionFourSelection", buildTableScreen<MissionFourSelection>));    // 23
    addUnbuilt(list, {"jet1", "jet2", "jet3", "jet4"});                                       // 24 .. 27

    list.push_back(hop(kPickerHopName, kCategoryScreen));                                     // 28
    list.push_back(built("HorseSelection", buildVehiclePicker));                              // 29
    list.push_back(built("HorselevelSelection", buildTableScreen<HorselevelSelection>));      // 30
    addUnbuilt(list, {"Horse1", "Horse2", "Horse3", "level2"});                               // 31 .. 34
    list.push_back(built("SelectCar", buildModelPicker));                                     // 35
    list.push_back(built("CarSceneSelection", buildTableScreen<CarSceneSelection>));          // 36
    addUnbuilt(list, {"Car1", "Car2", "Car3", "level4"});                                     // 37 .. 40
    list.push_back(built(kDogRunNames[0], buildDogRun<0>));  // 41 .. 44: the runner's courses, easiest first
    list.push_back(built(kDogRunNames[1], buildDogRun<1>));
    list.push_back(built(kDogRunNames[2], buildDogRun<2>));
    list.push_back(built(kDogRunNames[3], buildDogRun<3>));
    addUnbuilt(list, {"NativeBannerAdScene"});                                                // 45
    list.push_back(built(kRobotArenaName, buildRobotArena));      // 46: the robot player's test yard
    list.push_back(built(kRunnerCourseName, buildRunnerCourse));  // 47: the runner's straight test course

    list.push_back(built(kCombatArenaName, buildCombatArena));    // 48: every enemy of the on-foot fights

    addLevels(list, mainLevelsOf(2));  // 49 .. 52
    addLevels(list, mainLevelsOf(3));  // 53 .. 56: the last level of the build opens the next category
    return list;
}

}  // namespace steelshift::content
