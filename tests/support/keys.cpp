// SPDX-License-Identifier: MIT
#include "support/keys.h"

namespace testing_support {

namespace {

// Each named key as failure messages show it and as tmux's send-keys names it.
struct KeyNames {
  NamedKey key;
  const char* shown;
  const char* tmux;
};
// CtrlC and Break differ in what failure messages show but send the same key through tmux, so a
// terminal run cannot tell them apart.
constexpr KeyNames kKeyNames[] = {
    {NamedKey::Enter, "Enter", "Enter"},
    {NamedKey::Esc, "Esc", "Escape"},
    {NamedKey::Backspace, "Backspace", "BSpace"},
    {NamedKey::Left, "Left", "Left"},
    {NamedKey::Right, "Right", "Right"},
    {NamedKey::Home, "Home", "Home"},
    {NamedKey::End, "End", "End"},
    {NamedKey::Delete, "Delete", "DC"},
    {NamedKey::Insert, "Insert", "IC"},
    {NamedKey::Up, "Up", "Up"},
    {NamedKey::Down, "Down", "Down"},
    {NamedKey::F1, "F1", "F1"},
    {NamedKey::F10, "F10", "F10"},
    // A terminal's break key is Ctrl+C.
    {NamedKey::CtrlC, "CtrlC", "C-c"},
    {NamedKey::Break, "Break", "C-c"},
};

const KeyNames& NamesOf(NamedKey key) {
  for (const KeyNames& names : kKeyNames) {
    if (names.key == key) return names;
  }
  // A key absent from the table shows as "?" and has an empty tmux name; the Enter here is only a
  // filler. Being static, the entry outlives the call that returns a reference to it.
  static constexpr KeyNames kUnknown{NamedKey::Enter, "?", ""};
  return kUnknown;
}

}  // namespace

// `first` is taken by value, so the caller's script is left unchanged.
Keys operator+(Keys first, const Keys& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

std::string Name(const KeyPress& key) {
  if (const auto* named = std::get_if<NamedKey>(&key)) return NamesOf(*named).shown;
  return '"' + std::get<std::string>(key) + '"';
}

const char* TmuxName(NamedKey key) {
  return NamesOf(key).tmux;
}

std::string Names(const Keys& keys) {
  std::string names;
  // The first name gets no space before it: the keys "7" and Enter give "7" in quotes, a space,
  // then Enter.
  for (const KeyPress& key : keys) names.append(names.empty() ? "" : " ").append(Name(key));
  return names;
}

}  // namespace testing_support
