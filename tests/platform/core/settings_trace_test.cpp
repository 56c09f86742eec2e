// Settings files with overrides, and the trace's JSON lines.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/engine.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

TEST(Settings, FileThenOverrideFileThenCommandLine) {
    testing::TempDir dir;
    {
        std::ofstream(dir / "game.ini") << "# build settings\n"
                                           "title = Steelshift\n"
                                           "[links]\n"
                                           "privacy = \"https://example.org/privacy\"\n"
                                           "count = 5\n"
                                           "broken line\n"
                                           "[time\n";
        std::ofstream(dir / "local.ini") << "links.count = 7\nflag = yes\n";
    }
    Settings s;
    std::vector<std::string> errors;
    ASSERT_TRUE(s.loadFile(dir / "game.ini", &errors));
    ASSERT_TRUE(s.loadFile(dir / "local.ini", &errors));
    s.applyArguments({"--trace", "x.jsonl", "--set", "title=Other", "--set=links.count=9", "--set", "oops"},
                     &errors);

    EXPECT_EQ(s.getString("title"), "Other");
    EXPECT_EQ(s.getString("links.privacy"), "https://example.org/privacy");
    EXPECT_EQ(s.getInt("links.count"), 9);
    EXPECT_TRUE(s.getBool("flag"));
    EXPECT_EQ(s.getInt("title", -1), -1);  // not a number: the fallback
    EXPECT_FALSE(s.has("trace"));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("game.ini:6: expected 'key = value'"), std::string::npos);
    EXPECT_NE(errors[1].find("game.ini:7"), std::string::npos);
    EXPECT_NE(errors[2].find("--set expects key=value"), std::string::npos);
    EXPECT_FALSE(s.loadFile(dir / "missing.ini", &errors));
}

TEST(Trace, WritesOneEscapedJsonObjectPerLine) {
    testing::TestGame game({}, {}, testing::Platform::none);
    const auto file = game.folder() / "trace.jsonl";
    ASSERT_TRUE(game.trace().open(file));
    game.runFrames(2);
    game.trace().emit("store", {{"key", "Coins \"x\"\n"}, {"value", 42}, {"on", true}, {"f", 0.5}});
    game.engine().log().info("tab\there");
    game.trace().flush();

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "{\"frame\":2,\"t\":0.03333333333333333,\"event\":\"store\",\"key\":\"Coins "
              "\\\"x\\\"\\n\",\"value\":42,"
              "\"on\":true,\"f\":0.5}");
    EXPECT_EQ(lines[1].substr(lines[1].find("\"event\"")),
              "\"event\":\"log\",\"level\":\"info\",\"text\":\"tab\\there\"}");

    const auto stores = game.traced("store");
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0].number("value"), 42.0);
    EXPECT_EQ(stores[0].json(), lines[0]);
}

}  // namespace
}  // namespace steelshift
