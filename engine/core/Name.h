#pragma once
// Interned names: message, operation, tag and class names become small integers when first
// seen, so dispatch and tag tests compare integers, never strings.
#include <cstdint>
#include <string_view>

class Name {
 public:
  constexpr Name() = default;
  Name(std::string_view text);  // NOLINT: implicit, so "ApplyDamage" reads as a Name
  Name(const char* text) : Name(std::string_view(text)) {}  // NOLINT

  // The id of an already interned text, or an empty Name: never grows the table.
  static Name Lookup(std::string_view text);
  static int Count();

  int Id() const { return id_; }
  bool IsEmpty() const { return id_ == 0; }
  std::string_view Text() const;
  bool operator==(const Name& other) const = default;

 private:
  int id_ = 0;  // 0 is the empty name
};
