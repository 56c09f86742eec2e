/*
 * Answers each call from a service looked up on the engine passed in, so no service pointer is
 * kept between calls. Booleans and the rating are the ints 1 and 0 in the progress store and
 * placement ids are plain strings there, so they share their keys with the int and string
 * wrappers. A setIntValue under a name therefore changes what getBooleanValue answers for that
 * name.
 */
#include "ads/pux_utils.hpp"

#include "platform/core/engine.hpp"
#include "platform/net/net.hpp"
#include "platform/store/store_service.hpp"

namespace PuxAdSdk {

namespace {

steelshift::ProgressStore& storeOf(steelshift::Engine& engine) {
    return engine.service<steelshift::StoreService>().store();
}

}  // namespace

void UtilsPuxSdk::Log(steelshift::Engine& engine, std::string_view msg) {
    if (!isDebugOn) return;
    engine.log().debug(msg);
}

bool UtilsPuxSdk::isInternetConnected(steelshift::Engine& engine) {
    // The carrier network and the local network are one question on this platform: can the web service
    // reach anything at all.
    const steelshift::Net* net = engine.findService<steelshift::Net>();
    // The null test has to stand first: without a web service the && stops there and reachable()
    // is not called. NetworkHandler::Package then treats the device as offline and sends nothing.
    return net != nullptr && net->reachable();
}

bool UtilsPuxSdk::getBooleanValue(steelshift::Engine& engine, std::string_view name) {
    // Exactly 1 is true; a 2 stored by setIntValue under the same name reads as false.
    return storeOf(engine).GetInt(name) == 1;
}

void UtilsPuxSdk::setBooleanValue(steelshift::Engine& engine, std::string_view name, bool value) {
    storeOf(engine).SetInt(name, value ? 1 : 0);
}

std::string UtilsPuxSdk::getStringValue(steelshift::Engine& engine, std::string_view name) {
    return storeOf(engine).GetString(name);
}

void UtilsPuxSdk::setStringValue(steelshift::Engine& engine, std::string_view name, std::string_view value) {
    storeOf(engine).SetString(name, value);
}

int UtilsPuxSdk::getIntValue(steelshift::Engine& engine, std::string_view name) {
    return storeOf(engine).GetInt(name, 0);
}

void UtilsPuxSdk::setIntValue(steelshift::Engine& engine, std::string_view name, int value) {
    storeOf(engine).SetInt(name, value);
}

void UtilsPuxSdk::setAdID(steelshift::Engine& engine, std::string_view adName, std::string_view adID) {
    storeOf(engine).SetString(adName, adID);
}

std::string UtilsPuxSdk::getAdID(steelshift::Engine& engine, std::string_view adName) {
    return storeOf(engine).GetString(adName);
}

bool UtilsPuxSdk::isRated(steelshift::Engine& engine) {
    return storeOf(engine).GetInt(appRateKey) == 1;
}

void UtilsPuxSdk::setRating(steelshift::Engine& engine) {
    storeOf(engine).SetInt(appRateKey, 1);
}

}  // namespace PuxAdSdk
