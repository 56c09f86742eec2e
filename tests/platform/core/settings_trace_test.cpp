// Settings files with overrides, and the trace's JSON lines.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

// Each key's value comes from the last source that sets it: links.count goes from 5 to 7 to 9 as
// the second file and then the arguments are applied.
TEST(Settings, FileThenOverrideFileThenCommandLine) {
    testing::TempDir dir;
    {
        // The stream is a temporary that closes at the end of its statement, so the file is
        // complete on disk before loadFile reads it. The two malformed lines stand sixth and
        // seventh, the numbers the error checks look for.
        std::ofstream(dir / "game.ini") << "# build settings\n"
                                           "title = Steelshift\n"
                                           "[links]\n"
                                           "privacy = \"https://example.org/privacy\"\n"
                                           "count = 5\n"
                                           "broken line\n"
                                           "[time\n";
        // With no section header, the dotted key reaches the same setting as count under [links]
        // in the first file.
        std::ofstream(dir / "local.ini") << "links.count = 7\nflag = yes\n";
    }
    Settings s;
    std::vector<std::string> errors;
    // A malformed line is reported in errors but does not make loadFile return false.
    ASSERT_TRUE(s.loadFile(dir / "game.ini", &errors));
    ASSERT_TRUE(s.loadFile(dir / "local.ini", &errors));
    // Both spellings of --set are covered, and "oops" is the one argument that must add an error.
    s.applyArguments({"--trace", "x.jsonl", "--set", "title=Other", "--set=links.count=9", "--set", "oops"},
                     &errors);

    EXPECT_EQ(s.getString("title"), "Other");
    EXPECT_EQ(s.getString("links.privacy"), "https://example.org/privacy");
    EXPECT_EQ(s.getInt("links.count"), 9);
    EXPECT_TRUE(s.getBool("flag"));
    EXPECT_EQ(s.getInt("title", -1), -1);  // not a number: the fallback
    EXPECT_FALSE(s.has("trace"));
    // Errors gather in call order: two from game.ini, none from local.ini, one from the arguments.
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
    // Two frames of the default length put the clock at 2/60 s, the 0.0333 expected as t below.
    game.runFrames(2);
    game.trace().emit("store", {{"key", "Coins \"x\"\n"}, {"value", 42}, {"on", true}, {"f", 0.5}});
    game.engine().log().info("tab\there");
    // The file is read while the trace still has it open, so buffered lines must be written out
    // first.
    game.trace().flush();

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // A raw newline from the key's value would split its event and give a third line here.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "{\"frame\":2,\"t\":0.03333333333333333,\"event\":\"store\",\"key\":\"Coins "
              "\\\"x\\\"\\n\",\"value\":42,"
              "\"on\":true,\"f\":0.5}");
    // Comparing from "event" onwards leaves out the frame and time fields.
    EXPECT_EQ(lines[1].substr(lines[1].find("\"event\"")),
              "\"event\":\"log\",\"level\":\"info\",\"text\":\"tab\\there\"}");

    const auto stores = game.traced("store");
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0].number("value"), 42.0);
    EXPECT_EQ(stores[0].json(), lines[0]);
}

// A frame of a huge number of events is held in memory only as far as a reader can tell events apart: each
// name once past the limit, and every event the reader asks for in full. The file misses nothing.
TEST(Trace, PastItsLimitRecordingHoldsEachNameOnceButTheFileGetsEveryEvent) {
    // The game only lends its folder; the trace under test is a separate object, so engine events
    // do not mix with the counted ones.
    testing::TestGame game({}, {}, testing::Platform::none);
    const auto file = game.folder() / "limited.jsonl";
    Trace trace;
    ASSERT_TRUE(trace.open(file));
    trace.setRecording(true);
    trace.setRecordingLimit(3, [](std::string_view event) { return event == "log"; });
    auto names = [](const std::vector<TraceEvent>& events) {
        std::vector<std::string> out;
        for (const TraceEvent& e : events) out.push_back(e.event);
        return out;
    };
    const std::vector<std::string> emitted = {"a", "b", "a", "a", "c", "log", "b", "log", "c", "d"};
    for (std::size_t i = 0; i < emitted.size(); ++i) trace.emit(emitted[i], {{"n", i}});
    // The first three events fill the limit. After that the fourth "a" and the later "b" and "c"
    // are dropped as names already held, "c" and "d" enter once as new names, and both "log"
    // events pass the predicate: seven of ten.
    EXPECT_EQ(names(trace.events()), (std::vector<std::string>{"a", "b", "a", "c", "log", "log", "d"}));

    // The next frame starts from nothing held.
    const std::vector<TraceEvent> frame = trace.takeEvents();
    EXPECT_EQ(frame.size(), 7u);
    // The names restart as well: three are held up to the limit, and the other two are dropped
    // because "a" is already there.
    for (int i = 0; i < 5; ++i) trace.emit("a");
    EXPECT_EQ(names(trace.events()), (std::vector<std::string>{"a", "a", "a"}));
    trace.clear();
    // A limit of 0 means no limit, so all five repeats are held.
    trace.setRecordingLimit(0);
    for (int i = 0; i < 5; ++i) trace.emit("a");
    EXPECT_EQ(trace.events().size(), 5u);
    trace.flush();

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The ten listed events plus two runs of five "a" make 20 lines, whatever was held, taken or
    // cleared in memory.
    ASSERT_EQ(lines.size(), emitted.size() + 10);
    for (std::size_t i = 0; i < emitted.size(); ++i) {
        EXPECT_NE(lines[i].find(cat("\"event\":\"", emitted[i], "\",\"n\":", i, "}")), std::string::npos)
            << lines[i];
    }
}

}  // namespace
}  // namespace steelshift
