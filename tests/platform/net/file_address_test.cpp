// File addresses: what resolves inside the asset folder and what is refused, whatever the spelling.

#include "platform/net/file_address.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// An asset folder with one file (its name has a space), a sub-folder, a file beside the folder, and
// symlinks that stay inside or lead out.
class FileAddress : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(assets / "StreamingAssets");
        std::ofstream(assets / "StreamingAssets" / "com.pux.robot.xml") << "x";
        std::ofstream(assets / "StreamingAssets" / "two words.txt") << "x";
        std::ofstream(root / "outside.txt") << "x";
        fs::create_symlink(root / "outside.txt", assets / "escape.txt");
        fs::create_symlink(root.path(), assets / "up");
        fs::create_symlink(assets / "StreamingAssets" / "com.pux.robot.xml", assets / "alias.xml");
    }
    Result<fs::path> resolve(const std::string& url) const { return resolveAssetFileUrl(url, assets); }
    std::string address(const std::string& relative) const { return fileUrl(assets) + "/" + relative; }

    TempDir root{"steelshift-file-address"};
    fs::path assets = root / "assets";
};

TEST_F(FileAddress, ResolvesFilesInsideTheAssetFolder) {
    const fs::path real = fs::canonical(assets / "StreamingAssets" / "com.pux.robot.xml");
    EXPECT_EQ(resolve(address("StreamingAssets/com.pux.robot.xml")).value(), real);
    EXPECT_EQ(resolve(fileUrl(assets / "StreamingAssets" / "two words.txt")).value(),
              fs::canonical(assets / "StreamingAssets" / "two words.txt"));
    EXPECT_NE(fileUrl(assets / "two words.txt").find("two%20words.txt"), std::string::npos);
    EXPECT_EQ(resolve("FILE://localhost" + fileUrl(assets).substr(7) + "/StreamingAssets/com.pux.robot.xml")
                  .value(),
              real);
    EXPECT_EQ(resolve(address("StreamingAssets/./com.pux.robot.xml")).value(), real);
    EXPECT_EQ(resolve(address("alias.xml")).value(), real);  // a symlink that stays inside is fine
}

struct RefusedCase {
    const char* name;
    std::string relative;  // after the asset folder's address, or a whole address when it has "://"
    const char* reason;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class FileAddressRefused : public FileAddress, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FileAddressRefused, IsRefusedWithTheReason) {
    const std::string& relative = GetParam().relative;
    const Result<fs::path> resolved =
        resolve(relative.find("://") != std::string::npos ? relative : address(relative));
    ASSERT_FALSE(resolved) << resolved.value();
    EXPECT_NE(resolved.error().find(GetParam().reason), std::string::npos) << resolved.error();
}

INSTANTIATE_TEST_SUITE_P(
    Net, FileAddressRefused,
    ::testing::Values(RefusedCase{"Outside", "file:///etc/passwd", "outside the app's asset folder"},
                      RefusedCase{"DotDot", "StreamingAssets/../../outside.txt", "'..'"},
                      RefusedCase{"EncodedDotDot", "StreamingAssets/%2E%2E/%2e%2e/outside.txt", "'..'"},
                      RefusedCase{"SymlinkedFile", "escape.txt", "outside the app's asset folder"},
                      RefusedCase{"SymlinkedFolder", "up/outside.txt", "outside the app's asset folder"},
                      RefusedCase{"TheFolderItself", "", "outside the app's asset folder"},
                      RefusedCase{"AFolder", "StreamingAssets", "not a regular file"},
                      RefusedCase{"Missing", "StreamingAssets/missing.xml", "No such file"},
                      RefusedCase{"OtherHost", "file://example.invalid/etc/passwd", "only local files"},
                      RefusedCase{"NoPath", "file://", "has no path"},
                      RefusedCase{"Query", "StreamingAssets/com.pux.robot.xml?x=1", "query or fragment"},
                      RefusedCase{"BadEscape", "StreamingAssets/%zz", "bad %-escape"},
                      RefusedCase{"Nul", "StreamingAssets/com.pux.robot.xml%00.png", "NUL"},
                      RefusedCase{"NotAFileAddress", "http://127.0.0.1/x", "not a file address"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace steelshift
