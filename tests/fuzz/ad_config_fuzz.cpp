// libFuzzer target over everything the ad configuration reads from outside: the enciphered local file
// (decipher, parse, xmlURL), the remote or in-app document (parse, getIDs with its required and optional
// attributes, the store writes) and the id descrambling.
//
// The first byte picks the path, the rest is the input:
//   0  Base64 text deciphered with the game's pass phrase, then parsed and read like the remote document
//   1  a document as the web or the resources hand it over (setDataObj: parse + getIDs)
//   2  one network id through decryptID, which must be its own inverse
// Seeds: tests/fuzz/corpus (see tools/fuzz/smoke.sh).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ads/ads_sdk.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/store_service.hpp"

namespace {

using PuxAdSdk::AdIDs;
using PuxAdSdk::BrevanoAds;

// Any 16 characters will do: the seeds holding enciphered text are made with this phrase.
constexpr std::string_view kPassPhrase = "fuzz-pass-phrase";

steelshift::Engine& engine() {
    static steelshift::Engine* engine = [] {
        auto* e = new steelshift::Engine();
        // Nothing reaches the console: every case logs, and libFuzzer's speed is the point. (Log levels are
        // compared as numbers; one above Error silences them all.)
        e->log().setConsoleLevel(static_cast<steelshift::LogLevel>(4));
        e->addService<steelshift::StoreService>(*e, steelshift::ProgressStore::inMemory());
        return e;
    }();
    return *engine;
}

// Every case starts from a process that has read nothing yet.
void resetSdk() {
    BrevanoAds::isDataRead = false;
    BrevanoAds::HaltEverything = false;
    BrevanoAds::xmlObj.reset();
    BrevanoAds::dataObj.clear();
    BrevanoAds::CrossPromoPackages.reset();
    BrevanoAds::arrpackages = {};
    AdIDs::_bannerAdUnitId.clear();
    AdIDs::StartAppID.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    steelshift::Engine& e = engine();
    resetSdk();
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            auto plain = EncryptStringSample::StringCipher::Decrypt(input, kPassPhrase);
            if (plain) BrevanoAds::setDataObj(e, plain.value());
            break;
        }
        case 1:
            BrevanoAds::setDataObj(e, input);
            break;
        default: {
            const std::string once = BrevanoAds::decryptID(e, input);
            if (input.size() > 4 && BrevanoAds::decryptID(e, once) != input) std::abort();
            if (input.size() > 4 && once.size() != input.size()) std::abort();
            break;
        }
    }
    return 0;
}
