#pragma once
// What the ad configuration tests share: an engine with the web service, the documents the publisher's
// server and the app ship (built from attribute lists so a case can drop or change one), and a way to ship
// the enciphered local file into the test's asset folder.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/ads_sdk.hpp"
#include "platform/net/net.hpp"
#include "support/test_game.hpp"

namespace steelshift::testing {

/// The package id of every test engine.
inline constexpr std::string_view kPackage = "com.steelshift.game";
/// The pass phrase of every test engine (16 characters, as the build setting must have).
inline constexpr std::string_view kPassPhrase = "Tq7-vXw2#Lm9pRz4";

/// Attributes of one "IDs" element, in the order they are written.
using Attributes = std::vector<std::pair<std::string, std::string>>;

/// A complete, valid "IDs" element whose values start with `tag` ("remote", "local" ...), so a test can tell
/// which document was read. Network ids are given scrambled: decryptID of `tag` + "-admob-banner" is stored.
Attributes fullAttributes(std::string_view tag);
/// `attributes` without the one called `name`.
Attributes without(Attributes attributes, std::string_view name);
/// `attributes` with `name` set to `value` (added when missing).
Attributes with(Attributes attributes, std::string_view name, std::string_view value);
/// An ad configuration document with one "IDs" element per entry.
std::string configDocument(const std::vector<Attributes>& elements);
/// The local configuration file's plaintext: one "IDs" element naming the remote document.
std::string localConfig(std::string_view remoteUrl);
/// The same scramble as BrevanoAds::decryptID (its own inverse), for writing documents.
std::string scrambled(std::string_view id);

/// A test engine with the web service, the build settings of the ad configuration and short web limits.
class AdsGame {
public:
    /// `settings` (settings-file text) come after the defaults, so they override them.
    explicit AdsGame(std::string_view settings = "");

    /// Enciphers `plaintext` with kPassPhrase into StreamingAssets/com.steelshift.game.xml.
    void shipLocalFile(std::string_view plaintext);
    /// Writes `text` as StreamingAssets/`name` as it is.
    void shipStreamingAsset(std::string_view name, std::string_view text);
    /// Writes `document` as the text resource com.steelshift.game (Resources/com.steelshift.game.xml).
    void shipResource(std::string_view document);
    /// Adds the start-up host in a one-object scene; its start runs in the next frame.
    void addHost();
    /// Frames (sleeping a little between them, since the network runs on the wall clock) until `done` holds
    /// or `wall` passes; returns `done()`.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds wall = std::chrono::seconds(8));
    /// Pumps until the SDK reports the configuration handled.
    bool pumpUntilInitialised(std::chrono::milliseconds wall = std::chrono::seconds(8));

    /// Every log line and every trace event as text, for checks that a secret never shows.
    std::string everythingShown();

    TestGame game;
    Net& net;
};

}  // namespace steelshift::testing
