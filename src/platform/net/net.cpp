/*
 * Carries GET requests from get() to a final state, moving them on once per frame. get() sorts by
 * scheme: file addresses wait in a list for the next beginFrame, http(s) goes to libcurl's multi
 * handle, and refusals finish at once. Results then pass through succeed or fail, and both report
 * to the trace. The lists and curl's callbacks hold plain pointers to requests that callers own,
 * so release must detach a request before it dies; a null net_ marks one that is not attached. In
 * replay, finished transfers are parked until their number is let through.
 */
#include "platform/net/net.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/text.hpp"
#include "platform/files/files.hpp"
#include "platform/net/file_address.hpp"

namespace steelshift {

namespace {

void initCurlOnce() {
    // Global set-up (TLS library and friends) once per process; never torn down, other engines may follow.
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)code;
}

// Plain ASCII folding: it does not depend on the locale and accepts negative char values, unlike
// std::tolower.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The scheme of an address in lower case ("" when it has none), by the URI grammar.
std::string schemeOf(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = lower(url[i]);
        const bool letter = c >= 'a' && c <= 'z';
        const bool more = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // A scheme starts with a letter; digits, plus, minus and dot may only follow. "HTTPS:"
        // yields "https", while "1a:" and "a/b:" yield nothing.
        if (!letter && !(i > 0 && more)) return {};
        scheme.push_back(c);
    }
    return scheme;
}

// Never returns 0, which curl reads as "use the default" or "no limit": 0.0002 s rounds to 0 and
// is raised to 1 ms.
long milliseconds(float seconds) {
    return std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0));
}

}  // namespace

std::string redactUrl(std::string_view url) {
    const std::size_t start = url.find("://");
    if (start == std::string_view::npos) return std::string(url);
    const std::size_t hostStart = start + 3;
    // User name and password can stand only before the first "/", "?" or "#", so an "@" later in
    // the address is left alone. With none of these, the host part runs to the end.
    const std::size_t hostEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
    // The last "@" counts, since a password may contain one: in u:p@w@host it is at index 5, and
    // only "host" is kept.
    const std::size_t at = url.substr(hostStart, hostEnd - hostStart).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return cat(url.substr(0, hostStart), url.substr(hostStart + at + 1));
}

// --- WebRequest ----------------------------------------------------------------

WebRequest::WebRequest(Token, std::string url) : url_(std::move(url)) {}

// A finished request has a null net_ and skips this, so it may outlive the service. A running one
// must leave the lists and curl before its memory goes, as both still point at it.
WebRequest::~WebRequest() {
    if (Net* net = net_) {
        net->release(*this);
        net->fail(*this, "cancelled: no one holds the request any more");
    }
}

void WebRequest::cancel() {
    if (done()) return;
    if (Net* net = net_) {
        net->release(*this);
        net->fail(*this, "cancelled");
    } else {
        // With no service attached there is no handle or list entry to undo, so the state is set
        // directly and no trace event is written.
        state_ = State::Failed;
        error_ = "cancelled";
    }
}

// --- Net -----------------------------------------------------------------------

Net::Net(Engine& engine)
    : engine_(&engine),
      reachable_(!engine.settings().getBool("net.offline", false)),
      connectTimeout_(engine.settings().getFloat("net.connect_timeout", NetDefaults::kConnectTimeout)),
      totalTimeout_(engine.settings().getFloat("net.total_timeout", NetDefaults::kTotalTimeout)),
      lowSpeedLimit_(engine.settings().getInt("net.low_speed_limit", NetDefaults::kLowSpeedLimit)),
      lowSpeedTime_(engine.settings().getFloat("net.low_speed_time", NetDefaults::kLowSpeedTime)),
      maxBytes_(static_cast<std::size_t>(
          std::max(1, engine.settings().getInt("net.max_bytes", static_cast<int>(NetDefaults::kMaxBytes))))),
      maxRedirects_(std::max(0, engine.settings().getInt("net.max_redirects", NetDefaults::kMaxRedirects))),
      proxy_(engine.settings().getString("net.proxy", "")),
      userAgent_(engine.settings().getString("net.user_agent", "Steelshift/0.1")) {
    static_assert(sizeof(WebRequest::curlError_) >= CURL_ERROR_SIZE, "curl writes CURL_ERROR_SIZE bytes");
    initCurlOnce();
    multi_ = curl_multi_init();
    // A null multi_ is tolerated: startHttp fails each request, and with no transfers beginFrame
    // returns before using it. File addresses still work.
    if (!multi_) engine_->log().error("web: libcurl could not start; every web request will fail");
}

Net::~Net() {
    // Must come first: it removes and frees the easy handles, which curl wants done before the
    // multi handle is cleaned up. A second run after an earlier shutdown finds empty lists.
    shutdown();
    if (multi_) curl_multi_cleanup(multi_);
}

std::shared_ptr<WebRequest> Net::get(std::string_view url, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(WebRequest::Token{}, std::string(url));
    // Zero in the options means the service's own setting.
    request->maxBytes_ = options.maxBytes > 0 ? options.maxBytes : maxBytes_;
    request->totalTimeout_ = options.totalTimeout > 0.0f ? options.totalTimeout : totalTimeout_;
    const std::string scheme = schemeOf(url);
    if (scheme == "file") {
        // Read in the next frame, like every other request, so callers see one behaviour.
        request->net_ = this;
        // Only a plain pointer is queued. If the caller drops the request before the next frame,
        // its destructor takes it off the list.
        fileReads_.push_back(request.get());
        return request;
    }
    if (scheme != "http" && scheme != "https") {
        fail(*request, cat("refused '", redactUrl(url),
                           "': only http and https addresses are fetched (file addresses only inside the "
                           "app's assets)"));
        return request;
    }
    // Tested after the file branch, so file addresses are served offline too.
    if (!reachable_) {
        fail(*request,
             "the network is unreachable (offline), so nothing was sent; requests work again once "
             "it is reachable");
        return request;
    }
    // This may already fail the request; the caller gets it either way and reads the reason from
    // it.
    startHttp(*request);
    return request;
}

// The easy handle belongs to this function until the multi handle has accepted it, so each earlier
// exit frees it here. The request gets easy_ and net_ only at the end; a failed start thus leaves
// nothing for its destructor or cancel to undo.
void Net::startHttp(WebRequest& r) {
    if (!multi_) return fail(r, "libcurl could not start, so no web request can be made");
    CURL* easy = curl_easy_init();
    if (!easy) return fail(r, "libcurl could not make a transfer (out of memory?)");

    // The safety options must all take, or the transfer does not run at all.
    bool ok = true;
    // Remembers any failure: once `ok` is false, later successes can't set it back.
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
#if LIBCURL_VERSION_NUM >= 0x075500
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, maxRedirects_ > 0 ? 1L : 0L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects_)));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(connectTimeout_)));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(r.totalTimeout_)));
    set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(std::max(0, lowSpeedLimit_))));
    set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(std::ceil(lowSpeedTime_)))));
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes_)));
    // An empty proxy turns off the environment's proxy variables too: where requests go is our setting's
    // call.
    set(curl_easy_setopt(easy, CURLOPT_PROXY, proxy_.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str()));
    if (!ok) {
        curl_easy_cleanup(easy);
        return fail(r, "libcurl refused the transfer's safety options; the request was not sent");
    }
    // Keeps curl from using signals for its timeouts, which don't mix well with several threads.
    // Results from here on are not checked, as the options that must hold were set above.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // curl writes into the request's own buffer, which therefore has to live as long as the
    // handle.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.curlError_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Net::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Net::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    // Lets collectFinished get from a finished handle back to its request.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return fail(r, "libcurl could not queue the transfer");
    }
    r.easy_ = easy;
    r.net_ = this;
    // Numbers are given only to transfers that were really queued, starting at 1. Refused, offline
    // and file requests use none, so a recording and its replay must count the same way.
    r.serial_ = ++serial_;
    transfers_.push_back(&r);
}

std::size_t Net::onBody(char* data, std::size_t size, std::size_t count, void* user) {
    WebRequest& r = *static_cast<WebRequest*>(user);
    const std::size_t n = size * count;
    // Counts the bytes that arrive, so a reply that declares no length is stopped too. With a
    // limit of 100 and 90 held, 10 more fit and 11 do not. The min keeps the unsigned subtraction
    // from wrapping.
    if (n > r.maxBytes_ - std::min(r.maxBytes_, r.body_.size())) {
        // Any count but n stops the transfer; the reason is kept for the error message.
        r.overLimit_ = true;
        return 0;
    }
    r.body_.append(data, n);
    return n;
}

// curl calls this once per header line, for each response in a redirect chain.
std::size_t Net::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    WebRequest& r = *static_cast<WebRequest*>(user);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    // "HTTP/1.1 404 Not Found": the reason phrase of the last response (after redirects) names the failure.
    if (line.starts_with("HTTP/")) {
        const std::size_t code = line.find(' ');
        // For "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the text starts at 13. A
        // status line with no phrase leaves reason_ empty.
        const std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        r.reason_.clear();
        if (reason != std::string_view::npos) {
            std::string_view text = line.substr(reason + 1);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
            // Capped at 64 characters, because the server chooses this text and it ends up in the
            // error message.
            r.reason_ = text.substr(0, 64);
        }
    }
    return n;
}

void Net::beginFrame() {
    // File reads come before the early return below, as they need no transfer to be running.
    if (!fileReads_.empty()) readFiles();
    if (transfers_.empty()) return;
    int running = 0;
    // Only does what is possible without waiting: sockets are non-blocking, names resolve in curl's thread.
    curl_multi_perform(multi_, &running);
    // While replies are held this only marks them finished, so the delivery below waits just for
    // those still under way.
    collectFinished();
    if (holding_ && !letThrough_.empty()) deliverLetThrough();
}

void Net::deliverLetThrough() {
    // Oldest first, as the recording let them through; one not started yet waits for its request.
    std::vector<std::uint64_t> later;
    // The exchange empties the member first; numbers that must wait are collected in `later` and
    // put back at the end.
    for (const std::uint64_t serial : std::exchange(letThrough_, {})) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const WebRequest* r) { return r->serial_ == serial; });
        if (it == transfers_.end()) {
            // A number above the last one given out belongs to a request still to come. A lower
            // one without a transfer was cancelled or delivered, and is dropped. With serial_ at
            // 3, a missing 2 is forgotten and 5 is kept.
            if (serial > serial_) later.push_back(serial);
            continue;
        }
        WebRequest& r = **it;
        // Waiting here is the point: the replay's frame must not begin before the reply the recording had.
        while (!r.finished_) {
            int running = 0;
            // Sleeps until a socket is ready, at most 50 ms a round. The loop ends even with a
            // silent server, because curl's time limits finish the transfer with an error.
            curl_multi_wait(multi_, nullptr, 0, 50, nullptr);
            curl_multi_perform(multi_, &running);
            collectFinished();
        }
        // Removes the entry from transfers_, so `it` must not be used afterwards; `r` refers to
        // the request itself and stays valid.
        finishTransfer(r, r.curlCode_);
    }
    letThrough_ = std::move(later);
}

void Net::readFiles() {
    // Empties the waiting list before any file is read, so a request added from here on is read in
    // the next frame. The swap also reuses both buffers.
    scratch_.swap(fileReads_);
    for (WebRequest* r : scratch_) {
        // The request has left the list, so a later cancel or destructor must find nothing to
        // release.
        r->net_ = nullptr;
        Result<std::filesystem::path> path = resolveAssetFileUrl(r->url_, engine_->paths().assets);
        if (!path) {
            fail(*r, path.error());
            continue;
        }
        Result<std::string> bytes = readWholeFile(path.value(), r->maxBytes_);
        if (!bytes) {
            fail(*r, bytes.error());
            continue;
        }
        r->body_ = std::move(bytes).value();
        succeed(*r);
    }
    scratch_.clear();
}

void Net::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the handle's removal: take what is needed first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        // curl hands the private pointer back as a char*; the casts below return it to the type
        // stored in startHttp.
        char* user = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &user);
        WebRequest& r = *static_cast<WebRequest*>(static_cast<void*>(user));
        if (holding_) {
            // Kept, handle and all, until the replay lets it through.
            r.finished_ = true;
            // curl reports each finished transfer once, so the result is saved for
            // deliverLetThrough. The request stays in transfers_, still counts as running and can
            // still be cancelled.
            r.curlCode_ = code;
            continue;
        }
        finishTransfer(r, code);
    }
}

// Ends one transfer, either straight from collectFinished or later from deliverLetThrough. The
// status is read before release, which frees the handle that holds it.
void Net::finishTransfer(WebRequest& r, int curlCode) {
    // Called while the request is still unfinished, and for failed transfers as well as good ones,
    // so replies are numbered in the order they are handed over.
    if (replyListener_) replyListener_(r.serial_);
    long status = 0;
    curl_easy_getinfo(r.easy_, CURLINFO_RESPONSE_CODE, &status);
    r.status_ = status;
    const std::string error = curlCode == CURLE_OK ? std::string() : transferError(r, curlCode);
    release(r);
    if (!error.empty()) return fail(r, error);
    // curl counts any answered request as a success, so the status decides here. With redirects
    // turned off a 302 ends here as a failure. The body received is kept.
    if (status < 200 || status > 299) {
        return fail(
            r, cat("HTTP ", status, r.reason_.empty() ? "" : " ", r.reason_, " from ", redactUrl(r.url_)));
    }
    succeed(r);
}

std::string Net::transferError(const WebRequest& r, int curlCode) const {
    const auto code = static_cast<CURLcode>(curlCode);
    // The buffer holds curl's specific message when it wrote one; otherwise the general text for
    // the code is used.
    const std::string detail =
        r.curlError_[0] ? std::string(r.curlError_) : std::string(curl_easy_strerror(code));
    // Comes before the switch because a stop from onBody reaches us as a plain write error, which
    // says nothing about size. The second test covers a declared length that curl itself turned
    // down.
    if (r.overLimit_ || code == CURLE_FILESIZE_EXCEEDED)
        return cat("the response is larger than the limit of ", r.maxBytes_,
                   " bytes (setting net.max_bytes), so the transfer was stopped");
    switch (code) {
        // The connect, total and low-speed limits all end in this one code, so the hint lists each
        // of them.
        case CURLE_OPERATION_TIMEDOUT:
            return cat("timed out: ", detail, " (", limitsHint(r), ")");
        case CURLE_COULDNT_CONNECT:
            return cat("could not connect: ", detail);
        case CURLE_COULDNT_RESOLVE_HOST:
            return cat("unknown host: ", detail);
        // get() has already checked the first address, so only a redirect can lead here.
        case CURLE_UNSUPPORTED_PROTOCOL:
            return cat("refused: a redirect led to an address that is not http or https (", detail, ")");
        case CURLE_TOO_MANY_REDIRECTS:
            return cat("more than ", maxRedirects_, " redirects (setting net.max_redirects): ", detail);
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            return cat("TLS check failed (the server needs a valid certificate for its host name): ", detail);
        default:
            return cat(curl_easy_strerror(code), ": ", detail);
    }
}

// The total limit is taken from the request, whose options may override the setting; the others
// are the service's.
std::string Net::limitsHint(const WebRequest& r) const {
    return cat("limits: net.connect_timeout ", connectTimeout_, " s, net.total_timeout ", r.totalTimeout_,
               " s, below net.low_speed_limit ", lowSpeedLimit_, " B/s for net.low_speed_time ",
               lowSpeedTime_, " s");
}

void Net::succeed(WebRequest& r) {
    r.state_ = WebRequest::State::Succeeded;
    r.error_.clear();
    complete(r);
}

// Sets the result but detaches nothing, so a request that was attached must be released before
// this call.
void Net::fail(WebRequest& r, std::string error) {
    r.state_ = WebRequest::State::Failed;
    r.error_ = std::move(error);
    engine_->log().debug("web: GET ", redactUrl(r.url_), " failed: ", r.error_);
    complete(r);
}

// The last step for both outcomes. The body size is what had arrived, which for a failure may be
// part of a reply.
void Net::complete(WebRequest& r) {
    Trace& trace = engine_->trace();
    if (!trace.enabled()) return;
    const std::string url = redactUrl(r.url_);
    trace.emit(
        "web",
        {{"op", "get"}, {"url", url}, {"status", r.status_}, {"bytes", r.body_.size()}, {"error", r.error_}});
}

// Detaches a request without deciding its result; callers follow up with succeed or fail. A set
// easy_ shows which list it is in.
void Net::release(WebRequest& r) {
    if (r.easy_) {
        // The handle must leave the multi handle before it is freed.
        curl_multi_remove_handle(multi_, r.easy_);
        curl_easy_cleanup(r.easy_);
        r.easy_ = nullptr;
        std::erase(transfers_, &r);
    } else {
        std::erase(fileReads_, &r);
    }
    // From here on cancel and the destructor no longer reach for the service.
    r.net_ = nullptr;
}

void Net::shutdown() {
    // Copies: release() edits the lists.
    for (WebRequest* r : std::vector<WebRequest*>(transfers_)) {
        // Clears net_, so callers may keep the request and drop it after the service is gone.
        release(*r);
        fail(*r, "cancelled: the engine shut down");
    }
    for (WebRequest* r : std::vector<WebRequest*>(fileReads_)) {
        release(*r);
        fail(*r, "cancelled: the engine shut down");
    }
}

bool Net::openUrl(std::string_view address) {
    const std::string scheme = schemeOf(address);
    const bool web = (scheme == "http" || scheme == "https") &&
                     address.substr(scheme.size()).starts_with("://") && address.size() > scheme.size() + 3;
    const bool market = scheme == "market" && address.substr(scheme.size()).starts_with("://");
    // Spaces and control characters have no place in a link and would matter once a launcher gets it.
    const bool clean = std::none_of(address.begin(), address.end(),
                                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
    if (!(web || market) || !clean) {
        engine_->log().warning("openUrl: refused '", address,
                               "': only http, https and market:// addresses are opened for the player");
        return false;
    }
    // Written only for accepted addresses, so the trace shows what the player would have been sent
    // to.
    engine_->trace().emit("url", {{"address", address}});
    engine_->log().info("openUrl: ", address, " (the desktop build records the address and opens nothing)");
    return true;
}

}  // namespace steelshift
