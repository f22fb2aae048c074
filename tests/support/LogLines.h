#pragma once
// Collects every log line while it lives, for tests that check what was said.
#include "engine/Log.h"

#include <string>
#include <vector>

namespace gmtest {

struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        engine::Log::SetSink(
            [](engine::LogLevel, const char* line, void* self) {
                static_cast<LogLines*>(self)->lines.emplace_back(line);
            },
            this);
    }
    ~LogLines() { engine::Log::SetSink(nullptr, nullptr); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    // Lines that contain text.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                ++n;
        return n;
    }
    bool Has(const std::string& text) const { return Count(text) > 0; }
};

} // namespace gmtest
