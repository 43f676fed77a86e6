#include "ZombileTools/TextTools.h"

#include <cstring>

size_t QD_utf8FitLength(const std::string& src, size_t maxBytes)
{
    if (src.size() <= maxBytes)
        return src.size();
    size_t cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so the cut lands before a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(src[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

size_t QD_copyText(char* dst, size_t size, const std::string& src)
{
    if (!dst || size == 0)
        return 0;
    size_t n = QD_utf8FitLength(src, size - 1);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
    return n;
}
