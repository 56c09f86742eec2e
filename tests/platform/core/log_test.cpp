// The log: a line goes to the console and the sinks that want its level, and a line nobody wants is never
// formatted, so a behaviour's per-frame debug line costs nothing while debug lines are off.

#include <gtest/gtest.h>

#include "heap_count.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {
namespace {

TEST(Log, ALineGoesOnlyWhereItsLevelIsWanted) {
    Engine engine;
    Log& log = engine.log();
    log.setConsoleLevel(LogLevel::Off);
    std::vector<std::string> warnings, all;
    const int warningSink = log.addSink([&](LogLevel, std::string_view t) { warnings.emplace_back(t); },
                                        LogLevel::Warning);
    EXPECT_FALSE(log.wants(LogLevel::Info));
    EXPECT_TRUE(log.wants(LogLevel::Warning));
    log.info("not for anyone");
    log.warning("door ", 3, " jammed");
    EXPECT_EQ(warnings, (std::vector<std::string>{"door 3 jammed"}));

    const int allSink = log.addSink([&](LogLevel l, std::string_view t) { all.push_back(cat(toString(l), ":", t)); });
    EXPECT_TRUE(log.wants(LogLevel::Debug));
    log.debug("seen");
    log.removeSink(allSink);
    EXPECT_FALSE(log.wants(LogLevel::Debug));
    log.debug("unseen");
    EXPECT_EQ(all, (std::vector<std::string>{"debug:seen"}));

    log.setSinkLevel(warningSink, LogLevel::Off);
    EXPECT_FALSE(log.wants(LogLevel::Error));
    log.error("nowhere");
    EXPECT_EQ(warnings.size(), 1u);
    log.setConsoleLevel(LogLevel::Debug);
    EXPECT_TRUE(log.wants(LogLevel::Debug));
}

TEST(Log, DebugLinesAreFormattedOnlyWhileTheConsoleOrTheTraceWantsThem) {
    Engine engine;
    Log& log = engine.log();
    const std::string picked(64, 'h');  // long enough that formatting it must allocate
    // Shipped default: console at Info, no trace.
    EXPECT_FALSE(log.wants(LogLevel::Debug));
    const long before = testing::heapAllocations();
    for (int frame = 0; frame < 100; ++frame) log.debug(picked, " Selected ", frame, " ", 0.5f);
    EXPECT_EQ(testing::heapAllocations(), before);

    // The trace listens from the moment it records, and its log events carry the debug line.
    engine.trace().setRecording(true);
    EXPECT_TRUE(log.wants(LogLevel::Debug));
    log.debug(picked, " Selected");
    const auto lines = engine.trace().events("log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text("text"), picked + " Selected");
    EXPECT_EQ(lines[0].text("level"), "debug");

    engine.trace().setRecording(false);
    EXPECT_FALSE(log.wants(LogLevel::Debug));
    EXPECT_TRUE(log.wants(LogLevel::Info));  // the console still shows info lines
}

}  // namespace
}  // namespace steelshift
