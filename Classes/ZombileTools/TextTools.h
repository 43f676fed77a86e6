#ifndef ZOMBIE_TEXTTOOLS_H
#define ZOMBIE_TEXTTOOLS_H

#include <cstddef>
#include <initializer_list>
#include <string>

/// Copies `src` into the fixed buffer `dst` of `size` bytes, always leaving a terminating zero. A text
/// that does not fit is cut, and the cut never splits a UTF-8 character (a half character would show
/// as garbage). Returns the number of bytes copied, without the zero.
size_t QD_copyText(char* dst, size_t size, const std::string& src);

template <size_t N>
size_t QD_copyText(char (&dst)[N], const std::string& src)
{
    return QD_copyText(dst, N, src);
}

/// Length of the longest prefix of `src` that fits in `maxBytes` without splitting a UTF-8 character.
size_t QD_utf8FitLength(const std::string& src, size_t maxBytes);

/// Forces the last byte of a fixed text field read from a file to zero, so it can be used as a string.
template <size_t N>
void QD_terminateText(char (&field)[N])
{
    field[N - 1] = '\0';
}

/// One value for QD_formatText: a number for "%d" or a text for "%s".
struct QD_FormatArg {
    QD_FormatArg(long long n) : isText(false), number(n) {}
    QD_FormatArg(int n) : isText(false), number(n) {}
    QD_FormatArg(const std::string& t) : isText(true), text(t) {}
    QD_FormatArg(const char* t) : isText(true), text(t ? t : "") {}
    bool isText;
    long long number = 0;
    std::string text;
};

/// Fills a format taken from the text table. Only "%d" (the next value, a number) and "%s" (the next
/// value, a text) are replaced, and only while the values last and their kinds match; "%%" is one
/// percent sign. Any other conversion, flag or width stays literally in the text, so a wrong format
/// in the content can never read beyond the values given.
std::string QD_formatText(const std::string& format, std::initializer_list<QD_FormatArg> args);

/// Whether a picture name that comes from the text table may be joined to a folder: not empty, and
/// without "/", "\\" or "..", so it can never reach outside that folder.
bool QD_isSafePictureName(const std::string& name);

#endif
