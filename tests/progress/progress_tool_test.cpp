// steelshift-progress, run as a player or tester would, against a temporary data folder.

#include "progress_tool.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/store/progress_store.hpp"
#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int exit;
    std::string out;
    std::string err;
};

class ProgressTool : public ::testing::Test {
protected:
    // The folder option goes in front of the arguments under test, and no default folder is given,
    // so the tool can work only in the temporary one. Even an empty argument list therefore
    // arrives as an option without a command.
    ToolRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", dir_.path().string()});
        return runWithDefault(args, std::nullopt);
    }

    // Nothing is added to the arguments here, so a test can choose the default folder itself or
    // leave it out.
    static ToolRun runWithDefault(const std::vector<std::string>& args,
                                  const std::optional<fs::path>& folder) {
        std::ostringstream out;
        std::ostringstream err;
        const int exit = runProgressTool(args, out, err, folder);
        return {exit, out.str(), err.str()};
    }

    fs::path file() const { return dir_.path() / ProgressStore::kFileName; }

    // GoogleTest builds a new fixture for each test, so every test starts with its own folder and
    // no progress from another.
    testing::TempDir dir_;
};

TEST_F(ProgressTool, SetValuesAreWhatTheGameReads) {
    EXPECT_EQ(run({"set", "MissionOpen", "int", "4"}).exit, kToolOk);
    EXPECT_EQ(run({"set", "TotalCoins", "int", "-5"}).exit, kToolOk)
        << "a negative value is a value, not an option";
    EXPECT_EQ(run({"set", "BundleIdentifier", "string", "com.example game"}).exit, kToolOk);
    EXPECT_EQ(run({"set", "", "int", "1"}).exit, kToolOk);

    const ToolRun list = run({"list"});
    EXPECT_EQ(list.exit, kToolOk);
    // The list is in order of key name, not in the order the values were set, and the empty name
    // comes first. Names and string values are quoted, which keeps the empty key visible.
    EXPECT_EQ(list.out,
              "\"\"\tint\t1\n"
              "\"BundleIdentifier\"\tstring\t\"com.example game\"\n"
              "\"MissionOpen\"\tint\t4\n"
              "\"TotalCoins\"\tint\t-5\n");
    // Unlike the list, get prints the bare value without quotes.
    EXPECT_EQ(run({"get", "BundleIdentifier"}).out, "com.example game\n");

    // The values are read back through the store itself, so the check does not rest on the tool
    // agreeing with its own output.
    const ProgressStore store = ProgressStore::open(dir_.path());
    EXPECT_EQ(store.GetInt("MissionOpen"), 4);
    EXPECT_EQ(store.GetInt(""), 1);
    EXPECT_EQ(store.GetString("BundleIdentifier"), "com.example game");
}

TEST_F(ProgressTool, GetOfAMissingKeyTellsTheDefault) {
    // Another key is stored first, so the progress file exists and it is the key alone that is
    // missing.
    ASSERT_EQ(run({"set", "TotalKeys", "int", "3"}).exit, kToolOk);
    const ToolRun missing = run({"get", "HighScore"});
    EXPECT_EQ(missing.exit, kToolKeyNotStored);
    EXPECT_EQ(missing.out, "");
    // The default is told on the error stream while the normal output stays empty, so a script
    // capturing the output cannot take the default for a stored value.
    EXPECT_NE(missing.err.find("the game reads it as 0"), std::string::npos) << missing.err;
}

TEST_F(ProgressTool, AValueOfTheWrongTypeIsStoredWithAWarning) {
    const ToolRun set = run({"set", "MissionOpen", "string", "4"});
    EXPECT_EQ(set.exit, kToolOk);
    EXPECT_NE(set.err.find("the game reads \"MissionOpen\" as int"), std::string::npos) << set.err;
    EXPECT_NE(run({"list"}).out.find("(the game reads"), std::string::npos);
}

TEST_F(ProgressTool, ReadingDoesNotCreateAProgressFile) {
    EXPECT_EQ(run({"list"}).exit, kToolOk);
    EXPECT_EQ(run({"get", "MissionOpen"}).exit, kToolKeyNotStored);
    // With nothing stored, reset succeeds and makes no file either, although it is a command that
    // changes progress.
    EXPECT_EQ(run({"reset"}).exit, kToolOk);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(ProgressTool, ResetKeepsABackupOfWhatItRemoves) {
    ASSERT_EQ(run({"set", "MissionOpen", "int", "7"}).exit, kToolOk);
    const ToolRun reset = run({"reset"});
    ASSERT_EQ(reset.exit, kToolOk) << reset.err;
    EXPECT_EQ(run({"list"}).out, "");

    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        // The folder may hold files other than the backup, so they are picked out by the start of
        // their names.
        if (entry.path().filename().string().starts_with("progress.sqlite.backup-"))
            backups.push_back(entry.path());
    }
    // This has to be an ASSERT, because the lines below read backups[0], which does not exist if
    // no backup was made.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(reset.out.find(backups[0].string()), std::string::npos) << "the tool says where the backup is";
    // Copied back over the progress file, as the tool's message says, the backup is the old progress.
    testing::TempDir restored;
    fs::copy_file(backups[0], restored.path() / ProgressStore::kFileName);
    EXPECT_EQ(ProgressStore::open(restored.path()).GetInt("MissionOpen"), 7);
}

TEST_F(ProgressTool, TheDefaultFolderIsUsedWithoutDataDir) {
    ASSERT_EQ(runWithDefault({"set", "Cash", "int", "100"}, dir_.path()).exit, kToolOk);
    EXPECT_EQ(ProgressStore::open(dir_.path()).GetInt("Cash"), 100);
    // With neither the option nor a default folder there is nowhere to look, and that counts as a
    // usage error rather than as empty progress.
    const ToolRun noFolder = runWithDefault({"list"}, std::nullopt);
    EXPECT_EQ(noFolder.exit, kToolUsage);
    EXPECT_NE(noFolder.err.find("--data-dir"), std::string::npos) << "the message names the fix";
}

class ProgressToolUsage : public ProgressTool,
                          public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(ProgressToolUsage, AWrongCommandLineChangesNothing) {
    const ToolRun result = run(GetParam());
    EXPECT_EQ(result.exit, kToolUsage);
    EXPECT_NE(result.err.find("usage:"), std::string::npos);
    // The folder starts empty, so a file here would mean that the tool had written before it
    // finished checking its arguments.
    EXPECT_FALSE(fs::exists(file()));
}

// The number cases cover a word, a fraction and 2147483648, one more than the largest 32-bit
// signed integer. None may be rounded, cut short or wrapped into a value that is then stored.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ProgressToolUsage,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"show"},
                      std::vector<std::string>{"get"}, std::vector<std::string>{"list", "extra"},
                      std::vector<std::string>{"set", "MissionOpen", "int"},
                      std::vector<std::string>{"set", "MissionOpen", "int", "four"},
                      std::vector<std::string>{"set", "MissionOpen", "int", "4.5"},
                      std::vector<std::string>{"set", "MissionOpen", "int", "2147483648"},
                      std::vector<std::string>{"set", "MissionOpen", "float", "4"},
                      std::vector<std::string>{"--verbose", "list"}));

}  // namespace
}  // namespace steelshift
