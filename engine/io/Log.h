#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

enum class LogLevel { Debug, Info, Warning, Error };

// One log record as sinks receive it. Text is UTF-8 and kept byte for byte.
struct LogRecord {
    LogLevel level;
    std::string text;
};

// Process-wide log. Lines go to stderr (unless muted) and to every sink.
class Log {
  public:
    using Sink = std::function<void(const LogRecord&)>;
    // Longer lines are cut to this many bytes (and say so).
    static constexpr size_t kMaxLineBytes = 16 * 1024;

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines below this level are dropped everywhere.
    static void SetMinLevel(LogLevel level);
    // Turns the stderr echo on or off (sinks still receive lines).
    static void SetEcho(bool echo);

    static const char* LevelName(LogLevel level);
};

// Collects log lines while alive; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return records_; }
    // Every captured line's text, in order.
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { records_.clear(); }

  private:
    int id_;
    std::vector<LogRecord> records_;
};

}  // namespace rm
