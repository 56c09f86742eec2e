#include "config_tool.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <openssl/crypto.h>

#include "platform/core/text_file.hpp"
#include "platform/crypto/config_cipher.hpp"
#include "platform/files/files.hpp"
#include "platform/xml/xml_document.hpp"

namespace steelshift {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: steelshift-config encipher | decipher [--pass-phrase-file FILE] IN OUT\n"
    "  encipher   IN is a readable configuration document; OUT becomes its enciphered Base64 text\n"
    "  decipher   IN is an enciphered file; OUT becomes the readable document\n"
    "The pass phrase is read from FILE (one line) or from the environment variable "
    "STEELSHIFT_CONFIG_PASS_PHRASE.\n";

// A pass phrase is one short line.
constexpr std::size_t kMaxPassPhraseFileBytes = 4096;

// Keeps a pass phrase and wipes it when it goes.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string text) : text_(std::move(text)) {}
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    Secret(Secret&& o) noexcept : text_(std::move(o.text_)) {}
    Secret& operator=(Secret&& o) noexcept {
        OPENSSL_cleanse(text_.data(), text_.size());
        text_ = std::move(o.text_);
        return *this;
    }
    ~Secret() { OPENSSL_cleanse(text_.data(), text_.size()); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The game reads at most a document of the XML reader's limit, enciphered as Base64 with room for salt,
// vector and padding (GameStartScript); a tool input beyond that could never be used.
constexpr std::size_t kPlainLimit = kMaxXmlBytes;
constexpr std::size_t kEncipheredLimit = kMaxXmlBytes / 3 * 4 + 1024;

bool readFile(const fs::path& path, std::string_view what, std::size_t limit, std::string& text,
              std::ostream& err) {
    auto read = readTextInput(path, what, limit);
    if (!read) {
        err << "steelshift-config: " << read.error() << "\n";
        return false;
    }
    text = std::move(read).value();
    return true;
}

// OUT is replaced by renaming a finished file over it; a link would be replaced by a plain file (and the
// file it pointed at left as it was), a device or folder cannot be replaced at all.
bool checkOutput(const fs::path& path, std::ostream& err) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) return true;
    err << "steelshift-config: will not write '" << path.string() << "': "
        << (status.type() == fs::file_type::symlink ? "it is a symbolic link; give the file it points at"
                                                    : "it is not a regular file")
        << "\n";
    return false;
}

// Written beside the target first and renamed, so OUT is never left half written.
bool writeFile(const fs::path& path, const std::string& text, std::ostream& err) {
    if (Status s = writeFileAtomically(path, text); !s) {
        err << "steelshift-config: " << s.error() << "\n";
        return false;
    }
    return true;
}

// The pass phrase file holds one line; its line end is not part of the phrase.
std::string stripLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

int runConfigTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const EnvironmentLookup& environment) {
    (void)out;
    std::vector<std::string> positional;
    std::optional<fs::path> passPhraseFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return kConfigToolOk;
        }
        if (a == "--pass-phrase-file") {
            if (i + 1 >= args.size()) {
                err << "steelshift-config: --pass-phrase-file needs a file\n" << kUsage;
                return kConfigToolUsage;
            }
            passPhraseFile = args[++i];
        } else if (a.starts_with("--pass-phrase")) {
            err << "steelshift-config: the pass phrase is never taken from the command line; put it in a file "
                   "(--pass-phrase-file FILE) or in "
                << kPassPhraseVariable << "\n";
            return kConfigToolUsage;
        } else if (a.starts_with("--")) {
            err << "steelshift-config: unknown option '" << a << "'\n" << kUsage;
            return kConfigToolUsage;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 3 || (positional[0] != "encipher" && positional[0] != "decipher")) {
        err << kUsage;
        return kConfigToolUsage;
    }
    const bool encipher = positional[0] == "encipher";

    Secret passPhrase;
    if (passPhraseFile) {
        std::string text;
        if (!readFile(*passPhraseFile, "pass phrase file", kMaxPassPhraseFileBytes, text, err))
            return kConfigToolUsage;
        passPhrase = Secret(stripLineEnd(std::move(text)));
        OPENSSL_cleanse(text.data(), text.size());
    } else if (auto fromEnv = environment(kPassPhraseVariable)) {
        passPhrase = Secret(std::move(*fromEnv));
    } else {
        err << "steelshift-config: no pass phrase: give --pass-phrase-file FILE or set " << kPassPhraseVariable
            << "\n";
        return kConfigToolUsage;
    }
    if (passPhrase.text().empty()) {
        err << "steelshift-config: the pass phrase is empty\n";
        return kConfigToolUsage;
    }

    if (!checkOutput(positional[2], err)) return kConfigToolUsage;
    std::string input;
    if (!readFile(positional[1], "input", encipher ? kPlainLimit : kEncipheredLimit, input, err))
        return kConfigToolUsage;
    auto result = encipher ? crypto::encipherText(input, passPhrase.text())
                           : crypto::decipherText(input, passPhrase.text());
    if (!result) {
        err << "steelshift-config: " << positional[1] << ": " << result.error() << "\n";
        return kConfigToolFailed;
    }
    return writeFile(positional[2], result.value(), err) ? kConfigToolOk : kConfigToolFailed;
}

}  // namespace steelshift
