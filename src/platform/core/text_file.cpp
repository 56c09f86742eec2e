/*
 * Reads a whole file into a string, but only once its path, type and size have passed checks made
 * before it is opened. A refusal comes back as a Failure whose message carries the caller's word
 * for the input, and describeBytes words the limit in the too-large message.
 */
#include "platform/core/text_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/text.hpp"

namespace steelshift {

namespace fs = std::filesystem;

// A unit is used only when it divides evenly: 1048576 gives "1 MiB", while 1536 stays "1536
// bytes".
std::string describeBytes(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return cat(bytes >> 20, " MiB");
    if (bytes >= 1024 && bytes % 1024 == 0) return cat(bytes >> 10, " KiB");
    return cat(bytes, " bytes");
}

Result<std::string> readTextInput(const fs::path& file, std::string_view what, std::size_t limit) {
    const auto refuse = [&](std::string_view why) {
        return Failure{cat("cannot read the ", what, " '", file.string(), "': ", why)};
    };
    if (file.empty()) return Failure{cat("cannot read the ", what, ": no file name was given")};
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // A missing file may set ec too, so this test comes first to keep its plainer message.
    if (status.type() == fs::file_type::not_found) return refuse("there is no such file");
    if (ec) return refuse(ec.message());
    if (status.type() == fs::file_type::directory) return refuse("it is a folder, not a file");
    if (status.type() != fs::file_type::regular) return refuse("it is not a regular file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return refuse(ec.message());
    if (size > limit)
        return refuse(cat("it has ", size, " bytes, more than the ", describeBytes(limit), " it may have"));

    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse(std::strerror(errno));
    // One byte past the limit: a file that grows while it is read must still keep to it.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return refuse("the read failed");
    text.resize(static_cast<std::size_t>(in.gcount()));
    // For a size of 10 the buffer holds 11, so 11 bytes read means growth; a shorter read is
    // accepted as it is.
    if (text.size() > size) return refuse("it grew while it was being read");
    return text;
}

}  // namespace steelshift
