#include "engine/core/Log.h"

#include <cstdio>

namespace {
// The capture is bounded so a long run that logs every frame cannot grow without end.
constexpr size_t kMaxCapturedLines = 20000;
std::deque<LogLine> captured;
bool echo = true;
}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
  if (echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
  if (captured.size() >= kMaxCapturedLines) captured.pop_front();
  captured.push_back({level, std::string(text)});
}

const std::deque<LogLine>& Lines() {
  return captured;
}
void Clear() {
  captured.clear();
}
void SetEcho(bool on) {
  echo = on;
}

int CountAtLevel(LogLevel level) {
  int count = 0;
  for (const LogLine& line : captured) count += line.level == level;
  return count;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace Log
