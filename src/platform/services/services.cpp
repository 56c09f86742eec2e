/*
 * Fills the engine with its platform services through one run of addService calls, whose sequence
 * fixes the order of their hooks, so moving a line changes how a frame runs.
 */
#include "platform/services/services.hpp"

#include "platform/ads_network/ad_network.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/audio/audio.hpp"
#include "platform/bridge/analytics.hpp"
#include "platform/bridge/android_bridge.hpp"
#include "platform/core/engine.hpp"
#include "platform/kits/joystick.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/net/net.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/render_world.hpp"
#include "platform/store/store_service.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift {

void installPlatformServices(Engine& engine) {
    engine.addService<StoreService>(engine);
    engine.addService<Net>(engine);
    engine.addService<Physics>(engine);
    engine.addService<Navigation>(engine);
    // Unlike the other services, this one is constructed without a reference to the engine.
    engine.addService<RenderWorld>();
    engine.addService<Ui>(engine);
    engine.addService<AdNetwork>(engine);
    // Keep this below Ui, so that joysticks move on touches already dispatched in the same frame.
    engine.addService<Joysticks>(engine);
    engine.addService<AnimationSystem>(engine);
    engine.addService<Audio>(engine);
    engine.addService<Analytics>(engine);
    engine.addService<AndroidBridge>(engine);
}

}  // namespace steelshift
