#pragma once
// The SDK's one web request: NetworkHandler fetches the remote ad configuration document and hands the
// outcome to its delegate, a behaviour that also runs the waiting sequence (a handler has no scene object of
// its own).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/ref.hpp"
#include "platform/net/web_request.hpp"
#include "platform/xml/xml_document.hpp"

namespace PuxAdSdk {

/// Receives the outcome of a NetworkHandler's request and runs its timed sequence. Abstract.
class PUXNetworkHandlerDelegate : public steelshift::Behaviour {
public:
    /// The request failed (web error, a placeholder page, a document that does not parse).
    virtual void NetworkCallFailure(std::string_view errorMsg) = 0;
    /// The request brought a document (`data` is a view valid for this call only).
    virtual void NetworkCallSuccess(std::optional<std::string_view> data) = 0;
};

/// Fetches the remote configuration once. Plain object (not attached to a scene object), owned by a
/// std::shared_ptr (GameStartScript::networkobj); it serves one request and then lets go of its delegate.
class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
public:
    /// A handler reporting to `delegate`; `url` starts empty.
    explicit NetworkHandler(PUXNetworkHandlerDelegate& delegate);

    /// The address requested (GameStartScript::xmlURL, taken when the request starts).
    std::string url;
    /// Not used.
    std::string filePath;
    /// Not used.
    std::string package;
    /// Who receives the outcome and runs WaitForRequest; null once the request is answered.
    steelshift::Ref<PUXNetworkHandlerDelegate> networkDelegate;

    /// Not used.
    static inline std::string dataObj;
    /// Not used.
    static inline std::optional<steelshift::XmlDocument> xmlObj;
    /// Not used.
    static inline std::string xmlURL;

    /// The `Package` setter: ignores `value` and starts the request of GameStartScript::xmlURL, unless the
    /// network is unreachable ("Internet Not Available...").
    void Package(steelshift::Engine& engine, std::string_view value);
    /// Starts the GET of `url` and runs WaitForRequest on the delegate.
    void SendRequest(steelshift::Engine& engine);
    /// Waits for `request`, then reports success or failure to the delegate and forgets it.
    steelshift::Sequence WaitForRequest(std::shared_ptr<steelshift::WebRequest> request);
    /// Waits one frame at a time until `op` is done (not used).
    static steelshift::Sequence UntilDone(std::shared_ptr<steelshift::WebRequest> op);
};

}  // namespace PuxAdSdk
