#pragma once
// GameStartScript: the start-up scene's host of the ad SDK (build index 0), the first of the game's own code
// to run. Before its first frame it stores the publisher links, makes the SDK's network handler and reads the
// enciphered local configuration file, whose "xmlURL" names the remote ad configuration document; then it
// hands over to BrevanoAds::setConfig, which fetches that document (or falls back to the copy inside the
// app). The screens that wait for the configuration are ShowLoadingPanel and NativeAdScene.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/network_handler.hpp"
#include "platform/core/engine.hpp"
#include "platform/xml/xml_document.hpp"

namespace steelshift {

class Net;

/// Start-up host and receiver of the remote configuration request.
class GameStartScript : public PuxAdSdk::PUXNetworkHandlerDelegate {
public:
    /// The app's package identifier (setting game.package_id).
    static inline std::string BundleIdentifier;
    /// The privacy-policy page (setting links.privacy).
    static inline std::string PrivacyPolicy;
    /// The publisher's developer page in the app store (setting links.more_apps).
    static inline std::string MoreApps;
    /// The deciphered local configuration text.
    static inline std::string dataObj;
    /// The remote document's address, from the local configuration's last "IDs" element.
    static inline std::string xmlURL;
    /// The parsed local configuration.
    static inline std::optional<XmlDocument> xmlObj;
    /// The SDK's network handler, made at every start; this behaviour is its delegate.
    static inline std::shared_ptr<PuxAdSdk::NetworkHandler> networkobj;

    /// Not used.
    std::string url;
    /// The local configuration file: streaming-assets folder + "/" + package id + ".xml".
    std::string filePath;
    /// The delegate the network handler was built with (this behaviour).
    Ref<PuxAdSdk::PUXNetworkHandlerDelegate> networkDelegate;

    /// Stores the links, makes the handler and, unless the SDK is initialised, reads the local file (through
    /// userDetailsXmlPath1 on Android, userDetailsXmlPath elsewhere).
    void start() override;
    /// Android: requests filePath as a file address, deciphers it and parses it.
    Sequence userDetailsXmlPath1();
    /// Other platforms: the first streaming-assets file whose name contains the package id goes to LoadFile.
    void userDetailsXmlPath();
    /// Reads `file` of the streaming-assets folder (never a name containing "meta"), deciphers and parses it.
    Sequence LoadFile(std::string file);
    /// Parses the deciphered local configuration, takes its "xmlURL" and calls BrevanoAds::setConfig.
    void temp_parsingxml(std::string text);
    /// Parses dataObj into xmlObj; false with a log line when it does not parse.
    bool ParseJson();
    /// xmlURL = the "xmlURL" of every "IDs" element of the root, in order; false when one has none.
    bool getIDs();

    /// The remote document could not be had: the copy inside the app is read (unless halted).
    void NetworkCallFailure(std::string_view errorMsg) override;
    /// The remote document arrived: it is parsed (or, when null, the copy inside the app).
    void NetworkCallSuccess(std::optional<std::string_view> data) override;

private:
    Net* webService();
    void decipherAndParse(std::string_view cipherText, std::string_view source);

    bool android_ = true;
    std::string title_;
};

}  // namespace steelshift
