#include "platform/crypto/rijndael.hpp"

#include <openssl/crypto.h>

#include <algorithm>
#include <bit>
#include <string>

namespace steelshift::crypto {

namespace {

// A column of the state is one 32-bit word with row 0 in the low byte, so loading four input bytes
// little-endian gives a column directly (the cipher maps input byte 4c + r to row r, column c).

constexpr std::uint8_t xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t gfMul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) product ^= a;
        a = xtime(a);
        b = static_cast<std::uint8_t>(b >> 1);
    }
    return product;
}

// x^254 is the multiplicative inverse in GF(2^8) (and maps 0 to 0, as the S-box wants).
constexpr std::uint8_t gfInverse(std::uint8_t x) {
    std::uint8_t result = 1;
    std::uint8_t base = x;
    for (unsigned exponent = 254; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0) result = gfMul(result, base);
        base = gfMul(base, base);
    }
    return x == 0 ? 0 : result;
}

struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverseSbox{};
    // Round tables: SubBytes and one MixColumns column contribution per row, and the inverse.
    std::array<std::array<std::uint32_t, 256>, 4> forward{};
    std::array<std::array<std::uint32_t, 256>, 4> inverse{};
};

constexpr std::uint32_t packColumn(std::uint8_t row0, std::uint8_t row1, std::uint8_t row2,
                                   std::uint8_t row3) {
    return std::uint32_t{row0} | (std::uint32_t{row1} << 8) | (std::uint32_t{row2} << 16) |
           (std::uint32_t{row3} << 24);
}

// Generated rather than typed in: a typo in a 256-entry literal is easy to make and hard to see.
constexpr Tables makeTables() {
    Tables t;
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t inv = gfInverse(static_cast<std::uint8_t>(x));
        const std::uint8_t s = static_cast<std::uint8_t>(inv ^ std::rotl(inv, 1) ^ std::rotl(inv, 2) ^
                                                         std::rotl(inv, 3) ^ std::rotl(inv, 4) ^ 0x63);
        t.sbox[x] = s;
        t.inverseSbox[s] = static_cast<std::uint8_t>(x);
    }
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[x];
        const std::uint8_t v = t.inverseSbox[x];
        // MixColumns row 0 is (2 3 1 1); the contribution of the byte in row 0 is (2s, s, s, 3s) down
        // the column, and each later row's is the same rotated down by one byte.
        const std::uint32_t forward = packColumn(gfMul(s, 2), s, s, gfMul(s, 3));
        const std::uint32_t inverse = packColumn(gfMul(v, 14), gfMul(v, 9), gfMul(v, 13), gfMul(v, 11));
        for (int row = 0; row < 4; ++row) {
            t.forward[row][x] = std::rotl(forward, 8 * row);
            t.inverse[row][x] = std::rotl(inverse, 8 * row);
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();

static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x01] == 0x7c && kTables.sbox[0x53] == 0xed &&
                  kTables.sbox[0xff] == 0x16,
              "S-box does not match the Rijndael definition");
static_assert(kTables.inverseSbox[0x63] == 0x00 && kTables.inverseSbox[0x16] == 0xff);

constexpr std::uint8_t byteOf(std::uint32_t word, int row) {
    return static_cast<std::uint8_t>(word >> (8 * row));
}

constexpr std::uint32_t subWord(std::uint32_t word) {
    return packColumn(kTables.sbox[byteOf(word, 0)], kTables.sbox[byteOf(word, 1)],
                      kTables.sbox[byteOf(word, 2)], kTables.sbox[byteOf(word, 3)]);
}

// InvMixColumns alone: the inverse tables also undo SubBytes, so feed them S-box outputs.
constexpr std::uint32_t inverseMixColumn(std::uint32_t word) {
    return kTables.inverse[0][kTables.sbox[byteOf(word, 0)]] ^
           kTables.inverse[1][kTables.sbox[byteOf(word, 1)]] ^
           kTables.inverse[2][kTables.sbox[byteOf(word, 2)]] ^
           kTables.inverse[3][kTables.sbox[byteOf(word, 3)]];
}

std::uint32_t loadColumn(const std::uint8_t* bytes) {
    return packColumn(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void storeColumn(std::uint32_t word, std::uint8_t* bytes) {
    for (int row = 0; row < 4; ++row) bytes[row] = byteOf(word, row);
}

// ShiftRows rotates row r left by this many columns. Rijndael's offsets depend on the block width:
// (1, 2, 3) for 4 and 6 columns but (1, 3, 4) for 8, which is where AES code ported to the wide
// block goes wrong.
template <int Columns>
constexpr std::array<int, 4> kShift =
    Columns == 8 ? std::array<int, 4>{0, 1, 3, 4} : std::array<int, 4>{0, 1, 2, 3};

}  // namespace

template <int BlockWords>
Result<Rijndael<BlockWords>> Rijndael<BlockWords>::create(std::span<const std::uint8_t> key) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        return Error{"Rijndael key must be 16, 24 or 32 bytes, got " + std::to_string(key.size())};
    }
    Rijndael cipher;
    const int keyWords = static_cast<int>(key.size() / 4);
    cipher.rounds_ = std::max(keyWords, BlockWords) + 6;
    const int totalWords = BlockWords * (cipher.rounds_ + 1);
    auto& w = cipher.encryptKeys_;

    for (int i = 0; i < keyWords; ++i) w[i] = loadColumn(key.data() + 4 * i);
    // The round constant is x^(i/Nk - 1) in GF(2^8); a 128-bit key under the wide block needs up to
    // the 29th, past the 10 that AES tables list, so it is stepped rather than looked up.
    std::uint8_t roundConstant = 1;
    for (int i = keyWords; i < totalWords; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % keyWords == 0) {
            temp = subWord(std::rotr(temp, 8)) ^ roundConstant;
            roundConstant = xtime(roundConstant);
        } else if (keyWords > 6 && i % keyWords == 4) {
            temp = subWord(temp);
        }
        w[i] = w[i - keyWords] ^ temp;
    }

    auto& d = cipher.decryptKeys_;
    for (int round = 0; round <= cipher.rounds_; ++round) {
        const int from = (cipher.rounds_ - round) * BlockWords;
        const bool outer = round == 0 || round == cipher.rounds_;
        for (int c = 0; c < BlockWords; ++c) {
            d[round * BlockWords + c] = outer ? w[from + c] : inverseMixColumn(w[from + c]);
        }
    }
    return cipher;
}

template <int BlockWords>
Rijndael<BlockWords>::Rijndael(Rijndael&& other) noexcept
    : rounds_(other.rounds_), encryptKeys_(other.encryptKeys_), decryptKeys_(other.decryptKeys_) {
    OPENSSL_cleanse(other.encryptKeys_.data(), sizeof(other.encryptKeys_));
    OPENSSL_cleanse(other.decryptKeys_.data(), sizeof(other.decryptKeys_));
}

template <int BlockWords>
Rijndael<BlockWords>::~Rijndael() {
    OPENSSL_cleanse(encryptKeys_.data(), sizeof(encryptKeys_));
    OPENSSL_cleanse(decryptKeys_.data(), sizeof(decryptKeys_));
}

template <int BlockWords>
void Rijndael<BlockWords>::encryptBlock(std::span<const std::uint8_t, kBlockSize> in,
                                        std::span<std::uint8_t, kBlockSize> out) const {
    constexpr auto& shift = kShift<BlockWords>;
    const auto& tf = kTables.forward;
    const std::uint32_t* key = encryptKeys_.data();
    std::array<std::uint32_t, BlockWords> state;
    std::array<std::uint32_t, BlockWords> next;

    for (int c = 0; c < BlockWords; ++c) state[c] = loadColumn(in.data() + 4 * c) ^ key[c];
    for (int round = 1; round < rounds_; ++round) {
        key += BlockWords;
        for (int c = 0; c < BlockWords; ++c) {
            next[c] = tf[0][byteOf(state[c], 0)] ^ tf[1][byteOf(state[(c + shift[1]) % BlockWords], 1)] ^
                      tf[2][byteOf(state[(c + shift[2]) % BlockWords], 2)] ^
                      tf[3][byteOf(state[(c + shift[3]) % BlockWords], 3)] ^ key[c];
        }
        state = next;
    }
    key += BlockWords;
    const auto& s = kTables.sbox;
    for (int c = 0; c < BlockWords; ++c) {
        next[c] = packColumn(s[byteOf(state[c], 0)], s[byteOf(state[(c + shift[1]) % BlockWords], 1)],
                             s[byteOf(state[(c + shift[2]) % BlockWords], 2)],
                             s[byteOf(state[(c + shift[3]) % BlockWords], 3)]) ^
                  key[c];
    }
    for (int c = 0; c < BlockWords; ++c) storeColumn(next[c], out.data() + 4 * c);
}

template <int BlockWords>
void Rijndael<BlockWords>::decryptBlock(std::span<const std::uint8_t, kBlockSize> in,
                                        std::span<std::uint8_t, kBlockSize> out) const {
    constexpr auto& shift = kShift<BlockWords>;
    const auto& ti = kTables.inverse;
    const std::uint32_t* key = decryptKeys_.data();
    std::array<std::uint32_t, BlockWords> state;
    std::array<std::uint32_t, BlockWords> next;

    // InvShiftRows rotates right, so row r of column c comes from column c - shift[r].
    for (int c = 0; c < BlockWords; ++c) state[c] = loadColumn(in.data() + 4 * c) ^ key[c];
    for (int round = 1; round < rounds_; ++round) {
        key += BlockWords;
        for (int c = 0; c < BlockWords; ++c) {
            next[c] = ti[0][byteOf(state[c], 0)] ^
                      ti[1][byteOf(state[(c + BlockWords - shift[1]) % BlockWords], 1)] ^
                      ti[2][byteOf(state[(c + BlockWords - shift[2]) % BlockWords], 2)] ^
                      ti[3][byteOf(state[(c + BlockWords - shift[3]) % BlockWords], 3)] ^ key[c];
        }
        state = next;
    }
    key += BlockWords;
    const auto& s = kTables.inverseSbox;
    for (int c = 0; c < BlockWords; ++c) {
        next[c] =
            packColumn(s[byteOf(state[c], 0)], s[byteOf(state[(c + BlockWords - shift[1]) % BlockWords], 1)],
                       s[byteOf(state[(c + BlockWords - shift[2]) % BlockWords], 2)],
                       s[byteOf(state[(c + BlockWords - shift[3]) % BlockWords], 3)]) ^
            key[c];
    }
    for (int c = 0; c < BlockWords; ++c) storeColumn(next[c], out.data() + 4 * c);
}

template class Rijndael<4>;
template class Rijndael<8>;

namespace {

constexpr std::size_t kBlock = Rijndael256::kBlockSize;

std::span<std::uint8_t, kBlock> blockAt(Bytes& bytes, std::size_t offset) {
    return std::span<std::uint8_t, kBlock>(bytes.data() + offset, kBlock);
}

Error badIvLength(std::size_t size) {
    return Error{"CBC initialisation vector must be " + std::to_string(kBlock) + " bytes, got " +
                 std::to_string(size)};
}

}  // namespace

Result<Bytes> encryptCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plaintext) {
    auto cipher = Rijndael256::create(key);
    if (!cipher) return Error{cipher.error()};
    if (iv.size() != kBlock) return badIvLength(iv.size());

    // PKCS#7 always pads, a whole block of 32s when the text fills its last block, so the padding
    // can be told from the data.
    const std::size_t padLength = kBlock - plaintext.size() % kBlock;
    Bytes out(plaintext.begin(), plaintext.end());
    out.resize(plaintext.size() + padLength, static_cast<std::uint8_t>(padLength));

    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < out.size(); offset += kBlock) {
        for (std::size_t i = 0; i < kBlock; ++i) out[offset + i] ^= previous[i];
        cipher.value().encryptBlock(blockAt(out, offset), blockAt(out, offset));
        previous = out.data() + offset;
    }
    return out;
}

Result<Bytes> decryptCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> ciphertext) {
    auto cipher = Rijndael256::create(key);
    if (!cipher) return Error{cipher.error()};
    if (iv.size() != kBlock) return badIvLength(iv.size());
    if (ciphertext.empty() || ciphertext.size() % kBlock != 0) {
        return Error{"CBC ciphertext must be a non-zero multiple of " + std::to_string(kBlock) +
                     " bytes, got " + std::to_string(ciphertext.size()) + " (truncated?)"};
    }

    Bytes out(ciphertext.size());
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < out.size(); offset += kBlock) {
        cipher.value().decryptBlock(std::span<const std::uint8_t, kBlock>(ciphertext.data() + offset, kBlock),
                                    blockAt(out, offset));
        for (std::size_t i = 0; i < kBlock; ++i) out[offset + i] ^= previous[i];
        previous = ciphertext.data() + offset;
    }

    // Checked without an early exit, so that how long the check takes says nothing about where the
    // padding went wrong.
    const std::uint8_t padLength = out.back();
    unsigned bad = (padLength == 0 ? 1u : 0u) | (padLength > kBlock ? 1u : 0u);
    for (std::size_t i = 0; i < kBlock; ++i) {
        const bool inPadding = i < padLength;
        bad |= (inPadding && out[out.size() - 1 - i] != padLength) ? 1u : 0u;
    }
    if (bad != 0) {
        // What came out is garbage or, worse, nearly right plaintext; neither should linger.
        OPENSSL_cleanse(out.data(), out.size());
        return Error{"CBC padding is not valid PKCS#7 after deciphering (wrong key, or damaged ciphertext)"};
    }
    out.resize(out.size() - padLength);
    return out;
}

}  // namespace steelshift::crypto
