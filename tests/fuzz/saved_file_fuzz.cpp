// SPDX-License-Identifier: MIT
// Any bytes as a saved file and as a typed number: the input channel reads
// them line by line as a plain splitting of the bytes does, the heading and
// game readers take what they promise from each line, and the numeric parser
// accepts exactly the number forms, within the 32-bit range. A property that
// fails aborts, which libFuzzer and the corpus replay both report.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/saved_file.h"
#include "platform/channels.h"
#include "platform/pc/line_entry.h"
#include "platform/pc/pc.h"
#include "support/scripted_host.h"

namespace {

void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

// The file the input becomes, in a directory of the run's own that the
// scripted host resolves names in.
class World {
 public:
  World() : directory_(MakeDirectory()), host_(directory_), pc_(host_), inUse_(pc_) {}
  ~World() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  void WriteInput(std::string_view bytes) {
    const std::string path = (directory_ / kName).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(fd >= 0, "the input file can be written");
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
      Require(wrote > 0, "the input file can be written");
      done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
  }

  static constexpr char kName[] = "input.dta";

 private:
  static std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tirvo-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
    return pattern;
  }

  std::filesystem::path directory_;
  testing_support::ScriptedHost host_;
  platform::Pc pc_;
  platform::PcInUse inUse_;
};

// The lines of a file as a plain splitting gives them: a line feed ends a
// line, a carriage return right before it belongs to the line end, each line
// keeps its first kLongestLine bytes, and bytes after the last line feed are
// a last line of their own.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.emplace_back(line.substr(0, platform::InputChannel::kLongestLine));
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  }
  return lines;
}

// The lines as the view and the check read them: the heading, then every
// line while the file has more.
std::vector<std::string> ReadLines() {
  platform::InputChannel channel;
  channel.Open(World::kName);
  std::vector<std::string> lines{channel.ReadLine()};
  while (!channel.AtEnd()) lines.push_back(channel.ReadLine());
  channel.Close();
  return lines;
}

// The games as the view and the check take them: the heading, then the
// lines that hold a double quote, skipped to.
std::vector<std::string> ReadGames() {
  platform::InputChannel channel;
  channel.Open(World::kName);
  channel.ReadLine();
  std::vector<std::string> games;
  while (channel.SkipLinesWithout('"')) {
    const std::optional<std::string_view> game = listing::GameOfLine(channel.ReadLineInPlace());
    Require(game.has_value(), "a line skipped to holds a game");
    games.emplace_back(*game);
  }
  Require(channel.AtEnd(), "skipping stops only at a game or the end");
  return games;
}

void CheckGameOfLine(std::string_view line) {
  const std::optional<std::string_view> game = listing::GameOfLine(line);
  const std::size_t quote = line.find('"');
  Require(game.has_value() == (quote != std::string_view::npos), "a game only where a quote is");
  if (!game) return;
  Require(game->size() <= listing::kLongestGame, "a game is at most 40 characters");
  Require(game->find('"') == std::string::npos, "a game holds no quote");
  Require(line.substr(quote + 1, game->size()) == *game, "a game is the text after the quote");
}

void CheckSavedFile(World& world, std::string_view bytes) {
  world.WriteInput(bytes);
  const std::vector<std::string> lines = ReadLines();
  std::vector<std::string> expected = SplitLines(bytes);
  // An empty file still gives its heading, as the empty line.
  if (expected.empty()) expected.emplace_back();
  Require(lines == expected, "the channel reads the lines the bytes hold");

  const listing::Heading heading = listing::ReadHeadingLine(lines.front());
  Require(std::isfinite(heading.highest) && std::isfinite(heading.pickCount),
          "the heading gives finite numbers");
  for (const std::string& line : lines) CheckGameOfLine(line);

  std::vector<std::string> games;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (std::optional<std::string_view> game = listing::GameOfLine(lines[i])) {
      games.emplace_back(*game);
    }
  }
  Require(ReadGames() == games, "skipping to the games finds the games of the lines");
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Blanks, then a sign, digits with at most one decimal point and an exponent
// with E or D, then blanks; or blanks alone.
bool IsNumberForm(std::string_view text) {
  std::size_t i = 0;
  auto skip = [&](auto accepted) {
    std::size_t count = 0;
    for (; i < text.size() && accepted(text[i]); ++i) ++count;
    return count;
  };
  skip([](char c) { return c == ' '; });
  if (i == text.size()) return true;
  if (text[i] == '+' || text[i] == '-') ++i;
  std::size_t digits = skip(IsDigit);
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits += skip(IsDigit);
  }
  if (digits == 0) return false;
  if (i < text.size() && std::string_view("eEdD").find(text[i]) != std::string_view::npos) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (skip(IsDigit) == 0) return false;
  }
  skip([](char c) { return c == ' '; });
  return i == text.size();
}

// The number's value by the C library, with D read as E.
double ValueOf(std::string_view text) {
  std::string number(text);
  for (char& c : number) c = c == 'd' || c == 'D' ? 'e' : c;
  return std::strtod(number.c_str(), nullptr);
}

void CheckNumber(std::string_view text) {
  const std::optional<float> value = platform::ParseNumber(text);
  const bool form = IsNumberForm(text);
  const double exact = form ? ValueOf(text) : 0;
  const bool inRange =
      std::isfinite(exact) && std::fabs(exact) <= std::numeric_limits<float>::max();
  Require(value.has_value() == (form && inRange), "exactly the number forms in range are taken");
  if (value) Require(*value == static_cast<float>(exact), "a number has its value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckNumber(bytes);
  CheckNumber(bytes.substr(0, bytes.find('\n')));
  CheckSavedFile(world, bytes);
  return 0;
}
