#include "platform/terminal/key_stream.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"

namespace platform {
namespace {

// What wget_wch() reads, or a pause in which nothing comes.
struct Read {
  int status;
  wint_t value;  // a character or key code; for a pause, how long it lasts
};
using Reads = std::vector<Read>;

// Each byte as ncurses hands out what it could not decode: a character.
Reads Bytes(std::string_view bytes) {
  Reads reads;
  for (char byte : bytes) reads.push_back({OK, static_cast<unsigned char>(byte)});
  return reads;
}
Reads Code(int keyCode) {
  return {{KEY_CODE_YES, static_cast<wint_t>(keyCode)}};
}
// Longer than the escape delay, unless said otherwise.
Reads Pause(wint_t milliseconds = 30) {
  return {{ERR, milliseconds}};
}
Reads operator+(Reads first, const Reads& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// What the keyboard is handed, in a form a failure message can show.
struct Decoded {
  HostEvent::Kind kind;
  std::string key;
  bool pasted = false;
  bool operator==(const Decoded&) const = default;
};

void PrintTo(const Decoded& d, std::ostream* out) {
  *out << (d.pasted ? "pasted" : "key");
  for (char c : d.key) *out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(c));
}

Decoded Key(std::string key) {
  return {HostEvent::Kind::key, std::move(key)};
}
Decoded Scan(unsigned char scanCode) {
  return Key(keys::Extended(scanCode));
}
Decoded Pasted(std::string key) {
  return {HostEvent::Kind::key, std::move(key), true};
}
const Decoded kEsc = Key("\x1b");
// The keyboard takes it as a break.
const Decoded kCtrlC = Key(std::string(1, keys::kCtrlC));

// The reads one millisecond apart, and a pause after the last.
struct Streamed {
  std::vector<Decoded> keys;
  int suspensions = 0;
};

Streamed Stream(const Reads& reads, const std::string& mouseKey) {
  KeyStream stream(mouseKey);
  Streamed streamed;
  long long now = 0;
  auto collect = [&] {
    if (stream.TakeSuspension()) ++streamed.suspensions;
    while (std::optional<HostEvent> event = stream.Next()) {
      streamed.keys.push_back({event->kind, event->key, event->pasted});
    }
  };
  for (const Read& read : reads + Pause()) {
    if (read.status == ERR) {
      stream.Quiet(now);
      now += read.value;
    } else {
      stream.Take(read.status, read.value, ++now);
    }
    collect();
  }
  return streamed;
}

struct StreamCase {
  const char* what;
  Reads reads;
  std::vector<Decoded> keys;
};

// Under TERM=tmux-256color and screen, whose mouse key is the X10 report's.
void Check(const std::vector<StreamCase>& cases, const std::string& mouseKey = "\x1b[M") {
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Streamed streamed = Stream(c.reads, mouseKey);
    EXPECT_EQ(streamed.keys, c.keys);
    EXPECT_EQ(streamed.suspensions, 0);
  }
}

// Each followed by a typed key, which must come out as itself.
TEST(KeyStream, TheKeypadsApplicationFormsAreTheMainKeyboardsKeys) {
  Check({
      {"Enter", Bytes("\x1bOMx"), {Key("\r"), Key("x")}},
      {"0", Bytes("\x1bOpx"), {Key("0"), Key("x")}},
      {"1", Bytes("\x1bOqx"), {Key("1"), Key("x")}},
      {"2", Bytes("\x1bOrx"), {Key("2"), Key("x")}},
      {"3", Bytes("\x1bOsx"), {Key("3"), Key("x")}},
      {"4", Bytes("\x1bOtx"), {Key("4"), Key("x")}},
      {"5", Bytes("\x1bOux"), {Key("5"), Key("x")}},
      {"6", Bytes("\x1bOvx"), {Key("6"), Key("x")}},
      {"7", Bytes("\x1bOwx"), {Key("7"), Key("x")}},
      {"8", Bytes("\x1bOxx"), {Key("8"), Key("x")}},
      {"9", Bytes("\x1bOyx"), {Key("9"), Key("x")}},
      {".", Bytes("\x1bOnx"), {Key("."), Key("x")}},
      {"+", Bytes("\x1bOkx"), {Key("+"), Key("x")}},
      {"-", Bytes("\x1bOmx"), {Key("-"), Key("x")}},
      {"*", Bytes("\x1bOjx"), {Key("*"), Key("x")}},
      {"/", Bytes("\x1bOox"), {Key("/"), Key("x")}},
      {"=", Bytes("\x1bOXx"), {Key("="), Key("x")}},
  });
}

TEST(KeyStream, OtherTerminalsFormsOfTheProgramsKeys) {
  Check({
      {"xterm Up", Bytes("\x1b[A"), {Scan(72)}},
      {"application Left", Bytes("\x1bOD"), {Scan(75)}},
      {"xterm Home", Bytes("\x1b[H"), {Scan(71)}},
      {"application End", Bytes("\x1bOF"), {Scan(79)}},
      {"VT220 Home", Bytes("\x1b[1~"), {Scan(71)}},
      {"VT220 End", Bytes("\x1b[4~"), {Scan(79)}},
      {"rxvt Home", Bytes("\x1b[7~"), {Scan(71)}},
      {"rxvt End", Bytes("\x1b[8~"), {Scan(79)}},
      {"Delete", Bytes("\x1b[3~"), {Scan(83)}},
      {"Insert", Bytes("\x1b[2~"), {Scan(82)}},
      {"Page Down", Bytes("\x1b[6~"), {Scan(81)}},
      {"xterm F1", Bytes("\x1bOP"), {Scan(59)}},
      {"rxvt F1", Bytes("\x1b[11~"), {Scan(59)}},
      {"rxvt F4", Bytes("\x1b[14~"), {Scan(62)}},
      {"linux console F1", Bytes("\x1b[[A"), {Scan(59)}},
      {"linux console F5", Bytes("\x1b[[E"), {Scan(63)}},
      {"F5", Bytes("\x1b[15~"), {Scan(63)}},
      {"F10", Bytes("\x1b[21~"), {Scan(68)}},
      {"F12", Bytes("\x1b[24~"), {Scan(134)}},
  });
}

// Read whole by the grammar and dropped, so that nothing of them is typed.
TEST(KeyStream, SequencesWithoutAUseAreDroppedWhole) {
  Check({
      {"VT220 F13", Bytes("\x1b[25~x"), {Key("x")}},
      {"rxvt Shift+Up", Bytes("\x1b[ax"), {Key("x")}},
      {"rxvt Ctrl+Up", Bytes("\x1bOax"), {Key("x")}},
      {"focus in", Bytes("\x1b[Ix"), {Key("x")}},
      {"focus out", Bytes("\x1b[Ox"), {Key("x")}},
      {"Ctrl+Right", Bytes("\x1b[1;5Cx"), {Key("x")}},
      {"Shift+Tab", Bytes("\x1b[Zx"), {Key("x")}},
      {"a private mode report", Bytes("\x1b[?1;2cx"), {Key("x")}},
      {"intermediate bytes", Bytes("\x1b[2 qx"), {Key("x")}},
      {"a paste's end without its start", Bytes("\x1b[201~x"), {Key("x")}},
  });
}

TEST(KeyStream, EscAndOneKeyStayTheAltKeyOrEscAndTheKey) {
  Check({
      {"Esc alone", Bytes("\x1b"), {kEsc}},
      {"Alt+G", Bytes("\x1bg"), {Scan(34)}},
      {"Alt+5",
       Bytes("\x1b"
             "5"),
       {Scan(124)}},
      // Esc P opens no device control string: the keys after it are keys.
      {"Alt+Shift+P, then keys", Bytes("\x1bPgo"), {Scan(25), Key("g"), Key("o")}},
      {"Alt+Shift+O, nothing after it", Bytes("\x1bO"), {Scan(24)}},
      {"Esc then [, nothing after it", Bytes("\x1b["), {kEsc, Key("[")}},
      {"Esc, a pause, then a letter", Bytes("\x1b") + Pause() + Bytes("g"), {kEsc, Key("g")}},
      {"Esc then a key with no Alt form", Bytes("\x1b!"), {kEsc, Key("!")}},
      {"Esc then Ctrl+C, still a break", Bytes("\x1b\x03"), {kEsc, kCtrlC}},
      {"Esc then a key ncurses decoded", Bytes("\x1b") + Code(KEY_UP), {kEsc, Scan(72)}},
      {"Esc Esc then a sequence", Bytes("\x1b\x1b[A"), {kEsc, Scan(72)}},
  });
}

TEST(KeyStream, ASequenceEndsWhereItsBytesStopComingOrBreakItsGrammar) {
  std::string longest = "\x1b[";
  longest += std::string(300, '1');
  Check({
      {"cut short by a pause", Bytes("\x1b[1") + Pause() + Bytes("2~"), {Key("2"), Key("~")}},
      {"SS3 cut short", Bytes("\x1bO") + Pause() + Bytes("M"), {Scan(24), Key("M")}},
      {"Ctrl+C within it", Bytes("\x1b[1\x03x"), {kCtrlC, Key("x")}},
      {"Esc within it", Bytes("\x1b[1;\x1b[A"), {Scan(72)}},
      {"a key code within it", Bytes("\x1b[1;5") + Code(KEY_DOWN), {Scan(80)}},
      {"a character beyond ASCII", Bytes("\x1bO") + Reads{{OK, 0xE9}}, {Scan(24), Key("\x82")}},
      // 256 bytes, the Esc and [ included, are read and dropped; the rest is typed.
      {"at most 256 bytes", Bytes(longest), std::vector<Decoded>(46, Key("1"))},
  });
}

TEST(KeyStream, MouseReportsAreDroppedWhole) {
  std::vector<StreamCase> reports{
      {"X10", Bytes("\x1b[M !!e"), {Key("e")}},
      {"X10 far out, its bytes beyond ASCII",
       Bytes("\x1b[M") + Reads{{OK, 0xFF}} + Bytes("!!e"),
       {Key("e")}},
      {"SGR press", Bytes("\x1b[<0;10;5Me"), {Key("e")}},
      {"SGR release", Bytes("\x1b[<0;10;5me"), {Key("e")}},
      {"urxvt", Bytes("\x1b[32;10;5Me"), {Key("e")}},
      {"X10 cut short by Ctrl+C",
       Bytes("\x1b[M \x03"
             "e"),
       {kCtrlC, Key("e")}},
  };
  // ncurses gives its mouse key for the start that terminfo names, and the
  // rest of the report as characters: the X10 start for tmux-256color, the
  // SGR one for xterm-256color.
  reports.push_back({"X10 after the mouse key", Code(KEY_MOUSE) + Bytes(" !!e"), {Key("e")}});
  Check(reports);
  reports.back() = {"SGR after the mouse key", Code(KEY_MOUSE) + Bytes("0;10;5Me"), {Key("e")}};
  Check(reports, "\x1b[<");
}

TEST(KeyStream, APasteIsTextWithBlanksForItsLineEndsAndTabs) {
  Check({
      {"text, line ends and a tab",
       Bytes("\x1b[200~ab\rc\nd\te\x1b[201~x"),
       {Pasted("a"), Pasted("b"), Pasted(" "), Pasted("c"), Pasted(" "), Pasted("d"), Pasted(" "),
        Pasted("e"), Key("x")}},
      // Control codes and control sequences, known keys' among them, are
      // dropped; a letter after an Esc stays a letter.
      {"controls",
       Bytes("\x1b[200~\x03\x1a\x7f\x08\x1b\x1bOM\x1b[A\x1bz") + Code(KEY_LEFT) +
           Bytes("\x1b[201~x"),
       {Pasted("z"), Key("x")}},
      {"letters and digits of the code page",
       Bytes("\x1b[200~m") + Reads{{OK, 0xE9}} + Bytes("y5\x1b[201~"),
       {Pasted("m"), Pasted("\x82"), Pasted("y"), Pasted("5")}},
      {"a short pause inside it",
       Bytes("\x1b[200~a") + Pause(10) + Bytes("b\x1b[201~c"),
       {Pasted("a"), Pasted("b"), Key("c")}},
      // Its end lost: once nothing has come for a second, keys are typed.
      {"no end",
       Bytes("\x1b[200~ab") + Pause(KeyStream::kPasteGap) + Bytes("m"),
       {Pasted("a"), Pasted("b"), Key("m")}},
  });
}

TEST(KeyStream, CtrlZSuspendsExceptInAPaste) {
  Streamed typed = Stream(Bytes("a\x1az"), "\x1b[M");
  EXPECT_EQ(typed.suspensions, 1);
  EXPECT_EQ(typed.keys, (std::vector<Decoded>{Key("a"), Key("z")}));
  Streamed pasted = Stream(Bytes("\x1b[200~a\x1az\x1b[201~"), "\x1b[M");
  EXPECT_EQ(pasted.suspensions, 0);
  EXPECT_EQ(pasted.keys, (std::vector<Decoded>{Pasted("a"), Pasted("z")}));
}

// Whatever came before, the stream is never left inside a sequence or a
// paste: the end of a paste, a pause and a letter give the letter typed.
TEST(KeyStream, RandomBytesNeverTypeControlsOrHoldTheStream) {
  std::mt19937 random(2021);
  const std::string alphabet = "\x1b\x1b\x1b[[OO0123456789;<?~ MmAaPqg\r\t\x03\x1a\x7f\xe9";
  for (int round = 0; round < 200; ++round) {
    Reads reads;
    for (int i = 0; i < 300; ++i) {
      const auto pick = static_cast<std::size_t>(random() % (alphabet.size() + 2));
      if (pick == alphabet.size()) {
        reads = reads + Code(KEY_MOUSE);
      } else if (pick > alphabet.size()) {
        reads = reads + Pause();
      } else {
        reads = reads + Bytes(alphabet.substr(pick, 1));
      }
    }
    if (round % 2 == 0) reads = reads + Bytes("\x1b[200~");
    const Streamed streamed = Stream(reads + Bytes("\x1b[201~") + Pause() + Bytes("x"), "\x1b[M");
    ASSERT_FALSE(streamed.keys.empty());
    EXPECT_EQ(streamed.keys.back(), Key("x")) << "round " << round;
    for (const Decoded& key : streamed.keys) {
      if (!key.pasted) continue;
      ASSERT_EQ(key.key.size(), 1u);
      const auto code = static_cast<unsigned char>(key.key[0]);
      EXPECT_TRUE(code >= ' ' && code != 127) << "round " << round << ": " << int{code};
    }
  }
}

}  // namespace
}  // namespace platform
