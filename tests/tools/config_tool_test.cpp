// steelshift-config: round trips, where the pass phrase may come from, and what it refuses.

#include "config_tool.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/crypto/config_cipher.hpp"
#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

constexpr const char* kPhrase = "Rv4tHq8ZmW2sLc6N";
// The element name AdConfig doubles as a marker: the round trip test looks for it to tell whether
// plain text shows through.
constexpr const char* kDocument =
    "<?xml version=\"1.0\"?>\n<AdConfig><IDs xmlURL=\"http://127.0.0.1/x.xml\"/></AdConfig>\n";

// Binary mode keeps every byte as stored, so comparing the result with the original text is exact.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::filesystem::path& p, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool opens it.
    std::ofstream(p, std::ios::binary) << text;
}

struct ToolRun {
    // Starts at a value the tests never expect, so it cannot pass for a result.
    int exit = -1;
    std::string out;
    std::string err;
};

// Calls the tool inside the test process, with string streams for its output and `env` as its
// whole environment. A pass phrase variable set on the machine running the tests therefore cannot
// change a result through this lookup.
ToolRun run(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
    std::ostringstream out, err;
    ToolRun r;
    r.exit = runConfigTool(args, out, err, [&env](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        // Unset and set-but-empty stay different answers: nullopt here, an empty string below. The
        // refusal cases expect "no pass phrase" for the first and "empty" for the second.
        if (it == env.end()) return std::nullopt;
        return it->second;
    });
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Enciphers with the phrase from a file and deciphers with it from the environment. The file has a
// line end and the variable has none, so the text comes back only if both sources yield the same
// phrase.
TEST(ConfigTool, EnciphersAndDeciphersWithAPassPhraseFromAFileOrTheEnvironment) {
    testing::TempDir dir;
    writeAll(dir / "plain.xml", kDocument);
    writeAll(dir / "phrase", std::string(kPhrase) + "\n");  // the line end is not part of the phrase

    ToolRun r = run({"encipher", "--pass-phrase-file", (dir / "phrase").string(),
                     (dir / "plain.xml").string(), (dir / "local.xml").string()});
    // Fatal, because the steps after it read the file this run should have written.
    ASSERT_EQ(r.exit, kConfigToolOk) << r.err;
    const std::string enciphered = readAll(dir / "local.xml");
    EXPECT_EQ(enciphered.find("AdConfig"), std::string::npos);

    r = run({"decipher", (dir / "local.xml").string(), (dir / "back.xml").string()},
            {{kPassPhraseVariable, kPhrase}});
    ASSERT_EQ(r.exit, kConfigToolOk) << r.err;
    EXPECT_EQ(readAll(dir / "back.xml"), kDocument);
    // No partial file may stay beside the finished output.
    EXPECT_FALSE(std::filesystem::exists(dir / "back.xml.partial"));
}

TEST(ConfigTool, RefusesBadCommandLinesAndNeverShowsThePassPhrase) {
    testing::TempDir dir;
    writeAll(dir / "plain.xml", kDocument);
    // A fixed salt and vector, so the wrong pass phrase below always meets bad padding (with fresh ones about
    // one run in 256 would decipher to garbage that happens to end in valid padding).
    const std::vector<std::uint8_t> salt(32, 3), iv(32, 5);
    auto enciphered = crypto::encipherText(kDocument, kPhrase, salt, iv);
    // Checked before value() is used; without the enciphered file the wrong-phrase case would fail
    // for another reason.
    ASSERT_TRUE(enciphered.ok());
    writeAll(dir / "local.xml", enciphered.value());

    // One command line with its environment, the exit code it must give and a piece of the error
    // text it must print.
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        int exit;
        std::string message;
    };
    const std::string in = (dir / "local.xml").string();
    const std::string out = (dir / "out.xml").string();
    // The order goes from the command line to the contents: both spellings of the forbidden
    // option, a phrase that is unset or empty, an unknown command, a missing output argument, then
    // inputs that fail. The plain document starts with '<', which is not in the Base64 alphabet,
    // so it is turned down before any padding is looked at. A wrong phrase must name the input
    // file in its message.
    const Case cases[] = {
        {{"decipher", "--pass-phrase", kPhrase, in, out},
         {},
         kConfigToolUsage,
         "never taken from the command line"},
        {{"decipher", std::string("--pass-phrase=") + kPhrase, in, out}, {}, kConfigToolUsage, "never taken"},
        {{"decipher", in, out}, {}, kConfigToolUsage, "no pass phrase"},
        {{"decipher", in, out}, {{kPassPhraseVariable, ""}}, kConfigToolUsage, "empty"},
        {{"scramble", in, out}, {{kPassPhraseVariable, kPhrase}}, kConfigToolUsage, "usage"},
        {{"decipher", in}, {{kPassPhraseVariable, kPhrase}}, kConfigToolUsage, "usage"},
        {{"decipher", in, out}, {{kPassPhraseVariable, "Wrong-Phrase-123"}}, kConfigToolFailed, "local.xml"},
        {{"decipher", (dir / "plain.xml").string(), out},
         {{kPassPhraseVariable, kPhrase}},
         kConfigToolFailed,
         "Base64"},
        {{"decipher", (dir / "missing").string(), out},
         {{kPassPhraseVariable, kPhrase}},
         kConfigToolUsage,
         "cannot read the input"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args, c.env);
        EXPECT_EQ(r.exit, c.exit) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // This matters most for the first two cases, where the phrase is among the arguments and
        // an error that echoed them would print it.
        EXPECT_EQ(r.err.find(kPhrase), std::string::npos) << "the pass phrase leaked: " << r.err;
        // All cases share one output path, so a file left by one would also fail the ones after
        // it.
        EXPECT_FALSE(std::filesystem::exists(out)) << "a failed run must not leave an output";
    }
}

// Every case has a usable phrase in the environment and a known command, so the refusal has to
// come from the kind or size of the file named.
TEST(ConfigTool, RefusesInputsItCannotReadAndOutputsItWouldNotReplaceInPlace) {
    testing::TempDir dir;
    namespace fs = std::filesystem;
    writeAll(dir / "plain.xml", kDocument);
    writeAll(dir / "phrase", kPhrase);
    fs::create_directories(dir / "folder");
    // One byte over what the game's XML reader takes: the game could never use it.
    writeAll(dir / "huge.xml", std::string((std::size_t{1} << 20) + 1, 'x'));
    writeAll(dir / "target.xml", "the file a link points at");
    fs::create_symlink(dir / "target.xml", dir / "link.xml");
    // Opening a fifo for reading normally blocks until a writer appears, so a tool that opened it
    // before looking at its type would hang this test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    const std::string plain = (dir / "plain.xml").string();
    const std::string out = (dir / "out.xml").string();
    const std::map<std::string, std::string> env = {{kPassPhraseVariable, kPhrase}};
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The first four cases vary the input, the next the pass phrase file and the last three the
    // output. /dev/zero never ends, so it has to be refused by type and not by reading up to the
    // limit. The folder given as pass phrase file must be reported even though the environment
    // holds a good phrase.
    const Case cases[] = {
        {{"encipher", (dir / "folder").string(), out}, "cannot read the input '" + (dir / "folder").string() +
                                                           "': it is a folder"},
        {{"encipher", "/dev/zero", out}, "cannot read the input '/dev/zero': it is not a regular file"},
        {{"encipher", (dir / "fifo").string(), out}, "it is not a regular file"},
        {{"encipher", (dir / "huge.xml").string(), out}, "more than the 1 MiB it may have"},
        {{"encipher", "--pass-phrase-file", (dir / "folder").string(), plain, out},
         "cannot read the pass phrase file"},
        {{"encipher", plain, (dir / "link.xml").string()}, "it is a symbolic link"},
        {{"encipher", plain, (dir / "folder").string()}, "it is not a regular file"},
        {{"encipher", plain, (dir / "fifo").string()}, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args, env);
        // All of these count as usage errors, unlike the wrong phrase or bad Base64 in the test
        // above, which give kConfigToolFailed.
        EXPECT_EQ(r.exit, kConfigToolUsage) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }
    // The refused outputs must be untouched: the link is still a link, and its target keeps its
    // text, which writing through the link would have replaced.
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_EQ(readAll(dir / "target.xml"), "the file a link points at");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));

    // Exactly at the limit is still read.
    writeAll(dir / "full.xml", std::string(std::size_t{1} << 20, 'x'));
    // 1048576 bytes pass where 1048577 were refused above, which pins the limit from both sides.
    // The output path is still free, as the loop checked after each case.
    const ToolRun r = run({"encipher", (dir / "full.xml").string(), out}, env);
    EXPECT_EQ(r.exit, kConfigToolOk) << r.err;
}

}  // namespace
}  // namespace steelshift
