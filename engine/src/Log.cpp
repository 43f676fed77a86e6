/*
 * Formats printf-style messages and hands each to one output: the installed sink if there is one,
 * otherwise stderr. The public calls all end in emit, which consults a shared sink and threshold
 * held in function-local statics, so logging works even during static initialisation. The
 * threshold limits stderr output only; a sink receives every level.
 */
#include "zge/Log.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace zge {

namespace {

LogSink& sink()
{
    static LogSink s;
    return s;
}

LogLevel& threshold()
{
    static LogLevel level = LogLevel::Warning;
    return level;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
}

void emit(LogLevel level, const char* fmt, va_list args)
{
    // Filtered before formatting: debug lines are frequent and mostly unseen.
    if (!sink() && level < threshold())
        return;
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // real pass. For "ab%d" with 7, n is 3, the buffer holds 4 with the terminator, and line takes
    // 3.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    if (sink()) {
        sink()(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

} // namespace

void log(LogLevel level, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    emit(level, fmt, args);
    va_end(args);
}

void logDebug(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Debug, fmt, args);
    va_end(args);
}

void logError(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Error, fmt, args);
    va_end(args);
}

void reportAssert(const char* file, const char* function, int line, const char* message)
{
    log(LogLevel::Error, "%s function:%s line:%d", file, function, line);
    // A null message becomes an empty string, because %s must not get a null pointer.
    log(LogLevel::Error, "Assert failed: %s", message ? message : "");
}

void setLogSink(LogSink s) { sink() = std::move(s); }

void setLogLevel(LogLevel level) { threshold() = level; }

LogLevel logLevel() { return threshold(); }

// Ignores case, so "WARN" gives Warning. On an unknown name it returns false and leaves level
// untouched.
bool parseLogLevel(const std::string& name, LogLevel& level)
{
    std::string n;
    for (char c : name)
        n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "debug")
        level = LogLevel::Debug;
    else if (n == "info")
        level = LogLevel::Info;
    else if (n == "warning" || n == "warn")
        level = LogLevel::Warning;
    else if (n == "error")
        level = LogLevel::Error;
    else
        return false;
    return true;
}

} // namespace zge
