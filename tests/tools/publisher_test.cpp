// steelshift-publisher: what it serves from a site folder, and the game's whole online start-up against the
// shipped site, as ./play runs it: configuration fetched, every cross-promotion picture cached, not one
// warning in the log.

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/session.hpp"
#include "content/build_list.hpp"
#include "platform/net/net.hpp"
#include "publisher.hpp"
#include "support/temp_dir.hpp"
#include "support/test_game.hpp"

namespace steelshift::publisher {
namespace {

namespace fs = std::filesystem;
using steelshift::testing::TempDir;

// The parent folders come first because an ofstream does not create them, and a failed open would
// pass silently here. Binary mode keeps the bytes as given, so bodies can be compared exactly. The
// stream is a temporary and closes at the end of its statement, so the file is complete before the
// next step reads it.
void write(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Calls answer() directly, without a socket: the result comes from the folder, the request path
// and the origin passed in.
TEST(Publisher, ServesTheSiteFolderAndNothingOutsideIt) {
    TempDir site;
    // The placeholder stands in the document twice, so a replacement that stopped at the first one
    // would fail the body comparison.
    write(site / "adconfig/com.example.game.xml",
          R"(<IDs xmlURL="{{origin}}/adconfig/x.xml" A="{{origin}}/b"/>)");
    write(site / "moreadicons/com.example.a.png", "PNG bytes");
    // This file really exists one level above the site, so a 404 for the two paths that lead to it
    // means they were refused, not that nothing was found.
    write(site.path().parent_path() / "outside.txt", "secret");
    struct Case {
        std::string path;
        int status;
        std::string type;
        std::string body;
    };
    // The last three paths are near misses of a picture that exists: a doubled slash, no leading
    // slash and an encoded zero byte. None of them may be turned into a match. A folder gets 404
    // with or without its final slash.
    const Case cases[] = {
        {"/adconfig/com.example.game.xml", 200, "application/xml",
         R"(<IDs xmlURL="http://127.0.0.1:4242/adconfig/x.xml" A="http://127.0.0.1:4242/b"/>)"},
        {"/moreadicons/com.example.a.png", 200, "image/png", "PNG bytes"},
        {"/moreadicons/com.example.b.png", 404, "", ""},
        {"/moreadicons/", 404, "", ""},
        {"/moreadicons", 404, "", ""},
        {"/../outside.txt", 404, "", ""},
        {"/moreadicons/../../outside.txt", 404, "", ""},
        {"/moreadicons//com.example.a.png", 404, "", ""},
        {"moreadicons/com.example.a.png", 404, "", ""},
        {"/moreadicons/com.example.a.png%00", 404, "", ""},
    };
    for (const Case& c : cases) {
        const Answer a = answer(site.path(), c.path, "http://127.0.0.1:4242");
        EXPECT_EQ(a.status, c.status) << c.path;
        // For a 404 only the status counts; the empty type and body in the table are not compared.
        if (c.status != 200) continue;
        EXPECT_EQ(a.contentType, c.type) << c.path;
        EXPECT_EQ(a.body, c.body) << c.path;
    }
    // It lies beside the site folder, not in it, so it is removed by hand.
    fs::remove(site.path().parent_path() / "outside.txt");
}

TEST(Publisher, PaintsThreeDistinctPicturesForEachSiblingApp) {
    TempDir folder;
    std::string error;
    for (const char* package : {"com.steelshift.robotcity", "com.steelshift.parkingpro", "org.other.thing"}) {
        ASSERT_TRUE(writePictures(folder.path(), package, &error)) << error;
        std::vector<std::vector<unsigned char>> pixels;
        for (const char* suffix : {".png", ".1.png", ".2.png"}) {
            int w = 0, h = 0, n = 0;
            const fs::path file = folder / (std::string(package) + suffix);
            // The last argument asks for four channels whatever the file holds, so the buffer is w
            // * h * 4 bytes; n only reports the file's own count.
            unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
            ASSERT_NE(data, nullptr) << file;
            EXPECT_EQ(w, kPictureSide);
            EXPECT_EQ(h, kPictureSide);
            // The cast makes the product a size_t, and the pixels are copied because stb's buffer
            // is freed on the next line.
            pixels.emplace_back(data, data + static_cast<std::size_t>(w) * h * 4);
            stbi_image_free(data);
        }
        // Decoded pixels are compared, not file bytes, so the pictures must differ in what is
        // drawn.
        EXPECT_NE(pixels[0], pixels[1]) << package;
        EXPECT_NE(pixels[1], pixels[2]) << package;
    }
    // Same picture number, different package: the package id must change the painting too.
    EXPECT_NE(paintPicture("com.steelshift.robotcity", 0), paintPicture("com.steelshift.parkingpro", 0));
    // A package name with a path in it gives false and a reason in `error`; only part of that text
    // is checked.
    EXPECT_FALSE(writePictures(folder.path(), "../escape", &error));
    EXPECT_NE(error.find("not a package id"), std::string::npos);
}

TEST(Publisher, AnswersOverHttpOn127001WithItsOwnAddressInTheDocuments) {
    TempDir site;
    write(site / "adconfig/doc.xml", "<IDs PackageA=\"{{origin}}/moreadicons/a.png\"/>");
    // Port 0 lets the system pick a free port. The address is known only once the server is up,
    // which is why the document carries a placeholder.
    Server server(site.path(), 0);
    ASSERT_GT(server.port(), 0);
    steelshift::testing::TestGame game;
    auto request = game.engine().service<Net>().get(server.origin() + "/adconfig/doc.xml");
    // The request finishes while the game's frames run, so the test pumps them until it is done.
    ASSERT_TRUE(game.pump([&] { return request->done(); }));
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->text(), "<IDs PackageA=\"" + server.origin() + "/moreadicons/a.png\"/>");
    auto missing = game.engine().service<Net>().get(server.origin() + "/adconfig/none.xml");
    ASSERT_TRUE(game.pump([&] { return missing->done(); }));
    // A 404 also ends as done, so done() alone does not tell success from failure.
    EXPECT_FALSE(missing->succeeded());
    // The failed request counts as well: one document and one missing file make 2.
    EXPECT_EQ(server.requests(), 2);
    EXPECT_THROW(Server(site / "no-such-folder", 0), std::runtime_error);
}

// The first run of a newcomer: ./play starts the publisher on a free port and points the game at it.
TEST(Publisher, TheGamesFirstRunGoesOnlineWithWorkingIconsAndNoWarnings) {
    // Declared before the engine, so it is destroyed after it and can answer for as long as the
    // engine exists.
    Server server(STEELSHIFT_PUBLISHER_SITE, 0);
    TempDir dir;
    auto options = app::parseOptions(
        {"--headless", "--data-dir", (dir / "data").string(), "--set",
         std::string("paths.assets=") + STEELSHIFT_ASSETS, "--set",
         "ads.remote_config_override=" + server.origin() + "/adconfig/com.steelshift.game.xml", "--set",
         "ads.icon_server=" + server.origin() + "/", "--set", "log.console=error"});
    ASSERT_TRUE(options.ok()) << options.error();
    auto made = app::makeEngine(options.value(), content::gameScenes(), "steelshift");
    ASSERT_TRUE(made.ok()) << made.error();
    Engine& engine = *made.value();
    std::vector<std::string> problems;
    // The sink gathers warnings and worse from here on, whatever the console shows.
    engine.log().addSink([&](LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning) problems.emplace_back(text);
    });
    // The start-up scene's two icons take PackageA and PackageB.
    const std::vector<std::string> pictures = {"robotcity", "parkingpro"};
    // Two apps with three pictures each make six files, looked for in the game's own data folder.
    auto allCached = [&] {
        for (const auto& p : pictures)
            for (const char* suffix : {".png", ".1.png", ".2.png"})
                if (!fs::exists(dir / "data" / ("com.steelshift." + p + suffix))) return false;
        return true;
    };
    // The menu comes after the configured big-banner wait; the pictures are cached on the way. Frames go at
    // the pace of a window's, so the downloads have the time they have in a player's first run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    // Both conditions must hold in the same check. The deadline only ends the waiting; the asserts
    // below then say which half was missing.
    while (!(engine.scenes().activeIndex() == 1 && allCached()) &&
           std::chrono::steady_clock::now() < deadline) {
        engine.tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    ASSERT_EQ(engine.scenes().activeIndex(), 1) << "the main menu";
    ASSERT_TRUE(allCached());
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // 1 + 3 * 2 = 7; a repeated download would raise the count.
    EXPECT_EQ(server.requests(), 1 + 3 * static_cast<int>(pictures.size()))
        << "the document, then each picture once";
    // Shut down while the server and the list the sink writes to still exist.
    engine.shutdown();
}

}  // namespace
}  // namespace steelshift::publisher
