/*
 * Checks how the data folder is derived from two strings, the XDG data home and the home folder,
 * by running one parameterised test over a table of inputs and expected paths.
 */
#include "platform/core/paths.hpp"

#include <gtest/gtest.h>

namespace steelshift {
namespace {

struct FolderCase {
    const char* xdgDataHome;
    const char* home;
    // Holds no value when neither string is an absolute path, because then no folder can be
    // derived.
    std::optional<std::filesystem::path> expected;
};

class DataFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolder, FollowsTheXdgRules) {
    EXPECT_EQ(Paths::dataFolderFrom(GetParam().xdgDataHome, GetParam().home), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DataFolder,
    ::testing::Values(FolderCase{"/data", "/home/ana", "/data/steelshift"},
                      FolderCase{"", "/home/ana", "/home/ana/.local/share/steelshift"},
                      // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
                      FolderCase{"relative/data", "/home/ana", "/home/ana/.local/share/steelshift"},
                      FolderCase{"", "", std::nullopt}, FolderCase{"", "not/absolute", std::nullopt}));

}  // namespace
}  // namespace steelshift
