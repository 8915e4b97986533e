// SPDX-License-Identifier: MIT
// The Makefile's builds are the configure presets of CMakePresets.json: each
// build gives cmake the generator, build folder and cache variables of the
// preset of its name, so that a cmake too old for presets builds the same.
// The Makefile's words are asked of make itself, as its shell splits them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "package/tools.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  std::string text;                // a string's value, or a literal's or number's spelling
  std::vector<Json> items;         // an array's, or an object's values
  std::vector<std::string> names;  // an object's names, each of the item at its place

  const Json* Member(const std::string& name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return &items[i];
    }
    return nullptr;
  }
};

// Enough JSON for the presets file; what it does not read throws, so that
// nothing is compared half read.
class JsonReader {
 public:
  explicit JsonReader(std::string text) : text_(std::move(text)) {}

  Json Document() {
    Json value = Value();
    Space();
    if (at_ != text_.size()) Fail("text after the document");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + " at offset " + std::to_string(at_));
  }
  void Space() {
    while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_]) != nullptr) ++at_;
  }
  bool Take(char wanted) {
    Space();
    if (at_ == text_.size() || text_[at_] != wanted) return false;
    ++at_;
    return true;
  }
  void Expect(char wanted) {
    if (!Take(wanted)) Fail(std::string("no ") + wanted);
  }

  Json Value() {
    Json value;
    if (Take('{')) {
      value.kind = Json::Kind::kObject;
      if (Take('}')) return value;
      do {
        value.names.push_back(String());
        Expect(':');
        value.items.push_back(Value());
      } while (Take(','));
      Expect('}');
    } else if (Take('[')) {
      value.kind = Json::Kind::kArray;
      if (Take(']')) return value;
      do value.items.push_back(Value());
      while (Take(','));
      Expect(']');
    } else if (at_ < text_.size() && text_[at_] == '"') {
      value.kind = Json::Kind::kString;
      value.text = String();
    } else {
      const std::size_t begin = at_;
      while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) != 0 ||
                                    std::strchr("+-.", text_[at_]) != nullptr)) {
        ++at_;
      }
      value.text = text_.substr(begin, at_ - begin);
      if (value.text == "true" || value.text == "false") {
        value.kind = Json::Kind::kBool;
      } else if (value.text != "null") {
        if (value.text.empty() || std::strchr("-0123456789", value.text[0]) == nullptr)
          Fail("no value");
        value.kind = Json::Kind::kNumber;
      }
    }
    return value;
  }

  std::string String() {
    Expect('"');
    std::string value;
    while (true) {
      if (at_ == text_.size()) Fail("a string without its end");
      const char c = text_[at_++];
      if (c == '"') return value;
      if (c != '\\') {
        value += c;
        continue;
      }
      static constexpr char kEscaped[] = "\"\\/bfnrt";
      static constexpr char kMeant[] = "\"\\/\b\f\n\r\t";
      const char* escape =
          at_ < text_.size() && text_[at_] != '\0' ? std::strchr(kEscaped, text_[at_]) : nullptr;
      if (escape == nullptr) Fail("an escape not read here");
      value += kMeant[escape - kEscaped];
      ++at_;
    }
  }

  std::string text_;
  std::size_t at_ = 0;
};

// What a build gives cmake: the build folder is relative to the source.
struct Build {
  std::string generator;
  std::string binaryDir;
  std::map<std::string, std::string> cacheVariables;
};

const Json* ConfigurePreset(const Json& presets, const std::string& name) {
  for (const Json& preset : presets.items) {
    if (const Json* own = preset.Member("name"); own != nullptr && own->text == name)
      return &preset;
  }
  return nullptr;
}

// Fills what `build` lacks from `preset`, then from each preset it inherits,
// in the order it names them: an earlier one is preferred, as cmake does.
void Inherit(const Json& presets, const Json& preset, const std::string& name, Build& build) {
  static const std::vector<std::string> kCompared{"name",      "displayName",   "description",
                                                  "hidden",    "inherits",      "generator",
                                                  "binaryDir", "cacheVariables"};
  for (const std::string& key : preset.names) {
    // Any other field (a toolchain, an environment) would make a build the
    // Makefile does not.
    EXPECT_TRUE(std::find(kCompared.begin(), kCompared.end(), key) != kCompared.end())
        << name << ": " << key << " has no counterpart in the Makefile";
  }
  if (const Json* generator = preset.Member("generator"); generator && build.generator.empty())
    build.generator = generator->text;
  if (const Json* folder = preset.Member("binaryDir"); folder && build.binaryDir.empty()) {
    std::string expanded = folder->text;
    for (const auto& [macro, meant] :
         {std::pair<std::string, std::string>{"${sourceDir}", "."}, {"${presetName}", name}}) {
      for (std::size_t at; (at = expanded.find(macro)) != std::string::npos;)
        expanded.replace(at, macro.size(), meant);
    }
    EXPECT_EQ(expanded.find('$'), std::string::npos) << name << ": a macro not read here";
    build.binaryDir = fs::path(expanded).lexically_normal().string();
  }
  if (const Json* variables = preset.Member("cacheVariables")) {
    for (std::size_t i = 0; i < variables->names.size(); ++i) {
      const std::string& variable = variables->names[i];
      EXPECT_EQ(variables->items[i].kind, Json::Kind::kString)
          << name << ": " << variable << " is not a string";
      build.cacheVariables.emplace(variable, variables->items[i].text);
    }
  }
  if (const Json* inherits = preset.Member("inherits")) {
    std::vector<Json> parents = inherits->items;
    if (inherits->kind == Json::Kind::kString) parents = {*inherits};
    for (const Json& parent : parents) {
      const Json* found = ConfigurePreset(presets, parent.text);
      EXPECT_NE(found, nullptr) << name << " inherits " << parent.text << ", which is no preset";
      if (found != nullptr) Inherit(presets, *found, name, build);
    }
  }
}

// The build of cmake's command line, as -S, -B, -G and -D words give it; a
// later -D of a variable wins, as on cmake's own.
Build FromCommandLine(const std::string& name, const std::vector<std::string>& words) {
  Build build;
  std::string source;
  std::string folder;
  EXPECT_TRUE(!words.empty() && words[0] == "cmake") << name << " runs no cmake";
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string option = words[i].substr(0, 2);
    std::string value = words[i].substr(2);
    if (value.empty() && i + 1 < words.size()) value = words[++i];
    if (option == "-S") {
      source = value;
    } else if (option == "-B") {
      folder = value;
    } else if (option == "-G") {
      build.generator = value;
    } else if (option == "-D" && value.find('=') != std::string::npos) {
      build.cacheVariables[value.substr(0, value.find('='))] = value.substr(value.find('=') + 1);
    } else {
      ADD_FAILURE() << name << ": " << words[i] << " is not compared with the presets";
    }
  }
  EXPECT_EQ(source, ".") << name;
  build.binaryDir = (fs::path(source) / folder).lexically_normal().string();
  return build;
}

TEST(Presets, EachConfigurePresetIsTheMakefilesBuildOfItsName) {
  if (!release::OnPath("make")) GTEST_SKIP() << "make is not installed (apt-get install make)";
  // Each build's configure command as its recipe's shell splits it, under
  // [NAME]; the output's redirection is left out so that the words are seen.
  const std::string printer =
      "print-settings: ; @$(foreach build,$(patsubst settings_%,%,$(filter "
      "settings_%,$(.VARIABLES))),printf '%s\\n' '[$(build)]' $(filter-out "
      ">/dev/null,$(call configure,$(build)));)";
  const std::string printed =
      release::RunOrFail({"make", "-s", "--no-print-directory", "-C", TIRVO_SOURCE_DIR, "-f",
                          "Makefile", "--eval", printer, "print-settings"},
                         {"MAKEFLAGS=", "MFLAGS=", "MAKELEVEL="});
  std::map<std::string, std::vector<std::string>> commands;
  std::vector<std::string>* words = nullptr;
  for (const std::string& line : release::Lines(printed)) {
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      words = &commands[line.substr(1, line.size() - 2)];
    } else if (words != nullptr) {
      words->push_back(line);
    }
  }

  Json presets;
  try {
    presets =
        JsonReader(testing_support::ReadFileBytes(fs::path(TIRVO_SOURCE_DIR) / "CMakePresets.json"))
            .Document();
  } catch (const std::runtime_error& error) {
    FAIL() << "CMakePresets.json: " << error.what();
  }
  const Json* configurePresets = presets.Member("configurePresets");
  ASSERT_NE(configurePresets, nullptr);

  std::vector<std::string> names;
  for (const Json& preset : configurePresets->items) {
    const Json* hidden = preset.Member("hidden");
    if (hidden != nullptr && hidden->text == "true") continue;
    ASSERT_NE(preset.Member("name"), nullptr);
    const std::string name = preset.Member("name")->text;
    names.push_back(name);
    const auto command = commands.find(name);
    if (command == commands.end()) continue;  // the lists of names below differ
    Build fromPreset;
    Inherit(*configurePresets, preset, name, fromPreset);
    const Build fromMakefile = FromCommandLine(name, command->second);
    EXPECT_EQ(fromPreset.generator, fromMakefile.generator) << name;
    EXPECT_EQ(fromPreset.binaryDir, fromMakefile.binaryDir) << name;
    EXPECT_EQ(fromPreset.cacheVariables, fromMakefile.cacheVariables) << name;
  }
  std::vector<std::string> builds;
  for (const auto& [name, command] : commands) builds.push_back(name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, builds) << "the presets, then the Makefile's builds";
}

}  // namespace
