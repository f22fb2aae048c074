/*
 * Formats log lines and passes them to one installed sink or to stderr; the sink, its user pointer
 * and the minimum level are kept as file-wide state.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine::Log {
namespace {
Sink g_sink = nullptr;
void* g_user = nullptr;
LogLevel g_level = LogLevel::Info;
const char* Prefix(LogLevel l) {
    switch (l) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    default:
        return "";
    }
}
} // namespace

void SetSink(Sink sink, void* user) {
    g_sink = sink;
    g_user = user;
}
void SetLevel(LogLevel minimum) {
    g_level = minimum;
}
LogLevel Level() {
    return g_level;
}

void VWrite(LogLevel level, const char* fmt, va_list args) {
    // The minimum applies only while no sink is installed; a sink is handed lines of every level.
    if (level < g_level && !g_sink)
        return;
    char line[1024];
    // Text past 1023 characters is cut off, still null-terminated.
    std::vsnprintf(line, sizeof line, fmt, args);
    if (g_sink) {
        g_sink(level, line, g_user);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", Prefix(level), line);
}

void Write(LogLevel level, const char* fmt, ...) {
    va_list a;
    va_start(a, fmt);
    VWrite(level, fmt, a);
    va_end(a);
}
} // namespace engine::Log
