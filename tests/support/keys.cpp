#include "support/keys.h"

namespace testing_support {

namespace {
const char* NameOf(NamedKey key) {
  switch (key) {
    case NamedKey::Enter:
      return "Enter";
    case NamedKey::Esc:
      return "Esc";
    case NamedKey::Backspace:
      return "Backspace";
    case NamedKey::Left:
      return "Left";
    case NamedKey::Right:
      return "Right";
    case NamedKey::Home:
      return "Home";
    case NamedKey::End:
      return "End";
    case NamedKey::Delete:
      return "Delete";
    case NamedKey::Insert:
      return "Insert";
    case NamedKey::Up:
      return "Up";
    case NamedKey::Down:
      return "Down";
    case NamedKey::F1:
      return "F1";
    case NamedKey::F10:
      return "F10";
    case NamedKey::CtrlC:
      return "CtrlC";
    case NamedKey::Break:
      return "Break";
  }
  return "?";
}
}  // namespace

Keys operator+(Keys first, const Keys& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

std::string Name(const KeyPress& key) {
  if (const auto* named = std::get_if<NamedKey>(&key)) return NameOf(*named);
  return '"' + std::get<std::string>(key) + '"';
}

std::string Names(const Keys& keys) {
  std::string names;
  for (const KeyPress& key : keys) names.append(names.empty() ? "" : " ").append(Name(key));
  return names;
}

}  // namespace testing_support
