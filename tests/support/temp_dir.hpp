#pragma once
// A folder under the system's temporary directory that lives as long as the
// object: every test that touches files gets its own, and nothing is left
// behind.

#include <filesystem>
#include <string>

namespace steelshift::testing {

/// A fresh, empty temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "steelshift-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder's absolute path.
    const std::filesystem::path& path() const { return path_; }
    /// A path inside the folder (not created).
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace steelshift::testing
