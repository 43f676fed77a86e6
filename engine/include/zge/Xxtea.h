#ifndef ZGE_XXTEA_H
#define ZGE_XXTEA_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zge {

/// Corrected block TEA on `n` >= 2 words with a 128-bit key, in place.
void xxteaEncryptWords(uint32_t* v, size_t n, const uint32_t key[4]);
void xxteaDecryptWords(uint32_t* v, size_t n, const uint32_t key[4]);

/// Byte form used for enciphered script files: the key is padded with zeros (or cut) to 16 bytes,
/// the data read as little-endian words, and the plain length travels in an extra last word.
std::string xxteaEncrypt(const std::string& plain, const std::string& key);
/// Empty optional when the data is not a whole number of words or its length word is implausible.
std::optional<std::string> xxteaDecrypt(const std::string& cipher, const std::string& key);

} // namespace zge

#endif
