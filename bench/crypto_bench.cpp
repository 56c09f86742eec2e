// The costs of reading enciphered content: the raw Rijndael-256 CBC decipher, and the whole local
// configuration file (Base64, PBKDF2 with 1000 iterations, decipher), which runs once at start-up.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/crypto/config_cipher.hpp"
#include "platform/crypto/rijndael.hpp"

namespace {

using steelshift::crypto::Bytes;

Bytes patternBytes(std::size_t size, std::uint8_t seed) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 131);
    return out;
}

// Argument: plaintext bytes; the ciphertext is one padding block longer.
void BM_RijndaelCbcDecrypt(benchmark::State& state) {
    const Bytes key = patternBytes(32, 1);
    const Bytes iv = patternBytes(32, 2);
    const auto ciphertext =
        steelshift::crypto::encryptCbc(key, iv, patternBytes(static_cast<std::size_t>(state.range(0)), 3));
    if (!ciphertext) {
        state.SkipWithError(ciphertext.error().c_str());
        return;
    }
    for (auto _ : state) {
        auto plain = steelshift::crypto::decryptCbc(key, iv, ciphertext.value());
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RijndaelCbcDecrypt)->Arg(4096);

// A file the size of the shipped one (an XML document of a few hundred bytes).
void BM_ConfigDecipher(benchmark::State& state) {
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AdConfig>\n  <IDs xmlURL=\"https://config.example.com/"
        "adconfig/com.steelshift.game.xml\" />\n</AdConfig>\n";
    const std::string passPhrase = "BenchPhrase16chr";
    const auto text = steelshift::crypto::encipherText(document, passPhrase);
    if (!text) {
        state.SkipWithError(text.error().c_str());
        return;
    }
    for (auto _ : state) {
        auto plain = steelshift::crypto::decipherText(text.value(), passPhrase);
        benchmark::DoNotOptimize(plain);
    }
}
BENCHMARK(BM_ConfigDecipher)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
