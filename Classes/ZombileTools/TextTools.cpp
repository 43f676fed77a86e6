/*
 * Cuts and copies text for fixed buffers, fills in format strings and vets picture names; no state
 * is kept between calls, and the copy takes its length from the UTF-8 cut.
 */
#include "ZombileTools/TextTools.h"

#include <cstring>

size_t QD_utf8FitLength(const std::string& src, size_t maxBytes)
{
    if (src.size() <= maxBytes)
        return src.size();
    // The text is longer than maxBytes here, so src[cut] is a valid index. With "aé" (61 C3 A9)
    // and maxBytes 2, src[2] is A9, so cut drops to 1 and only "a" is kept.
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

std::string QD_formatText(const std::string& format, std::initializer_list<QD_FormatArg> args)
{
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char conv = format[i + 1];
        if (conv == '%') {
            out += '%';
            ++i;
        } else if ((conv == 'd' || conv == 's') && next != args.end() && next->isText == (conv == 's')) {
            out += next->isText ? next->text : std::to_string(next->number);
            ++next;
            ++i;
        } else {
            // No value is used up, so "%5d" comes out whole and its number waits for the next
            // matching conversion.
            out += c;  // not ours to interpret: shown as written
        }
    }
    return out;
}

bool QD_isSafePictureName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}
