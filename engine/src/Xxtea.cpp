/*
 * Encrypts and decrypts byte strings with the XXTEA block cipher, treating the whole message as
 * one block of 32-bit words. Bytes are packed into little-endian words, a word with the byte
 * length is appended, and the array is scrambled in place. Decryption runs the rounds backwards,
 * then uses that last word to cut off the padding and to reject a result that makes no sense.
 */
#include "zge/Xxtea.h"

#include <cstring>
#include <vector>

namespace zge {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

inline uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const uint32_t k[4])
{
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void keyWords(const std::string& key, uint32_t out[4])
{
    // Zero-filled, so a key shorter than 16 bytes is padded with zeros; bytes past the sixteenth
    // are ignored.
    unsigned char bytes[16] = {};
    std::memcpy(bytes, key.data(), key.size() < 16 ? key.size() : 16);
    for (int i = 0; i < 4; ++i)
        out[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 | uint32_t(bytes[4 * i + 2]) << 16 |
                 uint32_t(bytes[4 * i + 3]) << 24;
}

std::vector<uint32_t> toWords(const std::string& data)
{
    // Rounded up to whole words: 5 bytes give (5 + 3) / 4 = 2 words, the unused top of the second
    // staying zero.
    std::vector<uint32_t> words((data.size() + 3) / 4, 0);
    for (size_t i = 0; i < data.size(); ++i)
        words[i >> 2] |= uint32_t(static_cast<unsigned char>(data[i])) << ((i & 3) * 8);
    return words;
}

std::string toBytes(const std::vector<uint32_t>& words, size_t length)
{
    std::string out(length, '\0');
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<char>((words[i >> 2] >> ((i & 3) * 8)) & 0xFF);
    return out;
}

} // namespace

void xxteaEncryptWords(uint32_t* v, size_t n, const uint32_t k[4])
{
    if (n < 2)
        return;
    uint32_t z = v[n - 1], y, sum = 0;
    // Longer blocks get fewer rounds: n = 2 gives 6 + 26 = 32, n = 53 or more gives 6.
    for (size_t q = 6 + 52 / n; q > 0; --q) {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        size_t p;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        // The last word wraps round to v[0], already changed in this round; p is n - 1 here and
        // still selects the key word.
        y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

void xxteaDecryptWords(uint32_t* v, size_t n, const uint32_t k[4])
{
    if (n < 2)
        return;
    size_t q = 6 + 52 / n;
    // Starts from the sum encryption ended on; cutting the product to 32 bits matches the
    // wraparound of its repeated additions.
    uint32_t z, y = v[0], sum = static_cast<uint32_t>(q * kDelta);
    while (sum != 0) {
        uint32_t e = (sum >> 2) & 3;
        size_t p;
        // Runs in the reverse of encryption's order, so v[p + 1] is already restored while v[p -
        // 1] is still scrambled, just as mx saw them then.
        for (p = n - 1; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

std::string xxteaEncrypt(const std::string& plain, const std::string& key)
{
    if (plain.empty())
        return {};
    std::vector<uint32_t> v = toWords(plain);
    v.push_back(static_cast<uint32_t>(plain.size()));
    uint32_t k[4];
    keyWords(key, k);
    xxteaEncryptWords(v.data(), v.size(), k);
    return toBytes(v, v.size() * 4);
}

std::optional<std::string> xxteaDecrypt(const std::string& cipher, const std::string& key)
{
    if (cipher.size() < 8 || cipher.size() % 4 != 0)
        return std::nullopt;
    std::vector<uint32_t> v = toWords(cipher);
    uint32_t k[4];
    keyWords(key, k);
    xxteaDecryptWords(v.data(), v.size(), k);
    size_t dataBytes = (v.size() - 1) * 4;
    // With 8 data bytes only lengths 5 to 8 pass; a wrong key nearly always yields something else.
    size_t length = v.back();
    // The data words hold the length rounded up to whole words: at most 3 bytes of slack.
    if (length > dataBytes || length + 4 <= dataBytes)
        return std::nullopt;
    v.pop_back();
    return toBytes(v, length);
}

} // namespace zge
