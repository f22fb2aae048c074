#pragma once
// The engine log. Lines are formatted into a fixed buffer (no allocation) and handed to the
// sink, which by default writes to stderr. Tests install a capturing sink.
#include <cstdarg>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

namespace Log {
using Sink = void (*)(LogLevel level, const char* line, void* user);
// Replaces the sink; nullptr restores stderr. Returns nothing; not thread-safe (main thread).
void SetSink(Sink sink, void* user);
void SetLevel(LogLevel minimum);
LogLevel Level();
void Write(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void VWrite(LogLevel level, const char* fmt, va_list args);
#define GM_LOG_FN(Name, Lvl)                                                                       \
    inline void Name(const char* fmt, ...) __attribute__((format(printf, 1, 2)));                  \
    inline void Name(const char* fmt, ...) {                                                       \
        va_list a;                                                                                 \
        va_start(a, fmt);                                                                          \
        VWrite(Lvl, fmt, a);                                                                       \
        va_end(a);                                                                                 \
    }
GM_LOG_FN(Debug, LogLevel::Debug)
GM_LOG_FN(Info, LogLevel::Info)
GM_LOG_FN(Warning, LogLevel::Warning)
GM_LOG_FN(Error, LogLevel::Error)
#undef GM_LOG_FN
} // namespace Log

} // namespace engine
