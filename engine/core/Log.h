#pragma once
// The engine log: every line goes to stderr and to an in-memory capture that tests and the
// headless report read back. Lines are UTF-8 and kept byte for byte.
#include <deque>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
inline void Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
inline void Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

// Captured lines since start (or the last Clear), oldest first.
const std::deque<LogLine>& Lines();
void Clear();
// Lines are still captured, but not echoed to stderr (quiet test runs).
void SetEcho(bool echo);
int CountAtLevel(LogLevel level);
const char* LevelName(LogLevel level);
}  // namespace Log
