#pragma once
#include <string_view>

#include "engine/core/Name.h"

// A clip's name hashed once, for code that switches clips every frame: the calls that take
// one compare integers where the calls by name look the name up first.
class ClipId {
 public:
  ClipId() = default;
  explicit ClipId(std::string_view name) : name_(name) {}
  Name GetName() const { return name_; }

 private:
  Name name_;
};
