// The web service against a real HTTP server on 127.0.0.1: bodies, error statuses, time and size limits,
// redirects, reachability, frame polling, file addresses, sequences waiting on a request, clean-up, and
// opening addresses for the player.

#include "platform/net/net.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "local_server.hpp"
#include "platform/net/file_address.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::LocalServer;
using testing::TestGame;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

Settings settingsFrom(std::string_view text) {
    Settings s;
    // Short limits so a broken case fails in seconds, not in the defaults' minute.
    s.loadText("net.connect_timeout = 2\nnet.total_timeout = 5\n", "test defaults");
    s.loadText(text, "test");
    return s;
}

// An engine with the web service installed. Frames take 1/60 s of engine time but the network runs on the
// wall clock, so pump() sleeps a little between frames and gives up after a wall-clock bound.
struct WebGame {
    explicit WebGame(std::string_view settings = "")
        : game({}, settingsFrom(settings)), net(game.engine().addService<Net>(game.engine())) {}

    bool pump(const std::function<bool()>& done, std::chrono::milliseconds wall = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + wall;
        game.runUntil(
            [&] {
                if (done() || std::chrono::steady_clock::now() > deadline) return true;
                std::this_thread::sleep_for(1ms);
                return false;
            },
            1e9);
        return done();
    }
    std::shared_ptr<WebRequest> fetch(std::string_view url) {
        auto request = net.get(url);
        EXPECT_TRUE(pump([&] { return request->done(); })) << "no answer for " << url;
        return request;
    }

    TestGame game;
    Net& net;
};

TEST(Web, TextAndBytesArriveAndAreTraced) {
    LocalServer server;
    WebGame web;
    const auto text = web.fetch(server.url("/text"));
    ASSERT_TRUE(text->succeeded()) << text->error();
    EXPECT_EQ(text->status(), 200);
    EXPECT_EQ(text->text(), "hello from the server");
    EXPECT_EQ(text->error(), "");

    const auto bytes = web.fetch(server.url("/bytes"));
    ASSERT_TRUE(bytes->succeeded()) << bytes->error();
    ASSERT_EQ(bytes->bytes().size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(bytes->bytes()[i], i);

    const auto events = web.game.traced("web");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text("op"), "get");
    EXPECT_EQ(events[0].text("url"), server.url("/text"));
    EXPECT_EQ(events[0].number("status"), 200);
    EXPECT_EQ(events[0].number("bytes"), 21);
    EXPECT_EQ(events[0].text("error"), "");
    EXPECT_EQ(events[1].number("bytes"), 256);
    EXPECT_EQ(web.net.runningCount(), 0u);
}

TEST(Web, CredentialsInTheAddressStayOutOfTheTraceAndTheLog) {
    LocalServer server;
    WebGame web;
    const std::string url = "http://player:hunter2@127.0.0.1:" + std::to_string(server.port()) + "/missing";
    const auto r = web.fetch(url);
    ASSERT_TRUE(r->done());
    const auto events = web.game.traced("web");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text("url"), server.url("/missing"));
    for (const auto& line : web.game.logLines()) EXPECT_FALSE(contains(line, "hunter2")) << line;
    EXPECT_EQ(redactUrl("https://a:b@host/p?q=@x"), "https://host/p?q=@x");
    EXPECT_EQ(redactUrl("https://host/p@x"), "https://host/p@x");
}

struct StatusCase {
    const char* path;
    long status;
    const char* error;
    const char* body;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.path; }
};

class WebStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(WebStatus, ErrorStatusesFailWithTheStatusAndKeepTheBody) {
    LocalServer server;
    WebGame web;
    const auto r = web.fetch(server.url(GetParam().path));
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->status(), GetParam().status);
    EXPECT_TRUE(contains(r->error(), GetParam().error)) << r->error();
    EXPECT_EQ(r->text(), GetParam().body);
    EXPECT_EQ(web.game.traced("web").at(0).number("status"), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Web, WebStatus,
                         ::testing::Values(StatusCase{"/missing", 404, "HTTP 404 Not Found", "no such page"},
                                           StatusCase{"/broken", 500, "HTTP 500 Internal Server Error",
                                                      "it broke"}));

TEST(Web, ConnectionRefusedIsAnError) {
    WebGame web;
    const auto r = web.fetch("http://127.0.0.1:" + std::to_string(testing::unusedPort()) + "/text");
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->status(), 0);
    EXPECT_TRUE(contains(r->error(), "could not connect")) << r->error();
}

TEST(Web, AStallingServerHitsTheTotalTimeOut) {
    LocalServer server;
    WebGame web("net.total_timeout = 0.5\n");
    const auto started = std::chrono::steady_clock::now();
    const auto r = web.fetch(server.url("/stall"));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(r->succeeded());
    EXPECT_TRUE(contains(r->error(), "timed out")) << r->error();
    EXPECT_TRUE(contains(r->error(), "net.total_timeout 0.5 s")) << r->error();
    EXPECT_GE(took, 400ms);
    EXPECT_LT(took, 4s);
}

class WebByteLimit : public ::testing::TestWithParam<const char*> {};

TEST_P(WebByteLimit, ABodyOverTheLimitAbortsTheTransfer) {
    LocalServer server;
    WebGame web("net.max_bytes = 1000\n");
    const auto r = web.fetch(server.url(GetParam()));
    EXPECT_FALSE(r->succeeded());
    EXPECT_TRUE(contains(r->error(), "larger than the limit of 1000 bytes")) << r->error();
    EXPECT_LE(r->text().size(), 1000u);
    // A request's own limit beats the setting.
    auto roomy = web.net.get(server.url(GetParam()), {.maxBytes = 100000});
    ASSERT_TRUE(web.pump([&] { return roomy->done(); }));
    EXPECT_TRUE(roomy->succeeded()) << roomy->error();
    EXPECT_EQ(roomy->text().size(), 64u * 1024u);
}

// With a length the limit is seen in the headers; chunked, it is caught while the body arrives.
INSTANTIATE_TEST_SUITE_P(Web, WebByteLimit, ::testing::Values("/big", "/big-chunked"));

TEST(Web, RedirectsAreFollowedOnlyToHttp) {
    LocalServer server;
    WebGame web("net.max_redirects = 3\n");
    const auto followed = web.fetch(server.url("/to-text"));
    ASSERT_TRUE(followed->succeeded()) << followed->error();
    EXPECT_EQ(followed->text(), "hello from the server");
    EXPECT_EQ(server.hits("/text"), 1);

    const auto toFile = web.fetch(server.url("/to-passwd"));
    EXPECT_FALSE(toFile->succeeded());
    EXPECT_TRUE(contains(toFile->error(), "not http or https")) << toFile->error();
    EXPECT_FALSE(contains(toFile->text(), "root:"));

    const auto loop = web.fetch(server.url("/loop"));
    EXPECT_FALSE(loop->succeeded());
    EXPECT_TRUE(contains(loop->error(), "more than 3 redirects")) << loop->error();
    EXPECT_EQ(server.hits("/loop"), 4);
}

TEST(Web, OtherSchemesAreRefusedAtOnce) {
    WebGame web;
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/", "127.0.0.1/text", "", "dict://x"}) {
        const auto r = web.net.get(url);
        EXPECT_TRUE(r->done()) << url;
        EXPECT_FALSE(r->succeeded()) << url;
        EXPECT_TRUE(contains(r->error(), "only http and https")) << r->error();
    }
    EXPECT_EQ(web.net.runningCount(), 0u);
}

TEST(Web, WhileUnreachableRequestsFailAtOnceAndNothingIsContacted) {
    LocalServer server;
    WebGame web;
    web.net.setReachable(false);
    EXPECT_FALSE(web.net.reachable());
    const auto r = web.net.get(server.url("/text"));
    ASSERT_TRUE(r->done());  // before any frame
    EXPECT_FALSE(r->succeeded());
    EXPECT_TRUE(contains(r->error(), "unreachable")) << r->error();
    for (int i = 0; i < 50; ++i) {
        web.game.runFrames(1);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(server.totalHits(), 0);
    EXPECT_EQ(web.game.traced("web").size(), 1u);

    web.net.setReachable(true);
    EXPECT_TRUE(web.fetch(server.url("/text"))->succeeded());
    EXPECT_EQ(server.totalHits(), 1);
}

TEST(Web, TheOfflineSettingStartsUnreachable) {
    WebGame offline("net.offline = true\n");
    EXPECT_FALSE(offline.net.reachable());
    WebGame online;
    EXPECT_TRUE(online.net.reachable());
}

TEST(Web, TransfersMoveOnlyWhileTheEngineTicks) {
    LocalServer server;
    WebGame web;
    const auto r = web.net.get(server.url("/text"));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(r->done());
    EXPECT_EQ(server.totalHits(), 0);
    EXPECT_TRUE(web.pump([&] { return r->done(); }));
    EXPECT_TRUE(r->succeeded()) << r->error();
}

TEST(Web, ASequenceWaitingOnTheRequestResumesWithTheResult) {
    struct Fetcher : Behaviour {
        std::string url;
        std::string result;
        int resumedInFrame = -1;
        Sequence Fetch() {
            auto request = net(*this).get(url);
            co_await done(request);
            result = request->succeeded() ? request->text() : request->error();
            resumedInFrame = static_cast<int>(time().frame());
        }
    };
    LocalServer server;
    WebGame web;
    Fetcher* fetcher = nullptr;
    web.game.build([&](World& w) { fetcher = &w.object("Fetcher").get().addComponent<Fetcher>(); });
    fetcher->url = server.url("/text");
    fetcher->startSequence("Fetch", fetcher->Fetch());
    EXPECT_TRUE(fetcher->isSequenceRunning("Fetch"));
    ASSERT_TRUE(web.pump([&] { return !fetcher->result.empty(); }));
    EXPECT_EQ(fetcher->result, "hello from the server");
    EXPECT_GT(fetcher->resumedInFrame, 0);
    EXPECT_FALSE(fetcher->isSequenceRunning("Fetch"));
}

TEST(Web, CancellingLettingGoAndShuttingDownFreeTheTransfers) {
    LocalServer server;
    std::shared_ptr<WebRequest> outlives;
    {
        WebGame web;
        const auto cancelled = web.net.get(server.url("/stall"));
        ASSERT_TRUE(web.pump([&] { return server.hits("/stall") == 1; }));
        cancelled->cancel();
        EXPECT_TRUE(cancelled->done());
        EXPECT_EQ(cancelled->error(), "cancelled");
        EXPECT_EQ(web.net.runningCount(), 0u);

        web.net.get(server.url("/stall"));  // nobody keeps it
        EXPECT_EQ(web.net.runningCount(), 0u);
        EXPECT_EQ(web.game.traced("web").size(), 2u);

        outlives = web.net.get(server.url("/stall"));
        ASSERT_TRUE(web.pump([&] { return server.hits("/stall") == 2; }));
        EXPECT_EQ(web.net.runningCount(), 1u);
    }
    // The engine went first: its request was finished and its handle freed (ASan checks the rest).
    EXPECT_TRUE(outlives->done());
    EXPECT_TRUE(contains(outlives->error(), "engine shut down")) << outlives->error();
    outlives->cancel();  // harmless once done
    EXPECT_EQ(outlives->error(), "cancelled: the engine shut down");
}

// File addresses, through the service: the asset folder is readable (even offline), nothing else is.
TEST(Web, FileAddressesReadOnlyTheAppsAssets) {
    WebGame web;
    const Paths& paths = web.game.engine().paths();
    fs::create_directories(paths.assets / "StreamingAssets");
    std::ofstream(paths.assets / "StreamingAssets" / "com.pux.robot.xml") << "shipped configuration";
    std::ofstream(paths.data / "secret.txt") << "player data";
    fs::create_symlink(paths.data / "secret.txt", paths.assets / "StreamingAssets" / "link.txt");
    web.net.setReachable(false);

    const auto inside = web.fetch(fileUrl(paths.assets / "StreamingAssets" / "com.pux.robot.xml"));
    ASSERT_TRUE(inside->succeeded()) << inside->error();
    EXPECT_EQ(inside->text(), "shipped configuration");

    const std::string refused[] = {
        fileUrl(paths.data / "secret.txt"),
        fileUrl(paths.assets / "StreamingAssets") + "/../../data/secret.txt",
        fileUrl(paths.assets / "StreamingAssets" / "link.txt"),
        "file:///etc/passwd",
    };
    for (const std::string& url : refused) {
        const auto r = web.fetch(url);
        EXPECT_FALSE(r->succeeded()) << url;
        EXPECT_TRUE(r->text().empty()) << url;
        EXPECT_TRUE(contains(r->error(), "outside the app's asset folder") || contains(r->error(), "'..'"))
            << r->error();
    }
    EXPECT_EQ(web.game.traced("web").size(), 5u);
}

TEST(Web, AFileAddressIsReadInTheNextFrame) {
    WebGame web;
    const Paths& paths = web.game.engine().paths();
    std::ofstream(paths.assets / "a.txt") << "a";
    const auto r = web.net.get(fileUrl(paths.assets / "a.txt"));
    EXPECT_FALSE(r->done());
    web.game.runFrames(1);
    EXPECT_TRUE(r->succeeded()) << r->error();
}

struct OpenCase {
    const char* address;
    bool opened;
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << "'" << c.address << "'"; }
};

class OpenUrl : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenUrl, OnlyWebAndStoreLinksAreOpenedAndEachIsRecorded) {
    WebGame web;
    EXPECT_EQ(web.net.openUrl(GetParam().address), GetParam().opened);
    const auto events = web.game.traced("url");
    if (GetParam().opened) {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].text("address"), GetParam().address);
        EXPECT_TRUE(web.game.logged(GetParam().address));
    } else {
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(web.game.logged("refused"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Web, OpenUrl,
    ::testing::Values(OpenCase{"market://details?id=com.pux.robot", true},
                      OpenCase{"https://play.google.com/store/apps/developer?id=Pux", true},
                      OpenCase{"HTTP://example.com/privacy", true}, OpenCase{"", false},
                      OpenCase{"file:///etc/passwd", false}, OpenCase{"javascript:alert(1)", false},
                      OpenCase{"intent://x#Intent;end", false}, OpenCase{"market:details", false},
                      OpenCase{"https://", false}, OpenCase{"https://a b", false},
                      OpenCase{"https://a\n--option", false}, OpenCase{"ftp://example.com/", false}));

}  // namespace
}  // namespace steelshift
