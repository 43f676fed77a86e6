#ifndef ZOMBIE_TEXTTOOLS_H
#define ZOMBIE_TEXTTOOLS_H

#include <cstddef>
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

#endif
