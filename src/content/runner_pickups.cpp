// The runner's pickups as prefabs, and the end-of-run panels inside the failure dialog.

#include "content/runner_pickups.hpp"

#include <string>

#include "content/kit.hpp"
#include "content/level_frame.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/graphics.hpp"
#include "runner/pickups.hpp"
#include "runner/run_end.hpp"
#include "runner/runner_controller.hpp"
#include "shell/score.hpp"

namespace steelshift::content {

namespace {

// Builds runner pickups as small object trees of primitive shapes with a gameplay component on the
// root, and lays out the success panel and chest buttons in the failure dialog. `pickup` picks the
// tree by kind and wires its component to the runner parts and camera held in the `PickupScene`.
// `endOfRunPanels` writes the success panel, the opened-courses text and the bonus chest into that
// same scene. The chest and finish cases copy those fields while they build, so the panels have to
// be made before such pickups. Both functions dereference `scene.runner`, which must be set first.
constexpr Vec4 kGold{1.0f, 0.82f, 0.1f, 1.0f};
constexpr Vec4 kMagnetRed{0.9f, 0.12f, 0.15f, 1.0f};
constexpr Vec4 kSteelGrey{0.7f, 0.72f, 0.78f, 1.0f};
constexpr Vec4 kWater{0.15f, 0.55f, 0.95f, 0.6f};

// `at` is relative to the parent, so a part at zero sits at the centre of its pickup. The object
// comes back so that callers can rotate it, hide it or add a component to it.
GameObject& shape(World& w, GameObject& parent, std::string_view name, PrimitiveMesh mesh, const Vec3& at,
                  const Vec3& size, const Vec4& colour) {
    GameObject& o = w.object(name, &parent.transform()).at(at).scaled(size);
    o.addComponent<MeshRenderer>(mesh).material().colour = colour;
    return o;
}

// A pickup's root: a trigger box standing on the ground in its lane (or across the course).
GameObject& volume(World& w, std::string_view name, const Vec3& at, const Vec3& size) {
    // `at` is the centre of the box, not its foot: a box 3 high needs y = 1.5 to stand on the
    // ground.
    GameObject& o = w.object(name).at(at);
    // A trigger reports the runner passing through it instead of stopping him. The milk stop and
    // the finish gate add their colliders without this call.
    o.addComponent<BoxCollider>(size).setTrigger(true);
    return o;
}

// The flash every pickup shows for a moment.
GameObject& sparkle(World& w, GameObject& parent) {
    GameObject& s = shape(w, parent, "GetParticles", PrimitiveMesh::Sphere, {0.0f, 1.5f, 0.0f}, Vec3(2.2f),
                          {1.0f, 1.0f, 0.7f, 0.6f});
    // Handed out hidden, so the component that receives it has to switch it on. The milk stop does
    // so itself while it is being built.
    s.setActive(false);
    return s;
}

// The clip is synthesised on the first call and kept in the static, so later milk stops share it.
// Its pitch falls from 500 to 300 over the clip.
AudioClipRef howl() {
    static const AudioClipRef clip = AudioClip::synthesise("howl", {.wave = Waveform::Sine,
                                                                    .frequency = 500.0f,
                                                                    .endFrequency = 300.0f,
                                                                    .duration = 0.8f,
                                                                    .volume = 0.4f});
    return clip;
}

// Made once and shared in the same way as `howl`, but from noise instead of a sine wave.
AudioClipRef slurp() {
    static const AudioClipRef clip = AudioClip::synthesise("slurp", {.wave = Waveform::Noise,
                                                                     .frequency = 300.0f,
                                                                     .endFrequency = 200.0f,
                                                                     .duration = 0.5f,
                                                                     .volume = 0.3f});
    return clip;
}

// Every power-up's JetPack knows the runner's models, bars, chaser, control object and camera points.
JetPack& jetPack(GameObject& o, const PickupScene& scene, GameObject* effect) {
    // Only the links common to all these triggers are set here. The dial, the model, the air coins
    // and the second parachute camera are left for the callers, since not every power-up has them.
    const RunnerParts& r = *scene.runner;
    JetPack& j = o.addComponent<JetPack>();
    j.Player_WithoutJet = r.withoutJet;
    j.JetPlayer = r.jetModel;
    j.jetbar = r.jetbar;
    j.towxbar = r.towxbar;
    j.Enemy = r.chaser;
    j.playeranimCon = r.control;
    // Flight triggers pass null because they have no flash; their `GetParticles` then keeps its
    // default.
    if (effect) j.GetParticles = *effect;
    j.MainCam = scene.camera;
    j.parachutecam1 = r.followCam;
    return j;
}

// A trigger of a power-up's flight (the height it holds, where it ends): across the course, `bottom` up.
JetPack& flightTrigger(World& w, const PickupScene& scene, std::string_view name, float z, float length,
                       float bottom, float top) {
    // `z` is the near edge, so the centre is moved on by half the length. With z = 106, length 60,
    // bottom 9 and top 30, the box is centred at height 19.5, is 21 high and covers 106 to 166.
    GameObject& o =
        volume(w, name, {0.0f, (bottom + top) / 2.0f, z + length / 2.0f}, {20.0f, top - bottom, length});
    return jetPack(o, scene, nullptr);
}

// Puts a coin every 8 units, including one at `to` if a step lands exactly there. If `from` lies
// past `to`, the trail comes back empty.
GameObject& airCoins(World& w, const PickupScene& scene, Lane lane, float from, float to, float height) {
    GameObject& trail = w.object("Coinsjet");
    for (float z = from; z <= to; z += 8.0f) {
        GameObject& c = coin(w, lane, z, scene.runner, height);
        // With one parent for the whole line, a single `setActive` on the trail hides or shows all
        // its coins.
        c.transform().setParent(&trail.transform());
    }
    trail.setActive(false);
    return trail;
}

// The trigger and the `JetPack` sit on the root, while the visible model is a child that turns by
// itself, so the trigger box does not turn with it. No kind is stored on the component here: TwoX
// and FiveX differ only in name and colour, so treat the names as more than labels. An empty
// `dial` leaves the power-up without one.
GameObject& powerUp(World& w, const PickupScene& scene, std::string_view name, float x, float z,
                    PrimitiveMesh mesh, const Vec4& colour, const Ref<Image>& dial) {
    GameObject& o = volume(w, name, {x, 1.5f, z}, {2.5f, 3.0f, 2.0f});
    GameObject& model =
        shape(w, o, std::string(name) + "_Model", mesh, {0.0f, 0.0f, 0.0f}, {1.2f, 1.2f, 1.2f}, colour);
    model.addComponent<CoinRotation>().speed = 120.0f;
    GameObject& flash = sparkle(w, o);
    JetPack& j = jetPack(o, scene, &flash);
    j.circularSilder = dial;
    // The field takes the model of whichever power-up is being built, not just that of the
    // parachute.
    j.parachute = model;
    return o;
}

}  // namespace

// The returned root does not hold everything that was built. Air coins, flight triggers, camera
// points and the finish gate are separate objects in the world, and the swim's splash hangs on the
// runner. Moving or hiding the root leaves those where they are. Swim and Finish span the whole
// course and ignore `lane`.
GameObject& pickup(World& w, const PickupScene& scene, Pickup what, Lane lane, float z) {
    const RunnerParts& r = *scene.runner;
    const float x = laneX(lane);
    switch (what) {
        case Pickup::Coin:
            return coin(w, lane, z, &r);
        case Pickup::Magnet: {
            GameObject& o = volume(w, "magnet", {x, 1.5f, z}, {2.5f, 3.0f, 2.0f});
            // The legs and the bow hang under one model so that they move as one piece, apart from
            // the trigger on the root.
            GameObject& model = w.object("OutMagnet", &o.transform()).get();
            for (float side : {-0.4f, 0.4f})
                shape(w, model, "Leg", PrimitiveMesh::Box, {side, 0.0f, 0.0f}, {0.3f, 1.2f, 0.3f},
                      kMagnetRed);
            shape(w, model, "Bow", PrimitiveMesh::Box, {0.0f, 0.6f, 0.0f}, {1.1f, 0.3f, 0.3f}, kMagnetRed);
            model.addComponent<MagnetRoter>().speed = 90.0f;
            magnet& m = o.addComponent<magnet>();
            m.playermagnet = r.playerMagnet;
            m.magnetcollider = r.magnetZone;
            m.magbar = r.magbar;
            m.GetParticles = sparkle(w, o);
            m.circularSilder = r.magDial;
            return o;
        }
        case Pickup::Key: {
            GameObject& o = volume(w, "Key", {x, 1.5f, z}, {2.5f, 3.0f, 2.0f});
            GameObject& model = w.object("key", &o.transform()).get();
            // The cylinder is flattened to a disc 0.1 thick, then tipped 90 degrees about x so
            // that its round face looks along the course instead of up.
            shape(w, model, "Bow", PrimitiveMesh::Cylinder, {0.0f, 0.5f, 0.0f}, {0.6f, 0.1f, 0.6f}, kGold)
                .transform()
                .setLocalRotation(eulerToQuat({90.0f, 0.0f, 0.0f}));
            shape(w, model, "Shaft", PrimitiveMesh::Box, {0.0f, -0.2f, 0.0f}, {0.15f, 1.0f, 0.1f}, kGold);
            shape(w, model, "Bit", PrimitiveMesh::Box, {0.15f, -0.6f, 0.0f}, {0.3f, 0.15f, 0.1f}, kGold);
            model.addComponent<CoinRotation>().speed = 150.0f;
            Keys& k = o.addComponent<Keys>();
            k.key = model;
            k.GetParticles = sparkle(w, o);
            return o;
        }
        case Pickup::Chest:
        case Pickup::BonusChest: {
            // The two chests are built alike and both get the bonus chest button; the root's name
            // is the only difference between them.
            GameObject& o = volume(w, what == Pickup::Chest ? "magicbox" : "500magicbox", {x, 1.5f, z},
                                   {2.5f, 3.0f, 2.0f});
            GameObject& model = shape(w, o, "Chest", PrimitiveMesh::Box, {0.0f, -0.5f, 0.0f},
                                      {1.6f, 1.0f, 1.0f}, {0.55f, 0.3f, 0.1f, 1.0f});
            shape(w, model, "Lock", PrimitiveMesh::Box, {0.0f, 0.2f, 0.52f}, {0.15f, 0.3f, 0.05f}, kGold);
            Magicbox& m = o.addComponent<Magicbox>();
            m.magicboxx = model;
            m.magicbutton = scene.bonusChest;
            m.GetParticles = sparkle(w, o);
            return o;
        }
        case Pickup::Jetpack: {
            GameObject& o = powerUp(w, scene, "Jetpack", x, z, PrimitiveMesh::Capsule, kSteelGrey, r.jetDial);
            // The flight: it rises into its height band a few units on, and its coins wait up there.
            flightTrigger(w, scene, "JetUpoff", z + 6.0f, 60.0f, 9.0f, 30.0f);
            // The coins hang at 10.5, inside the height band of 9 to 30. For a whole-number z
            // there are seven, at z + 40, z + 48 and so on to z + 88, as the next step to z + 96
            // would pass the limit of z + 90.
            o.getComponent<JetPack>()->Coinsjet = airCoins(w, scene, lane, z + 40.0f, z + 90.0f, 10.5f);
            return o;
        }
        case Pickup::Parachute: {
            GameObject& o =
                powerUp(w, scene, "Parachute", x, z, PrimitiveMesh::Sphere, {0.95f, 0.3f, 0.3f, 1.0f}, {});
            JetPack& j = *o.getComponent<JetPack>();
            // Only the parachute gets a second camera point; the first, the follow camera, was
            // already set by `jetPack`.
            j.parachutecam2 = r.highCam;
            j.Coinsjet = airCoins(w, scene, lane, z + 20.0f, z + 50.0f, 12.0f);
            // This trigger covers z + 4 to z + 44 but starts 10 units up, so only a runner in the
            // air meets it. The next one, from z + 50 to z + 54, reaches down to the ground and
            // catches him at any height up to 30.
            flightTrigger(w, scene, "Parachuteoff", z + 4.0f, 40.0f, 10.0f, 30.0f);
            flightTrigger(w, scene, "Parachuteoff1", z + 50.0f, 4.0f, 0.0f, 30.0f);
            return o;
        }
        case Pickup::Spring: {
            GameObject& o =
                powerUp(w, scene, "JumpSpring", x, z, PrimitiveMesh::Cylinder, {0.3f, 0.9f, 0.4f, 1.0f}, {});
            o.getComponent<JetPack>()->Coinsjet = airCoins(w, scene, lane, z + 8.0f, z + 24.0f, 8.0f);
            // A thin slab from z + 6 to z + 8 whose underside is at 6, so a runner on the road
            // passes beneath it. The three coins, at z + 8, z + 16 and z + 24, hang at height 8.
            flightTrigger(w, scene, "springjumpoff", z + 6.0f, 2.0f, 6.0f, 30.0f);
            return o;
        }
        case Pickup::Shoes:
            // Shoes share the jetpack's dial, and TwoX and FiveX share another, so two power-ups
            // of a pair that run together use the same image.
            return powerUp(w, scene, "Shoes", x, z, PrimitiveMesh::Box, {0.2f, 0.4f, 0.95f, 1.0f}, r.jetDial);
        case Pickup::TwoX:
            return powerUp(w, scene, "TwoX", x, z, PrimitiveMesh::Box, {0.1f, 0.85f, 0.3f, 1.0f}, r.towxDial);
        case Pickup::FiveX:
            return powerUp(w, scene, "FiveX", x, z, PrimitiveMesh::Box, {0.8f, 0.2f, 0.9f, 1.0f}, r.towxDial);
        case Pickup::MilkStop: {
            GameObject& o = w.object("milkpoint").at({x, 1.5f, z});
            // A solid collider of the same size as the counter, so the runner bumps into the stop
            // and does not pass through it.
            o.addComponent<BoxCollider>(Vec3{4.0f, 3.0f, 1.0f});
            shape(w, o, "Counter", PrimitiveMesh::Box, {0.0f, 0.0f, 0.0f}, {4.0f, 3.0f, 1.0f},
                  {0.95f, 0.95f, 0.9f, 1.0f});
            // Added disabled, like the howl below, so that neither clip is heard until its source
            // is enabled.
            o.addComponent<AudioSource>(slurp()).setEnabled(false);
            Milkpoint& m = o.addComponent<Milkpoint>();
            m.robot1 = r.robot1;
            m.MainCam = scene.camera;
            m.fxdcam = r.followCam;
            GameObject& cup = shape(w, o, "milkcup", PrimitiveMesh::Cylinder, {0.0f, 2.0f, -0.8f},
                                    {0.5f, 0.4f, 0.5f}, {1.0f, 1.0f, 1.0f, 1.0f});
            cup.setActive(false);
            m.milkcup = cup;
            m.partils = sparkle(w, o);
            // `sparkle` hands its sphere over hidden, but here it shows from the start. The call
            // goes through `partils`, so the assignment has to come first.
            m.partils->setActive(true);
            // This camera point has no parent, so it needs world coordinates with `x` and `z`
            // added in, unlike the offsets used for the stop's child parts. It stands to one side,
            // above and 12 units short of the counter.
            m.milkcam = w.object("milkcam").at({x + 9.0f, 6.0f, z - 12.0f}).get();
            GameObject& sound = w.object("hawlingsound", &o.transform());
            sound.addComponent<AudioSource>(howl()).setEnabled(false);
            m.hawlingsound = sound;
            return o;
        }
        case Pickup::Swim: {
            // `z` is where the water begins: the centre lies 30 further on, so the 60 long volume
            // covers z to z + 60 and reaches from the ground to height 4.
            GameObject& o = volume(w, "Swim", {0.0f, 2.0f, z + 30.0f}, {20.0f, 4.0f, 60.0f});
            // The volume's centre is at height 2, so -1.9 puts the sheet at 0.1, just above the
            // road.
            shape(w, o, "Water", PrimitiveMesh::Box, {0.0f, -1.9f, 0.0f}, {20.0f, 0.1f, 60.0f}, kWater);
            // The milk stop's component serves here too, with only the runner's model and the
            // splash filled in; the cup, cameras and sounds keep their defaults.
            Milkpoint& m = o.addComponent<Milkpoint>();
            m.robot1 = r.robot1;
            // Parented to the runner's body so that it travels with him through the water. Each
            // swim on a course adds a splash of its own.
            GameObject& splash = shape(w, *r.body, "watereffct", PrimitiveMesh::Sphere, {0.0f, 0.3f, 0.3f},
                                       {1.2f, 0.2f, 1.2f}, {0.8f, 0.95f, 1.0f, 0.7f});
            splash.setActive(false);
            m.watereffct = splash;
            return o;
        }
        case Pickup::Finish: {
            // The finish is two objects with the same component, each given only its own half of
            // the fields: this trigger at `z` has the cameras, and the gate 30 units on has the
            // success panel and chests.
            GameObject& first = volume(w, "Complete1", {0.0f, 10.0f, z}, {20.0f, 20.0f, 2.0f});
            DogRunMissionComplete& camera = first.addComponent<DogRunMissionComplete>();
            camera.MainCam = scene.camera;
            camera.cmpcam = w.object("cmpcam").at({0.0f, 14.0f, z - 6.0f}).get();
            // The gate's origin is 4 above the road, so a local y of -4 is ground level. The
            // chequered tiles at -3.99 therefore lie 0.01 above it. Ten tiles, each 2 wide and
            // centred from -9 to 9, fill the width from -10 to 10.
            GameObject& gate = w.object("Complete2").at({0.0f, 4.0f, z + 30.0f});
            gate.addComponent<BoxCollider>(Vec3{20.0f, 8.0f, 1.0f});
            // Posts 1 wide at 9.5 to either side end flush with the 20 wide collider and leave
            // exactly 18 between them for the banner.
            for (float side : {-9.5f, 9.5f})
                shape(w, gate, "Post", PrimitiveMesh::Box, {side, 0.0f, 0.0f}, {1.0f, 8.0f, 1.0f},
                      kSteelGrey);
            shape(w, gate, "Banner", PrimitiveMesh::Box, {0.0f, 3.5f, 0.0f}, {18.0f, 1.0f, 0.3f},
                  {0.1f, 0.75f, 0.3f, 1.0f});
            // The line itself: chequered, and see-through enough to show the runner reaching it.
            for (int i = 0; i < 10; ++i)
                shape(w, gate, "Check", PrimitiveMesh::Box,
                      {-9.0f + 2.0f * static_cast<float>(i), -3.99f, 0.0f}, {2.0f, 0.02f, 1.0f},
                      i % 2 ? Vec4{1.0f, 1.0f, 1.0f, 1.0f} : Vec4{0.05f, 0.05f, 0.05f, 1.0f});
            DogRunMissionComplete& finish = gate.addComponent<DogRunMissionComplete>();
            finish.successcontent = scene.successContent;
            finish.magicbox = scene.bonusChest;
            finish.magicboxin = scene.bonusChestLabel;
            finish.robotPanel = r.panel;
            finish.openlevelno = scene.openedLevels;
            return first;
        }
    }
    // Reached only by a value that no case handles; an empty object still gives the caller a valid
    // reference.
    return w.create("Pickup");
}

void endOfRunPanels(World& w, PickupScene& scene, GameObject& failed) {
    (void)w;
    const RunnerParts& r = *scene.runner;
    // The score object must carry a `CoinsCounter`, since it is dereferenced at once.
    // `CoinsUpdate` may be absent: the labels are then still made, and only the links to them are
    // skipped.
    CoinsCounter& counter = *r.score->getComponent<CoinsCounter>();
    CoinsUpdate* readOut = r.score->getComponent<CoinsUpdate>();
    // The card is found by position, so it has to stay the first child of the failure dialog, or
    // the success panel lands in whatever comes first.
    GameObject& card = failed.transform().child(0).gameObject();

    // Success: a green panel over the card's title, its line of failure and the failure's read-outs (the best score
    // and the coins owned, which a finish leaves as they were).
    GameObject& success = kit::panel(card, "successcontent",
                                     RectLayout::anchored({0.5f, 1.0f}, {0.0f, -155.0f}, {740.0f, 290.0f}),
                                     Colour{0.08f, 0.3f, 0.14f, 1.0f}, false)
                              .gameObject();
    kit::label(success, "successcontent_Title",
               RectLayout::anchored({0.5f, 0.5f}, {0.0f, 70.0f}, {700.0f, 64.0f}), "Course Complete!", 52,
               Colour{0.5f, 1.0f, 0.55f, 1.0f});
    kit::label(success, "successcontent_Opened",
               RectLayout::anchored({0.5f, 0.5f}, {-40.0f, 5.0f}, {300.0f, 36.0f}), "Courses opened:", 28);
    kit::label(success, "successcontent_Chests",
               RectLayout::anchored({0.5f, 0.5f}, {0.0f, -70.0f}, {700.0f, 32.0f}),
               "Open the chests below: 1 to 4, and B for the bonus.", 24);
    Text& opened = kit::label(success, "openlevelno",
                              RectLayout::anchored({0.5f, 0.5f}, {130.0f, 5.0f}, {80.0f, 36.0f}), "1", 28,
                              kit::kCoinGold);
    success.setActive(false);
    scene.successContent = success;
    scene.openedLevels = opened;

    // The chests, below the card: four closed chests to open, the bonus chest and what it pays.
    GameObject& chests =
        kit::panel(failed, "magicboxbuttonss",
                   RectLayout::anchored({0.5f, 0.0f}, {0.0f, 72.0f}, {1000.0f, 130.0f}), kit::kPanel)
            .gameObject();
    // One row per chest. The member pointers name the handler and the fields that belong to it, so
    // a single loop can create and wire all the buttons.
    struct ChestButton {
        std::string_view name;
        void (CoinsCounter::*handler)();
        Key key;
        Ref<GameObject> CoinsCounter::*open;
        Ref<GameObject> CoinsCounter::*close;
        Ref<Text> CoinsUpdate::*count;
    };
    const ChestButton buttons[] = {
        {"magibox1btn", &CoinsCounter::magibox1btn, Key::Num1, &CoinsCounter::open1, &CoinsCounter::close1,
         &CoinsUpdate::countercoinstxt500},
        {"magibox22btn", &CoinsCounter::magibox22btn, Key::Num2, &CoinsCounter::open2, &CoinsCounter::close2,
         &CoinsUpdate::countercoinstxt600},
        {"magibox33btn", &CoinsCounter::magibox33btn, Key::Num3, &CoinsCounter::open3, &CoinsCounter::close3,
         &CoinsUpdate::countercoinstxt400},
        {"magibox44btn", &CoinsCounter::magibox44btn, Key::Num4, &CoinsCounter::open4, &CoinsCounter::close4,
         &CoinsUpdate::countercoinstxt250},
    };
    // Buttons 150 wide at steps of 170 are centred at -400, -230, -60 and 110. The last one ends
    // at 185 and the bonus chest begins at 200, so a fifth row in the table would need a new
    // layout.
    float x = -400.0f;
    for (const ChestButton& b : buttons) {
        Button& button = keyedButton(chests, b.name, {x, 10.0f}, {150.0f, 90.0f}, "", b.key,
                                     kit::on(counter, b.handler), {Colour{0.45f, 0.26f, 0.08f, 1.0f}, 24});
        // The closed and open pictures share one place and size, so only one of them should be
        // active at a time; the open one starts hidden.
        Image& closed = kit::panel(button, std::string(b.name) + "_close",
                                   RectLayout::anchored({0.5f, 0.5f}, {0.0f, 8.0f}, {90.0f, 40.0f}),
                                   Colour{0.3f, 0.16f, 0.05f, 1.0f}, false);
        Image& open = kit::panel(button, std::string(b.name) + "_open",
                                 RectLayout::anchored({0.5f, 0.5f}, {0.0f, 8.0f}, {90.0f, 40.0f}),
                                 kit::kCoinGold, false);
        open.gameObject().setActive(false);
        // Writes to whichever field the row names: for the first chest these two lines set
        // `counter.close1` and `counter.open1`.
        counter.*b.close = closed.gameObject();
        counter.*b.open = open.gameObject();
        Text& count = kit::label(button, std::string(b.name) + "_count",
                                 RectLayout::anchored({0.5f, 0.0f}, {0.0f, 18.0f}, {140.0f, 30.0f}), "0", 22,
                                 kit::kCoinGold);
        if (readOut) readOut->*b.count = count;
        x += 170.0f;
    }
    // Behind the bonus chest: the run's coins with the bonus, shown once the chest is opened.
    Text& runCoins = kit::label(chests, "CoinsText2",
                                RectLayout::anchored({0.5f, 0.5f}, {330.0f, 10.0f}, {260.0f, 44.0f}), "0", 34,
                                kit::kCoinGold);
    if (readOut) readOut->CoinsText2 = runCoins;
    // Created after the run's coins label, at the same spot and taller, so that it covers the
    // label until the button is hidden. Keep this order.
    Button& bonus = keyedButton(chests, "magibox2btn", {330.0f, 10.0f}, {260.0f, 90.0f}, "Bonus chest",
                                Key::B, kit::on(counter, &CoinsCounter::magibox2btn), kit::kPrimary);
    // The amount is fixed text and is not read from `CoinsCounter`, so a change to the payout has
    // to be repeated here.
    Text& pays =
        kit::label(bonus, "magicboxin", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 14.0f}, {240.0f, 28.0f}),
                   "+1750", 22, kit::kTextWhite);
    bonus.gameObject().setActive(false);
    // The same hidden button goes to the scene, for the chest pickups and the finish, and to two
    // fields of the counter, `magicboxbtn1` and `magicbuttonanim2`.
    scene.bonusChest = bonus.gameObject();
    scene.bonusChestLabel = pays.gameObject();
    counter.magicboxbtn1 = bonus.gameObject();
    Text& allOpen =
        kit::label(chests, "magicboxbtn2", RectLayout::anchored({0.5f, 1.0f}, {0.0f, 16.0f}, {600.0f, 30.0f}),
                   "Every chest is open!", 26, kit::kAccent);
    allOpen.gameObject().setActive(false);
    counter.magicboxbtn2 = allOpen.gameObject();
    // The owned coins, counted up as the bonus comes in.
    Text& owned = kit::label(chests, "countercoinstxt",
                             RectLayout::anchored({0.5f, 1.0f}, {380.0f, 16.0f}, {220.0f, 30.0f}), "0", 26,
                             kit::kCoinGold);
    if (readOut) readOut->countercoinstxt = owned;
    counter.magicbuttonanim2 = bonus.gameObject();
    // Hides the whole strip, which hangs on the dialog and not on the card. The bonus chest, the
    // open pictures and the "every chest" line were switched off one by one, so they stay hidden
    // when the strip is shown.
    chests.setActive(false);
    counter.magicboxbuttonss = chests;
}

}  // namespace steelshift::content
