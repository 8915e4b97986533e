// SPDX-License-Identifier: MIT
#pragma once
// Key scripts: what a player types, as plain text and named keys, written
// the same way for the program in the test and for the real terminal.

#include <string>
#include <variant>
#include <vector>

namespace testing_support {

enum class NamedKey {
  Enter,
  Esc,
  Backspace,
  Left,
  Right,
  Home,
  End,
  Delete,
  Insert,
  Up,
  Down,
  F1,
  F10,
  CtrlC,
  Break
};

inline constexpr NamedKey Enter = NamedKey::Enter;
inline constexpr NamedKey Esc = NamedKey::Esc;
inline constexpr NamedKey Backspace = NamedKey::Backspace;
inline constexpr NamedKey Left = NamedKey::Left;
inline constexpr NamedKey Right = NamedKey::Right;
inline constexpr NamedKey Home = NamedKey::Home;
inline constexpr NamedKey End = NamedKey::End;
inline constexpr NamedKey Delete = NamedKey::Delete;
inline constexpr NamedKey Insert = NamedKey::Insert;
inline constexpr NamedKey Up = NamedKey::Up;
inline constexpr NamedKey Down = NamedKey::Down;
inline constexpr NamedKey F1 = NamedKey::F1;
inline constexpr NamedKey F10 = NamedKey::F10;
// Ctrl+C typed as a byte; Break is the break key the host reports itself.
inline constexpr NamedKey CtrlC = NamedKey::CtrlC;
inline constexpr NamedKey Break = NamedKey::Break;

// Plain text is one key for each character in it.
using KeyPress = std::variant<std::string, NamedKey>;
using Keys = std::vector<KeyPress>;

Keys operator+(Keys first, const Keys& then);

// Keys that a wait for a letter or a digit passes over: every "press any
// key" must take each of them.
inline const Keys kKeysNoLetterNorDigit{Enter, " ", Esc, Up};

// The key's name as a failure message shows it: "Enter", or the text quoted.
std::string Name(const KeyPress& key);
std::string Names(const Keys& keys);
// The name tmux's send-keys gives the key.
const char* TmuxName(NamedKey key);

}  // namespace testing_support
