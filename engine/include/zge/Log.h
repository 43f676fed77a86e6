#ifndef ZGE_LOG_H
#define ZGE_LOG_H

#include <functional>
#include <string>

namespace zge {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one line to the engine's log (stderr by default).
void log(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Non-fatal assertion report: logs "<file> function:<func> line:<line>" and "Assert failed: <msg>" at
/// error level, then carries on. The game relies on asserts that never stop the program.
void reportAssert(const char* file, const char* function, int line, const char* message);

/// Lines below this level are not written to stderr; the default is Warning, so a normal run shows
/// only what needs attention. A sink still receives every line: whoever installs one asked for them.
void setLogLevel(LogLevel level);
LogLevel logLevel();
/// "debug", "info", "warning" (or "warn"), "error", in any case; false for anything else.
bool parseLogLevel(const std::string& name, LogLevel& level);

/// Tests can capture log lines; pass an empty function to restore stderr output.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

} // namespace zge

#define ZGE_ASSERT(cond, msg)                                                  \
    do {                                                                       \
        if (!(cond)) ::zge::reportAssert(__FILE__, __func__, __LINE__, (msg)); \
    } while (0)

#endif
