#pragma once
// The SDK's small helpers: its debug log, the reachability question, thin progress-store wrappers, and the
// reward callback interface.
//
// The SDK's statics are process-wide, but the services they reach (log, store, web) belong to an engine, so
// every operation that needs one takes the engine first.

#include <string>
#include <string_view>

namespace steelshift {
class Engine;
}

namespace PuxAdSdk {

/// What a rewarded video calls when the player shall be rewarded (BrevanoAds::callbackObj).
class IuserInIcentivizedCallback {
public:
    virtual ~IuserInIcentivizedCallback() = default;
    /// Grants the reward.
    virtual void incentivizeUsers() = 0;
};

/// Kept for the SDK's shape; it has no members.
class DataPrefs {};

/// Static utilities of the SDK. Main thread only.
class UtilsPuxSdk {
public:
    /// When false, Log() writes nothing; BrevanoAds::setConfig sets it from its debug flag.
    static inline bool isDebugOn = false;
    /// Store key remembering that the player rated the app.
    static inline std::string appRateKey = "PUXAppRatedOrNot";

    /// Writes `msg` to the engine log (debug level), only when isDebugOn.
    static void Log(steelshift::Engine& engine, std::string_view msg);
    /// True when the engine's web service counts the network as reachable (false without a web service).
    static bool isInternetConnected(steelshift::Engine& engine);

    // Progress-store wrappers; the game itself never calls them.
    /// True when the int stored under `name` is 1.
    static bool getBooleanValue(steelshift::Engine& engine, std::string_view name);
    /// Stores 1 or 0 under `name`.
    static void setBooleanValue(steelshift::Engine& engine, std::string_view name, bool value);
    /// The string stored under `name` ("" when missing).
    static std::string getStringValue(steelshift::Engine& engine, std::string_view name);
    /// Stores a string under `name`.
    static void setStringValue(steelshift::Engine& engine, std::string_view name, std::string_view value);
    /// The int stored under `name` (0 when missing).
    static int getIntValue(steelshift::Engine& engine, std::string_view name);
    /// Stores an int under `name`.
    static void setIntValue(steelshift::Engine& engine, std::string_view name, int value);
    /// Stores a placement id under `adName`.
    static void setAdID(steelshift::Engine& engine, std::string_view adName, std::string_view adID);
    /// The placement id stored under `adName` ("" when missing).
    static std::string getAdID(steelshift::Engine& engine, std::string_view adName);
    /// True when appRateKey holds 1.
    static bool isRated(steelshift::Engine& engine);
    /// Stores 1 under appRateKey.
    static void setRating(steelshift::Engine& engine);
};

}  // namespace PuxAdSdk
