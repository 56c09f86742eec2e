#include "ads/network_handler.hpp"

#include "ads/game_start_script.hpp"
#include "ads/pux_utils.hpp"
#include "platform/net/net.hpp"

namespace PuxAdSdk {

using steelshift::Engine;
using steelshift::Sequence;
using steelshift::WebRequest;

NetworkHandler::NetworkHandler(PUXNetworkHandlerDelegate& delegate) : networkDelegate(delegate) {}

void NetworkHandler::Package(Engine& engine, std::string_view value) {
    (void)value;  // the address comes from the local configuration file, not from the package id
    url = steelshift::GameStartScript::xmlURL;
    // A tester's publisher on this machine (./play starts one) stands in for the address in the file.
    const std::string publisher = engine.settings().getString("ads.remote_config_override", "");
    if (publisher.starts_with("http://") || publisher.starts_with("https://")) url = publisher;
    if (!UtilsPuxSdk::isInternetConnected(engine)) {
        engine.log().info("Internet Not Available...");
        return;
    }
    SendRequest(engine);
}

void NetworkHandler::SendRequest(Engine& engine) {
    if (!networkDelegate) {
        engine.log().warning("PUX SDK: the network handler has no delegate left, so nothing is requested");
        return;
    }
    auto request = engine.service<steelshift::Net>().get(url);
    engine.log().info("URL is: ", url);
    networkDelegate->startSequence("WaitForRequest", WaitForRequest(std::move(request)));
}

Sequence NetworkHandler::WaitForRequest(std::shared_ptr<WebRequest> request) {
    // The static that owns this handler may be replaced while the request runs; the frame keeps it alive.
    const std::shared_ptr<NetworkHandler> keepAlive = weak_from_this().lock();
    co_await steelshift::done(request);
    if (!networkDelegate) co_return;
    Engine& engine = networkDelegate->engine();
    if (request->succeeded()) {
        const std::string& text = request->text();
        if (text.find("site-info") != std::string::npos) {
            // The publisher's host answers a missing file with its placeholder page, status 200.
            engine.log().info("URL is: ", url);
            networkDelegate->NetworkCallFailure("No Ad File Found");
        } else if (auto document = steelshift::XmlDocument::parse(text); !document) {
            // A broken download must not leave the run without ads: it counts as a failed fetch, so the
            // copy inside the app is read instead.
            engine.log().warning("WWW Error: ", document.error());
            networkDelegate->NetworkCallFailure(document.error());
        } else {
            engine.log().debug("WWW Ok!: ", text);
            networkDelegate->NetworkCallSuccess(std::string_view(text));
        }
    } else {
        engine.log().warning("WWW Error: ", request->error());
        networkDelegate->NetworkCallFailure(request->error());
    }
    networkDelegate = nullptr;
}

Sequence NetworkHandler::UntilDone(std::shared_ptr<WebRequest> op) {
    while (!op->done()) co_await steelshift::nextFrame();
}

}  // namespace PuxAdSdk
