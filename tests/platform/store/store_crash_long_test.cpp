// The long version of the crash test (CTest label `long`): a thousand kills.

#include <gtest/gtest.h>

#include "crash_harness.hpp"
#include "support/temp_dir.hpp"

namespace steelshift::testing {
namespace {

TEST(StoreCrashLong, AThousandKillsNeverLoseACommittedFrame) {
    TempDir dir;
    const KillReport report = killWriterRepeatedly(dir.path(), 1000, 1223);
    EXPECT_EQ(report.kills, 1000);
    EXPECT_GE(report.killsWithNewFrames, report.kills / 2);
    std::printf("%d kills, %d of them mid-run; last counter %d\n", report.kills, report.killsWithNewFrames,
                report.lastPrinted);
}

}  // namespace
}  // namespace steelshift::testing
