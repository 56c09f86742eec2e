// Every example of the README and docs/ runs as written. An example is a line of a ```sh block, or an inline
// `command` that calls one of the project's programs with arguments (`./play --headless --seconds 5`,
// `steelshift --help`); a ```text block after <!-- file: NAME --> is a file the examples use (a run
// script). Synopses with placeholders (`steelshift --script FILE`) are not examples, nor are the commands
// that build, test or regenerate the repository (./test, cmake, ./run-benchmarks, tools/fuzz, tools/content),
// which the build itself runs.
//
// Each example runs with bash in a fresh folder that sees the repository's docs/, tests/, tools/ and
// assets/, with the programs on PATH and at their build/release paths, no display (so the game runs
// headless or says why not) and a private data folder. `./play ARGS` there is the game with ARGS, which is
// what ./play does with them once it has built the game. An example that opens the window plays until the
// reader closes it; here it gets two seconds of play (`--seconds 2` is added when it gives no length).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = STEELSHIFT_SOURCE_DIR;

struct Example {
    std::string where;  // "docs/scripts.md:7"
    std::string command;
};

struct Docs {
    std::vector<Example> examples;
    std::vector<std::pair<std::string, std::string>> files;  // name, contents
};

bool isProgram(const std::string& command) {
    static const std::regex program(
        R"(^(\./play|steelshift|steelshift-progress|steelshift-config|steelshift-publisher|build/release/\S+/steelshift[-a-z]*)\s+\S)");
    return std::regex_search(command, program);
}

bool isBuildCommand(const std::string& command) {
    static const std::regex build(
        R"(^(\./test|\./run-benchmarks|cmake|tools/fuzz/|tools/content/|STEELSHIFT_PRESET=|LD_PRELOAD=))");
    return std::regex_search(command, build);
}

// FILE, EVENT, KEY, N ... stand for what the reader fills in.
bool hasPlaceholder(const std::string& command) {
    static const std::regex placeholder(R"((^|\s)([A-Z]{2,}|[NS])(\s|$|\|))");
    return std::regex_search(command, placeholder);
}

Docs readDocs() {
    Docs docs;
    std::vector<fs::path> pages = {kRoot / "README.md"};
    for (const auto& entry : fs::directory_iterator(kRoot / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    static const std::regex fileMarker(R"(<!--\s*file:\s*(\S+)\s*-->)");
    static const std::regex inlineCode("`([^`]+)`");
    for (const fs::path& page : pages) {
        std::ifstream in(page);
        const std::string where = fs::relative(page, kRoot).string();
        std::string line, fence, pendingFile, block, continued;
        int number = 0, blockStart = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (fence.empty() && std::regex_search(line, m, fileMarker)) {
                pendingFile = m[1];
                continue;
            }
            if (line.starts_with("```")) {
                if (fence.empty()) {
                    fence = line.substr(3);
                    fence = fence.empty() ? "plain" : fence;
                    block.clear();
                    blockStart = number + 1;
                } else {
                    if (fence == "text" && !pendingFile.empty()) docs.files.emplace_back(pendingFile, block);
                    pendingFile.clear();
                    fence.clear();
                }
                continue;
            }
            if (!fence.empty()) {
                block += line + "\n";
                if (fence != "sh") continue;
                std::string command = continued + line;
                if (!command.empty() && command.back() == '\\') {
                    command.pop_back();
                    continued = command;
                    continue;
                }
                continued.clear();
                if (const auto hash = command.find(" #"); hash != std::string::npos) command.erase(hash);
                command = std::regex_replace(command, std::regex(R"(^\s+|\s+$)"), "");
                if (command.empty() || command.starts_with("#") || isBuildCommand(command)) continue;
                if (command == "./play") continue;  // the window; it builds the release game first
                docs.examples.push_back({where + ":" + std::to_string(number), command});
                (void)blockStart;
                continue;
            }
            for (auto it = std::sregex_iterator(line.begin(), line.end(), inlineCode);
                 it != std::sregex_iterator(); ++it) {
                const std::string command = (*it)[1];
                if (isProgram(command) && !hasPlaceholder(command) && !isBuildCommand(command))
                    docs.examples.push_back({where + ":" + std::to_string(number), command});
            }
        }
    }
    return docs;
}

// A folder where the examples run as a reader's shell at the repository's root would run them.
class ExampleFolder {
public:
    ExampleFolder() {
        for (const char* shared : {"docs", "tests", "tools", "assets"})
            fs::create_directory_symlink(kRoot / shared, dir_ / shared);
        const fs::path bin = dir_ / "bin";
        fs::create_directories(bin);
        const std::vector<std::pair<std::string, fs::path>> programs = {
            {"steelshift", STEELSHIFT_GAME},
            {"steelshift-progress", STEELSHIFT_PROGRESS_TOOL},
            {"steelshift-config", STEELSHIFT_CONFIG_TOOL},
            {"steelshift-publisher", STEELSHIFT_PUBLISHER_TOOL},
        };
        for (const auto& [name, target] : programs) {
            fs::create_symlink(target, bin / name);
            const fs::path release = dir_ / "build/release" / fs::relative(target, STEELSHIFT_BUILD_DIR);
            fs::create_directories(release.parent_path());
            fs::create_symlink(target, release);
        }
        std::ofstream play(dir_ / "play");
        play << "#!/bin/sh\nexec steelshift \"$@\"\n";
        play.close();
        fs::permissions(dir_ / "play", fs::perms::owner_all);
    }
    const fs::path& path() const { return dir_.path(); }

    // Runs `command`; its exit status, and what it printed in `output`.
    int run(const std::string& command, std::string* output) const {
        const fs::path log = dir_ / "output.txt";
        const std::string script = "cd '" + dir_.path().string() + "' && export PATH='" +
                                   (dir_ / "bin").string() + "':\"$PATH\" XDG_DATA_HOME='" +
                                   (dir_ / "xdg").string() +
                                   "' && unset DISPLAY WAYLAND_DISPLAY && timeout 120 bash -c " +
                                   quote(command) + " >'" + log.string() + "' 2>&1";
        const int status = std::system(("bash -c " + quote(script)).c_str());
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        *output = s.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    static std::string quote(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    testing::TempDir dir_{"steelshift-docs"};
};

// A game run in the window (not headless, not a question to the program) with no length of its own.
bool isOpenEndedWindowRun(const std::string& command) {
    static const std::regex game(R"(^(\./play|steelshift|build/release/\S+/steelshift)\s)");
    static const std::regex bounded(R"((^|\s)--(headless|help|seconds|frames|until)(\s|$))");
    return std::regex_search(command, game) && !std::regex_search(command, bounded);
}

TEST(DocsExamples, EveryExampleOfTheReadmeAndDocsRunsAsWritten) {
    const Docs docs = readDocs();
    ASSERT_GE(docs.examples.size(), 5u) << "the docs' examples were not found";
    ExampleFolder folder;
    for (const auto& [name, contents] : docs.files) {
        std::ofstream(folder.path() / name) << contents;
    }
    for (const Example& e : docs.examples) {
        std::string output;
        const std::string command = isOpenEndedWindowRun(e.command) ? e.command + " --seconds 2" : e.command;
        const int status = folder.run(command, &output);
        EXPECT_EQ(status, 0) << e.where << ": " << e.command << "\n" << output;
    }
}

TEST(DocsExamples, TheReadersPlaceholdersAndBuildCommandsAreNotRun) {
    EXPECT_TRUE(hasPlaceholder("steelshift --script FILE"));
    EXPECT_TRUE(hasPlaceholder("steelshift-progress get KEY"));
    EXPECT_FALSE(hasPlaceholder("steelshift-progress set MissionOpen int 9"));
    EXPECT_TRUE(isBuildCommand("./test -R Sequence"));
    EXPECT_TRUE(isProgram("./play --headless --seconds 5"));
    EXPECT_FALSE(isProgram("steelshift_ads"));
    EXPECT_FALSE(isProgram("steelshift"));
    EXPECT_TRUE(isOpenEndedWindowRun("./play --scene RunnerCourse"));
    EXPECT_TRUE(isOpenEndedWindowRun("steelshift --record run.txt"));
    EXPECT_FALSE(isOpenEndedWindowRun("steelshift --headless --script run.txt"));
    EXPECT_FALSE(isOpenEndedWindowRun("steelshift --help"));
    EXPECT_FALSE(isOpenEndedWindowRun("steelshift-progress list"));
}

}  // namespace
}  // namespace steelshift
