/*
 * Reads and writes whole files under the asset and data folders, reporting failures as messages
 * that name the path. The functions taking a name check it with isSafeFileName before joining it
 * to a folder, then pass the full path to readWholeFile or writeFileAtomically, which do the
 * system calls. Reads are bounded by a byte limit, and writes go through a temporary file renamed
 * over the target. No state is held between calls; descriptors are closed by a small owning class.
 */
#include "platform/files/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/core/text.hpp"

namespace steelshift {

namespace fs = std::filesystem;

namespace {

std::string systemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Closes a descriptor on every way out of a function.
class FileDescriptor {
public:
    // Takes ownership of the descriptor. A negative value from a failed open is accepted, so
    // callers test get() afterwards.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    /// Closes now and reports the error close() gives (a delayed write error shows up here).
    int close() {
        // The member becomes -1 before the call, so the destructor cannot close the same number
        // again after it has been given to another file.
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

Failure unsafeName(std::string_view name, std::string_view what) {
    return Failure{cat("refused ", what, " '", name,
                       "': a file name from data must be 1-128 letters, digits, '_', '-' or '.', "
                       "without '..' or a leading '.'")};
}

}  // namespace

bool isSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSafeFileNameLength) return false;
    // A slash is already outside the allowed set, so these two tests deal with what dots alone can
    // do. They also refuse harmless-looking names such as 'a..b'.
    if (name.front() == '.' || name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

fs::path streamingAssetsFolder(const Paths& paths) {
    return paths.assets / "StreamingAssets";
}

fs::path resourcesFolder(const Paths& paths) {
    return paths.assets / "Resources";
}

bool fileExists(const fs::path& path) {
    // With an error code the query does not throw on file system errors: a missing or unreachable
    // path simply counts as false. Symbolic links are followed.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

Result<std::string> readWholeFile(const fs::path& path, std::size_t limit) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return Failure{cat("cannot open '", path.string(), "': ", systemError(errno))};
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer describes the file being read
    // even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0)
        return Failure{cat("cannot read '", path.string(), "': ", systemError(errno))};
    if (!S_ISREG(info.st_mode)) return Failure{cat("'", path.string(), "' is not a regular file")};
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > limit)
        return Failure{
            cat("'", path.string(), "' has ", size, " bytes, over the limit of ", limit, " bytes")};

    std::string bytes;
    bytes.resize(size);
    std::size_t got = 0;
    // Read up to one byte past the limit: a file that grew since fstat must still respect it.
    const std::size_t cap = limit < SIZE_MAX ? limit + 1 : limit;
    for (;;) {
        // A full buffer does not prove the end of the file, so it grows and reads again until
        // read() returns 0. A 100-byte file grows to 4096 and then sees the end. With a limit of
        // 100 it grows only to 101; if that extra byte arrives, the buffer cannot grow further,
        // the loop stops and the limit check below fails.
        if (got == bytes.size()) bytes.resize(std::min(cap, std::max<std::size_t>(got * 2, 4096)));
        if (got == bytes.size()) break;
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure{cat("cannot read '", path.string(), "': ", systemError(errno))};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit)
        return Failure{
            cat("'", path.string(), "' grew past the limit of ", limit, " bytes while being read")};
    bytes.resize(got);
    return bytes;
}

Status writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // A path ending in a slash has an empty file name.
    if (path.filename().empty()) return Failure{cat("cannot write '", path.string(), "': it names no file")};
    // The temporary file sits beside the target: rename() is only atomic within one file system.
    std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp replaces the X's inside this string, so from here on it holds the real name for
    // unlink and rename.
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return Failure{cat("cannot write '", path.string(), "': no temporary file in '", folder.string(),
                           "' (", systemError(errno), "); does the folder exist and is it writable?")};
    // Takes the error number as an argument because unlink may overwrite errno before the message
    // is built.
    auto fail = [&](std::string_view step, int error) {
        ::unlink(temp.c_str());
        return Failure{
            cat("cannot write '", path.string(), "': ", step, " failed (", systemError(error), ")")};
    };
    std::size_t done = 0;
    // write() may accept only part of the data, so each turn continues from what is done. Empty
    // input skips the loop and yields an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("write", errno);
        done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file 0600; cached data is the player's own, readable like the rest of the folder.
    ::fchmod(fd.get(), 0644);
    // The data must reach the disk before the rename; otherwise a crash could leave the target
    // name on a file with missing contents.
    if (::fsync(fd.get()) != 0) return fail("fsync", errno);
    // Closing before the rename means a late write error still leaves the old target untouched.
    if (const int error = fd.close(); error != 0) return fail("close", error);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    // The rename itself lives in the folder: flush it too, so a crash cannot bring the old file back.
    if (FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.get() >= 0)
        ::fsync(dir.get());
    return {};
}

Status writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    return writeFileAtomically(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Result<std::vector<std::string>> listFileNames(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return Failure{cat("cannot list '", folder.string(), "': ", ec.message())};
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting by byte value makes the result repeatable, with
    // 'B.txt' before 'a.txt'.
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::string> loadTextResource(const Paths& paths, std::string_view name) {
    if (!isSafeFileName(name)) return unsafeName(name, "text resource");
    const fs::path folder = resourcesFolder(paths);
    // The name comes without its extension, and .txt wins when both exist. A .txt that exists but
    // cannot be read returns its error and does not fall back to .xml.
    for (const char* extension : {".txt", ".xml"}) {
        const fs::path file = folder / (std::string(name) + extension);
        if (fileExists(file)) return readWholeFile(file, kResourceReadLimit);
    }
    return Failure{cat("no text resource '", name, "': looked for ", name, ".txt and ", name, ".xml in '",
                       folder.string(), "'")};
}

bool dataFileExists(const Paths& paths, std::string_view name) {
    return isSafeFileName(name) && fileExists(paths.data / name);
}

Result<std::string> readDataFile(const Paths& paths, std::string_view name, std::size_t limit) {
    if (!isSafeFileName(name)) return unsafeName(name, "data file");
    // Joining an absolute path would discard the data folder altogether, which is why the name
    // check comes first.
    return readWholeFile(paths.data / name, limit);
}

Status writeDataFile(const Paths& paths, std::string_view name, std::string_view bytes) {
    if (!isSafeFileName(name)) return unsafeName(name, "data file");
    std::error_code ec;
    // An existing folder is no error here, so the error code is tested and not the return value.
    fs::create_directories(paths.data, ec);
    if (ec) return Failure{cat("cannot make the data folder '", paths.data.string(), "': ", ec.message())};
    return writeFileAtomically(paths.data / name, bytes);
}

Status writeDataFile(const Paths& paths, std::string_view name, std::span<const std::uint8_t> bytes) {
    return writeDataFile(paths, name,
                         std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace steelshift
