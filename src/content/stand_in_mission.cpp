// The stand-in mission: until a family's real levels take their place in the build list, the main
// categories' levels are a training yard on the level frame. Its controls end the mission every way the
// dialog controller knows (win, lose, the two refill offers, game over), so each dialog can be played
// through and left again; the clock and the pause are the frame's own.

#include <array>
#include <string_view>

#include "content/level_frame.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "shell/game_dialogs.hpp"

namespace steelshift::content {

using namespace kit;

namespace {

// One row per level: its scene, what the direction panel says, and the colour of the yard's target.
struct StandInLevel {
    std::string_view scene;
    std::string_view direction;
    Vec4 target;
};

// clang-format off
constexpr std::array kStandInLevels{
    StandInLevel{"Mission1_Level1", "Training yard 1. Win the drill, or lose it: every result counts.", {0.85f, 0.3f, 0.25f, 1.0f}},
    StandInLevel{"Mission1_Level2", "Training yard 2. The clock is running: finish before it stops.", {0.9f, 0.6f, 0.2f, 1.0f}},
    StandInLevel{"Mission1_Level3", "Training yard 3. Pause whenever you need to; the yard waits.", {0.3f, 0.7f, 0.35f, 1.0f}},
    StandInLevel{"Mission1_Level4", "Training yard 4. The last drill of the first category.", {0.3f, 0.5f, 0.9f, 1.0f}},
    StandInLevel{"Mission3_Level1", "Gun tower yard 1. No clock here: take your time.", {0.75f, 0.35f, 0.8f, 1.0f}},
    StandInLevel{"Mission3_Level2", "Gun tower yard 2.", {0.7f, 0.7f, 0.25f, 1.0f}},
    StandInLevel{"Mission3_Level3", "Gun tower yard 3.", {0.25f, 0.75f, 0.75f, 1.0f}},
    StandInLevel{"Mission3_Level4", "Gun tower yard 4.", {0.9f, 0.45f, 0.55f, 1.0f}},
    StandInLevel{"Mission4_Level1", "Car smash yard 1. No clock here: take your time.", {0.85f, 0.5f, 0.3f, 1.0f}},
    StandInLevel{"Mission4_Level2", "Car smash yard 2.", {0.5f, 0.8f, 0.4f, 1.0f}},
    StandInLevel{"Mission4_Level3", "Car smash yard 3.", {0.45f, 0.45f, 0.9f, 1.0f}},
    StandInLevel{"Mission4_Level4", "Car smash yard 4: win it to open the next category.", {0.95f, 0.8f, 0.3f, 1.0f}},
};
// clang-format on

const StandInLevel& rowOf(std::string_view scene) {
    for (const StandInLevel& row : kStandInLevels)
        if (row.scene == scene) return row;
    return kStandInLevels.front();
}

void block(World& w, std::string_view name, Vec3 at, Vec3 size, Vec4 colour,
           PrimitiveMesh mesh = PrimitiveMesh::Box) {
    GameObject& o = w.object(name).at(at).scaled(size).get();
    o.addComponent<MeshRenderer>(mesh).material().colour = colour;
}

void yard(World& w, const StandInLevel& row) {
    w.object("Directional Light")
        .rotated({50.0f, -30.0f, 0.0f})
        .get()
        .addComponent<Light>(LightType::Directional);
    block(w, "Ground", {0, 0, 4}, {3, 1, 3}, {0.32f, 0.36f, 0.3f, 1.0f}, PrimitiveMesh::Plane);
    block(w, "Target", {0, 0.75f, 4}, {1.5f, 1.5f, 1.5f}, row.target);
    block(w, "Crate_L", {-3.2f, 0.5f, 6}, {1, 1, 1}, {0.55f, 0.42f, 0.28f, 1.0f});
    block(w, "Crate_R", {3.0f, 0.5f, 2.5f}, {1, 1, 1}, {0.55f, 0.42f, 0.28f, 1.0f});
    block(w, "Post_L", {-2.0f, 1.0f, 9}, {0.4f, 2, 0.4f}, {0.7f, 0.7f, 0.72f, 1.0f}, PrimitiveMesh::Cylinder);
    block(w, "Post_R", {2.0f, 1.0f, 9}, {0.4f, 2, 0.4f}, {0.7f, 0.7f, 0.72f, 1.0f}, PrimitiveMesh::Cylinder);
}

}  // namespace

void buildStandInMission(World& w) {
    const int index = w.engine().scenes().activeIndex();
    const StandInLevel& row = rowOf(w.engine().scenes().nameAt(index));
    LevelFrame frame = levelFrame(w, {.direction = row.direction,
                                      .plainBriefing = "Win the drill, or lose it, with the buttons below."});
    yard(w, row);

    GameDialogs& dialogs = *frame.dialogs;
    GameObject& controls = *frame.gameControls;
    struct Control {
        std::string_view name;
        const char* caption;
        Key key;
        void (GameDialogs::*op)();
        ButtonStyle style;
    };
    const Control row2[] = {
        {"Dia_Success", "Win", Key::W, &GameDialogs::Dia_Success, kPrimary},
        {"Dia_Failed", "Lose", Key::L, &GameDialogs::Dia_Failed, {}},
        {"Dia_GetHealth", "Health", Key::H, &GameDialogs::Dia_GetHealth, {}},
        {"Dia_GetNitros", "Nitro", Key::T, &GameDialogs::Dia_GetNitros, {}},
        {"Dia_GameOver", "Game over", Key::G, &GameDialogs::Dia_GameOver, {}},
    };
    float x = -480.0f;
    for (const Control& c : row2) {
        keyedButton(controls, c.name, {x, -290.0f}, {220.0f, 76.0f}, c.caption, c.key, on(dialogs, c.op),
                    {c.style.colour, 28});
        x += 240.0f;
    }
}

}  // namespace steelshift::content
