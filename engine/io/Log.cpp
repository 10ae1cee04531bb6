/*
 * Passes each log line through one process-wide state: the level filter first, then the length
 * cut, the stderr echo and finally the registered sinks. LogCapture is such a sink for as long as
 * it lives, and its queries read the records it has stored.
 */
#include "engine/io/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace rm {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel minLevel = LogLevel::Debug;
    bool echo = true;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Relies on LogLevel being declared from least to most severe.
    if (level < s.minLevel) return;
    // Callers quote outside text short (Excerpt); this is the last guard, so no line is ever
    // megabytes long. The cut falls between UTF-8 characters.
    std::string cut;
    if (text.size() > kMaxLineBytes) {
        size_t end = kMaxLineBytes;
        // `end` is the first byte dropped. If a three-byte character starts at 16383, byte 16384
        // is a continuation byte, so the cut moves back to 16383.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        cut = std::string(text.substr(0, end)) + "... (line cut: " + std::to_string(text.size()) +
              " bytes)";
        // `text` now views `cut`, which is why `cut` is declared outside this block.
        text = cut;
    }
    if (s.echo) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.sinks.empty()) return;
    LogRecord rec{level, std::string(text)};
    // A sink may add or remove sinks; iterate over a copy.
    auto sinks = s.sinks;
    // A sink removed during this loop still gets the current record.
    for (auto& [id, sink] : sinks)
        sink(rec);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetMinLevel(LogLevel level) {
    State().minLevel = level;
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay at its address until the destructor removes
    // the sink.
    id_ = Log::AddSink([this](const LogRecord& r) { records_.push_back(r); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    out.reserve(records_.size());
    for (const auto& r : records_)
        out.push_back(r.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& r : records_)
        if (r.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace rm
