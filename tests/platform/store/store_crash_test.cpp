// The store survives its process being killed at any moment, and a normal restart keeps everything.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "crash_harness.hpp"
#include "support/temp_dir.hpp"

namespace steelshift::testing {
namespace {

TEST(StoreCrash, ValuesSurviveAProcessRestart) {
    TempDir dir;
    const std::string run = crashWriterPath().string() + " " + dir.path().string() + " 5 > /dev/null";
    // Two runs of five frames each: the second goes on from what the first left.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(std::system(run.c_str()), 0) << run;

    const ProgressStore store = ProgressStore::open(dir.path());
    EXPECT_EQ(store.GetInt(kCrashCounterKey), 10);
    EXPECT_EQ(checkCrashFrame(store), "");
}

TEST(StoreCrash, KilledWriterNeverLosesACommittedFrame) {
    TempDir dir;
    const KillReport report = killWriterRepeatedly(dir.path(), 40, 20261223);
    EXPECT_EQ(report.kills, 40);
    // Most kills must land while frames are being committed, or the test proves little.
    EXPECT_GE(report.killsWithNewFrames, report.kills / 2);
    EXPECT_GT(report.lastPrinted, 0);
}

}  // namespace
}  // namespace steelshift::testing
