// The store inside the engine: writes traced, committed at the engine's
// commit points, and there again after a restart.

#include <gtest/gtest.h>

#include "platform/store/store_service.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

struct CoinPickup : Behaviour {
    std::size_t pendingInFrame = 0;
    void update() override {
        store().SetInt("TotalCoins", store().GetInt("TotalCoins") + 50);
        store().SetString("BundleIdentifier", "com.steelshift.game");
        pendingInFrame = store().pendingWrites();
    }
};

TEST(StoreService, WritesAreTracedAndCommittedAtTheEndOfTheirFrame) {
    testing::TestGame game;
    CoinPickup* pickup = nullptr;
    game.build([&](World& w) { pickup = &w.object("Coin").get().addComponent<CoinPickup>(); });
    game.runFrames(2);
    EXPECT_EQ(pickup->pendingInFrame, 2u);     // visible at once, pending until the frame ends
    EXPECT_EQ(game.store().pendingWrites(), 0u);  // the end of the frame committed them
    EXPECT_EQ(game.store().GetInt("TotalCoins"), 100);

    const auto writes = game.traced("store");
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[2].text("key"), "TotalCoins");
    EXPECT_EQ(writes[2].number("value"), 100.0);
    EXPECT_EQ(writes[3].text("value"), "com.steelshift.game");
    EXPECT_EQ(writes[2].frame, 2);
}

TEST(StoreService, ASceneLoadCommitsFirstAndQuitCommitsLast) {
    testing::TempDir dir;
    std::size_t pendingWhenBuilt = 99;
    {
        EngineConfig config;
        config.paths.data = dir.path();
        config.scenes = {{"Menu", [&](World& w) {
                              pendingWhenBuilt = w.engine().service<StoreService>().store().pendingWrites();
                          }}};
        Engine engine(std::move(config));
        engine.log().setConsoleLevel(LogLevel::Error);
        ProgressStore& store = engine.addService<StoreService>(engine).store();
        store.SetInt("MissionOpen", 3);  // between frames, as a driver might
        engine.scenes().load("Menu");
        engine.tick(1.0 / 60);
        EXPECT_EQ(pendingWhenBuilt, 0u);
        store.SetInt("HighScore", 4200);
        engine.shutdown();
        EXPECT_EQ(store.pendingWrites(), 0u);
    }
    // A new run (a new engine on the same folder) reads what the last one stored.
    EngineConfig config;
    config.paths.data = dir.path();
    Engine engine(std::move(config));
    ProgressStore& store = engine.addService<StoreService>(engine).store();
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.GetInt("MissionOpen"), 3);
    EXPECT_EQ(store.GetInt("HighScore"), 4200);
}

}  // namespace
}  // namespace steelshift
