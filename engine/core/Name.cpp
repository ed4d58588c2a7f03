/*
 * Gives each distinct text a small integer id that is also its index in one shared table. Entries
 * are only added, so an id stays valid once handed out.
 */
#include "engine/core/Name.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace {
struct NameTable {
  std::deque<std::string> texts{""};  // deque: texts never move, views stay valid
  // Keys are views into texts, so texts must be declared, and thus built, first.
  std::unordered_map<std::string_view, int> ids{{texts.front(), 0}};
};

NameTable& Table() {
  static NameTable table;
  return table;
}
}  // namespace

Name::Name(std::string_view text) {
  NameTable& table = Table();
  auto found = table.ids.find(text);
  if (found != table.ids.end()) {
    id_ = found->second;
    return;
  }
  // Taken before the append, when the size equals the new text's index.
  id_ = int(table.texts.size());
  table.texts.emplace_back(text);
  table.ids.emplace(table.texts.back(), id_);
}

Name Name::Lookup(std::string_view text) {
  NameTable& table = Table();
  auto found = table.ids.find(text);
  Name name;
  if (found != table.ids.end()) name.id_ = found->second;
  return name;
}

int Name::Count() {
  return int(Table().texts.size());
}

std::string_view Name::Text() const {
  return Table().texts[size_t(id_)];
}
