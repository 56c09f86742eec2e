// The one-way layers: every `#include "…"` under src/ must follow an arrow of the table in docs/layers.md
// (read from the file itself, so the table and the code cannot drift apart), and every folder of src/ must
// have a row there. There is no list of exceptions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace steelshift {
namespace {

namespace fs = std::filesystem;

// Both the table and the sources are found from this root, so the result does not depend on the
// folder the test is started in.
const fs::path kSource = STEELSHIFT_SOURCE_DIR;

/// folder -> the folders it may include.
using Arrows = std::map<std::string, std::set<std::string>>;

// The rows of the table in docs/layers.md: "| `folder` | `a`, `b`, ... |".
Arrows readTable(std::istream& doc) {
    Arrows arrows;
    // The whole line must match, with the folder name in backticks and made of lowercase letters
    // and underscores; headings and separator lines fall through. A row such as "| `ads` | `ads`,
    // `progress` |" gives ads the set {ads, progress}.
    const std::regex row(R"(^\|\s*`([a-z_]+)`\s*\|(.*)\|\s*$)");
    const std::regex name("`([a-z_]+)`");
    std::string line;
    while (std::getline(doc, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        // Indexing creates the entry even when the second cell names nothing, so a folder with an
        // empty row is still known to the table. Two rows for the same folder are merged.
        std::set<std::string>& allowed = arrows[m[1]];
        const std::string cell = m[2];
        // The iterator keeps pointing into cell, so the text has to be a named string that
        // outlives the loop, not a temporary.
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator();
             ++it)
            allowed.insert((*it)[1]);
    }
    return arrows;
}

Arrows layerTable() {
    std::ifstream doc(kSource / "docs" / "layers.md");
    // An ASSERT cannot be used in a function that returns a value. After this failure an empty
    // table is returned, so the folder checks that follow fail as well.
    EXPECT_TRUE(doc) << "docs/layers.md is missing";
    return readTable(doc);
}

/// What is wrong with `file` (a path below src/) including `target` (as written), or nullopt when the arrow
/// is allowed. A target without a folder is a header beside the file.
std::optional<std::string> badArrow(const Arrows& arrows, const std::string& file,
                                    const std::string& target) {
    const std::string from = file.substr(0, file.find('/'));
    const auto slash = target.find('/');
    // This comes before the row lookup, so a header beside the file is accepted even where the
    // file's folder has no row.
    if (slash == std::string::npos) return std::nullopt;
    // Only the first part of the path counts: "platform/core/world.hpp" becomes "platform", and
    // all its subfolders share one row.
    const std::string to = target.substr(0, slash);
    const auto row = arrows.find(from);
    if (row == arrows.end()) return "src/" + from + " has no row in docs/layers.md";
    // Tested before the row's own set, so "thirdparty/lib.hpp" is reported as an unknown folder
    // instead of a forbidden arrow. A target starting with "../" ends here too, since ".." cannot
    // be a row.
    if (!arrows.count(to))
        return file + " includes \"" + target + "\": '" + to + "' is not a folder of the table";
    if (!row->second.count(to))
        return file + " includes \"" + target + "\": " + from + " may not include " + to +
               " (docs/layers.md)";
    return std::nullopt;
}

TEST(Layers, TheTableNamesEveryFolderAndNobodyIncludesTheApp) {
    const Arrows arrows = layerTable();
    for (const auto& entry : fs::directory_iterator(kSource / "src")) {
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(arrows.count(entry.path().filename().string()))
            << "src/" << entry.path().filename().string() << " has no row in docs/layers.md";
    }
    for (const auto& [from, allowed] : arrows) {
        // badArrow grants no arrow from a folder to itself, so a row that leaves out its own name
        // would refuse includes written with the folder's path.
        EXPECT_TRUE(allowed.count(from)) << from << " may include itself";
        if (from != "app") {
            EXPECT_FALSE(allowed.count("app")) << from << " includes the app";
        }
    }
    // The set must be equal, so an extra arrow fails as well as a missing one. A table without
    // this row makes at() throw, which also fails the test.
    EXPECT_EQ(arrows.at("platform"), std::set<std::string>{"platform"})
        << "the platform knows nothing of the game";
}

struct ArrowCase {
    const char* file;
    const char* target;
    bool allowed;
};

TEST(Layers, TheCheckRefusesArrowsThatRunUpOrSideways) {
    // The cases run against the real table, so they pin the documented arrows as well as the
    // check. A deliberate change to the table may need a change here.
    const Arrows arrows = layerTable();
    const ArrowCase cases[] = {
        {"shell/main_menu.cpp", "ads/ad_placements.hpp", true},
        {"ads/brevano_ads.cpp", "shell/progress_rules.hpp", false},  // the old cycle
        {"ads/brevano_ads.cpp", "progress/progress_keys.hpp", true},
        {"platform/core/world.cpp", "progress/progress_keys.hpp", false},
        {"platform/ui/ui.cpp", "platform/core/world.hpp", true},
        {"shell/startup.cpp", "content/kit.hpp", false},
        {"content/kit.cpp", "app/window.hpp", false},
        {"app/main.cpp", "content/build_list.hpp", true},
        {"runner/runner.cpp", "player/cameras.hpp", true},
        {"player/cameras.cpp", "runner/runner.hpp", false},
        {"player/cameras.cpp", "shell/game_dialogs.hpp", true},
        {"shell/game_dialogs.cpp", "player/cameras.hpp", false},
        {"ads/cross_promo.cpp", "world/bomb.hpp", false},
        {"combat/gunman.cpp", "vehicles/car.hpp", false},
        {"progress/progress_keys.cpp", "shell/selection.hpp", false},
        {"shell/selection.cpp", "healthbar.hpp", true},
        {"shell/selection.cpp", "thirdparty/lib.hpp", false},
    };
    for (const ArrowCase& c : cases)
        EXPECT_EQ(!badArrow(arrows, c.file, c.target).has_value(), c.allowed) << c.file << " -> " << c.target;
}

TEST(Layers, EveryIncludeInTheSourcesFollowsTheTable) {
    const Arrows arrows = layerTable();
    // Only quoted includes match, so system headers are ignored. The anchor at the line's start
    // skips an include that has been commented out with two slashes.
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
        // The generic form separates with '/' on every platform, which is what badArrow splits on.
        const std::string file = fs::relative(entry.path(), kSource / "src").generic_string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            ++checked;
            // Not fatal, so one run lists all the forbidden includes.
            if (auto bad = badArrow(arrows, file, m[1])) ADD_FAILURE() << *bad;
        }
    }
    // Without a floor, a walk that matched no includes would pass with nothing checked.
    EXPECT_GT(checked, 100) << "the sources were not found under " << kSource;
}

}  // namespace
}  // namespace steelshift
