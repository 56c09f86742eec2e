// Files and resources: safe names, atomic writes, reads with limits, listing, the text-resource rule.

#include "platform/files/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Creates the parent folders first, because an ofstream does not. The stream is a temporary that
// closes at the end of its statement, so the file is complete on return.
void writePlain(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A run's folders inside one temporary folder, as the engine gets them.
struct Folders {
    // Has to be declared before paths, whose initialiser uses it: members are initialised in the
    // order of declaration.
    TempDir root{"steelshift-files"};
    Paths paths{root / "assets", root / "data", root / "temp"};
};

struct NameCase {
    // A C string ends at its first NUL, so a name containing one cannot be a case here and is
    // tested separately with an explicit length.
    const char* name;
    bool safe;
    // GoogleTest finds this function by argument-dependent lookup and prints the name instead of
    // the raw bytes of the struct.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << "'" << c.name << "'"; }
};

class SafeFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeFileName, AcceptsOnlyPlainNames) {
    EXPECT_EQ(isSafeFileName(GetParam().name), GetParam().safe) << "'" << GetParam().name << "'";
}

// Both kinds of slash are refused whatever the platform, and so are a leading dot, two dots in a
// row, a space, a line break, '%', ':' and the non-ASCII bytes of an accented letter. Upper case,
// digits, '_', '-' and single inner dots pass.
INSTANTIATE_TEST_SUITE_P(
    Files, SafeFileName,
    ::testing::Values(NameCase{"com.pux.robot.png", true}, NameCase{"com.pux.robot.1.png", true},
                      NameCase{"Icon_2-b.PNG", true}, NameCase{"a", true}, NameCase{"", false},
                      NameCase{".", false}, NameCase{"..", false}, NameCase{"../etc/passwd", false},
                      NameCase{"a/b.png", false}, NameCase{"a\\b.png", false}, NameCase{"/etc/passwd", false},
                      NameCase{"a..png", false}, NameCase{".hidden", false}, NameCase{"icon .png", false},
                      NameCase{"icon\n.png", false}, NameCase{"ic%2Fon", false},
                      NameCase{"caf\xc3\xa9.png", false}, NameCase{"a:b", false}));

TEST(Files, SafeNamesHaveABoundedLengthAndNoNul) {
    EXPECT_FALSE(isSafeFileName(std::string_view("ic\0on", 5)));
    // The limit is inclusive: a name of exactly the maximum length passes and one more character
    // fails.
    EXPECT_TRUE(isSafeFileName(std::string(kMaxSafeFileNameLength, 'a')));
    EXPECT_FALSE(isSafeFileName(std::string(kMaxSafeFileNameLength + 1, 'a')));
}

TEST(Files, AtomicWriteReplacesTheOldContentAndLeavesNoTemporaryFile) {
    Folders f;
    // The first content is longer than the second, so writing over it without truncation would
    // leave a tail that the comparison below catches.
    ASSERT_TRUE(writeDataFile(f.paths, "icon.png", std::string_view("old content, longer than the new")));
    // The explicit length of 10 keeps the NUL and what follows it; without it the string would
    // stop after "new". The 0xff byte shows that the content need not be valid text.
    const std::string binary("new\0bytes\xff", 10);
    const Status written = writeDataFile(f.paths, "icon.png", binary);
    ASSERT_TRUE(written) << written.error();

    Result<std::string> read = readDataFile(f.paths, "icon.png");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), binary);
    Result<std::vector<std::string>> names = listFileNames(f.paths.data);
    ASSERT_TRUE(names);
    EXPECT_EQ(names.value(),
              std::vector<std::string>{"icon.png"});  // nothing else, hidden temp files included
}

TEST(Files, AtomicWriteIntoAMissingFolderFailsAndNamesTheFolder) {
    TempDir dir;
    // The write reports a missing parent folder as a failure instead of creating it.
    const Status written = writeFileAtomically(dir / "no-such-folder/file.txt", std::string_view("x"));
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("no-such-folder"), std::string::npos) << written.error();
}

TEST(Files, NameHelpersRefuseUnsafeNamesBeforeTouchingTheDisk) {
    Folders f;
    // This file lies one level above the data folder, exactly where "../secret.txt" would lead if
    // the name were joined to the path unchecked.
    writePlain(f.root / "secret.txt", "secret");
    // The folder must exist for the last check, since fs::is_empty throws on a missing path.
    fs::create_directories(f.paths.data);
    for (const char* name : {"../secret.txt", "", "sub/file", ".."}) {
        const Status written = writeDataFile(f.paths, name, std::string_view("x"));
        EXPECT_FALSE(written) << name;
        // The word tells a rejected name from a disk error, which would also make the write fail.
        EXPECT_NE(written.error().find("refused"), std::string::npos) << written.error();
        EXPECT_FALSE(readDataFile(f.paths, name)) << name;
        EXPECT_FALSE(dataFileExists(f.paths, name)) << name;
    }
    EXPECT_EQ(readWholeFile(f.root / "secret.txt").value(), "secret");  // untouched
    EXPECT_TRUE(fs::is_empty(f.paths.data));
}

TEST(Files, ReadsRespectTheLimitAndReportMissingFiles) {
    Folders f;
    writePlain(f.paths.data / "ten.bin", "0123456789");
    EXPECT_TRUE(dataFileExists(f.paths, "ten.bin"));
    // A file exactly as long as the limit is read. With a limit of 9 the same 10 bytes give an
    // error, not a shortened text.
    EXPECT_EQ(readDataFile(f.paths, "ten.bin", 10).value(), "0123456789");
    const Result<std::string> over = readDataFile(f.paths, "ten.bin", 9);
    ASSERT_FALSE(over);
    EXPECT_NE(over.error().find("limit of 9 bytes"), std::string::npos) << over.error();

    EXPECT_FALSE(dataFileExists(f.paths, "missing.bin"));
    const Result<std::string> missing = readDataFile(f.paths, "missing.bin");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing.bin"), std::string::npos);
    // A folder is not a file.
    fs::create_directories(f.paths.data / "folder");
    EXPECT_FALSE(dataFileExists(f.paths, "folder"));
    EXPECT_FALSE(readDataFile(f.paths, "folder"));
}

TEST(Files, ListingGivesSortedFileNamesWithoutFolders) {
    Folders f;
    const fs::path streaming = streamingAssetsFolder(f.paths);
    EXPECT_EQ(streaming, f.paths.assets / "StreamingAssets");
    writePlain(streaming / "com.pux.robot.xml", "a");
    writePlain(streaming / "com.pux.robot.xml.meta", "b");
    // Written last but expected first, so a listing in order of creation would not pass.
    writePlain(streaming / "Another.txt", "c");
    // The folder shares its prefix with the files, so only its being a folder can keep it out of
    // the list.
    fs::create_directories(streaming / "com.pux.robot.folder");
    Result<std::vector<std::string>> names = listFileNames(streaming);
    ASSERT_TRUE(names) << names.error();
    EXPECT_EQ(names.value(),
              (std::vector<std::string>{"Another.txt", "com.pux.robot.xml", "com.pux.robot.xml.meta"}));
    // A missing folder is an error, which callers can tell apart from an empty list.
    EXPECT_FALSE(listFileNames(f.paths.assets / "missing"));
}

TEST(Files, TextResourcesPreferTxtThenXmlAndNeverTheBareName) {
    Folders f;
    const fs::path resources = resourcesFolder(f.paths);
    // The bare file exists from the start, so a lookup that tried the name without an extension
    // would return "bare".
    writePlain(resources / "com.pux.robot", "bare");
    writePlain(resources / "com.pux.robot.xml", "xml");
    EXPECT_EQ(loadTextResource(f.paths, "com.pux.robot").value(), "xml");
    // The .xml file is still there, so this shows that .txt wins when both exist.
    writePlain(resources / "com.pux.robot.txt", "txt");
    EXPECT_EQ(loadTextResource(f.paths, "com.pux.robot").value(), "txt");

    const Result<std::string> missing = loadTextResource(f.paths, "com.pux.other");
    ASSERT_FALSE(missing);
    // The message lists both file names that were tried, in the order of preference.
    EXPECT_NE(missing.error().find("com.pux.other.txt and com.pux.other.xml"), std::string::npos)
        << missing.error();
    // A name that holds a path is refused, although com.pux.robot itself has just loaded.
    EXPECT_FALSE(loadTextResource(f.paths, "../Resources/com.pux.robot"));

    // One byte over the limit: the file is found under its .txt name, and the load fails because
    // of its size.
    writePlain(resources / "big.txt", std::string(kResourceReadLimit + 1, 'x'));
    EXPECT_FALSE(loadTextResource(f.paths, "big"));
}

}  // namespace
}  // namespace steelshift
