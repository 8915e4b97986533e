// SPDX-License-Identifier: MIT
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
// A character as ncurses decodes it from UTF-8.
Reads Wide(wint_t character) {
  return {{OK, character}};
}
Reads Code(int keyCode) {
  return {{KEY_CODE_YES, static_cast<wint_t>(keyCode)}};
}
// Longer than the escape delay, unless said otherwise.
Reads Pause(wint_t milliseconds = 30) {
  return {{ERR, milliseconds}};
}
Reads& operator+=(Reads& first, const Reads& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}
Reads operator+(Reads first, const Reads& then) {
  return first += then;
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

// `utf8`: the terminal's locale is UTF-8, in which U+0080-U+009F are controls.
Streamed Stream(const Reads& reads, const std::string& mouseKey, bool utf8 = true) {
  KeyStream stream(mouseKey, utf8);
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
void Check(const std::vector<StreamCase>& cases, const std::string& mouseKey = "\x1b[M",
           bool utf8 = true) {
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Streamed streamed = Stream(c.reads, mouseKey, utf8);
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
      // With nothing after them in time, the introducers of control strings
      // are keys.
      {"Alt+Shift+P, a pause, then keys",
       Bytes("\x1bP") + Pause() + Bytes("go"),
       {Scan(25), Key("g"), Key("o")}},
      {"Alt+Shift+X", Bytes("\x1bX"), {Scan(45)}},
      {"Esc then ]", Bytes("\x1b]"), {kEsc, Key("]")}},
      {"Esc then ^", Bytes("\x1b^"), {kEsc, Key("^")}},
      {"Esc then _", Bytes("\x1b_"), {kEsc, Key("_")}},
      {"Alt+Shift+P then Ctrl+C", Bytes("\x1bP\x03"), {Scan(25), kCtrlC}},
      {"Alt+Shift+P then a key ncurses decoded",
       Bytes("\x1bP") + Code(KEY_UP),
       {Scan(25), Scan(72)}},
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
  std::string overlong = "\x1b[";
  overlong += std::string(300, '1');
  Check({
      {"cut short by a pause", Bytes("\x1b[1") + Pause() + Bytes("2~"), {Key("2"), Key("~")}},
      {"SS3 cut short", Bytes("\x1bO") + Pause() + Bytes("M"), {Scan(24), Key("M")}},
      {"Ctrl+C within it", Bytes("\x1b[1\x03x"), {kCtrlC, Key("x")}},
      {"Esc within it", Bytes("\x1b[1;\x1b[A"), {Scan(72)}},
      {"a key code within it", Bytes("\x1b[1;5") + Code(KEY_DOWN), {Scan(80)}},
      {"a character beyond ASCII", Bytes("\x1bO") + Reads{{OK, 0xE9}}, {Scan(24), Key("\x82")}},
      // Past the bytes it keeps, it is no key and is read to its end.
      {"over-long, to its final byte", Bytes(overlong + "mx"), {Key("x")}},
      {"over-long, cut short", Bytes(overlong) + Pause() + Bytes("x"), {Key("x")}},
  });
}

// The answers a terminal sends to a question another program asked.
TEST(KeyStream, ControlStringsAreDroppedWhole) {
  std::string clipboard = "\x1b]52;c;";
  clipboard += std::string(10000, 'A');
  Check({
      {"a version (DCS)", Bytes("\x1bP>|tmux 3.3a\x1b\\m"), {Key("m")}},
      {"a colour (OSC)", Bytes("\x1b]11;rgb:1c1c/1c1c/1c1c\x1b\\r"), {Key("r")}},
      {"OSC ended by BEL", Bytes("\x1b]11;rgb:0000/0000/0000\x07p"), {Key("p")}},
      {"a setting (DCS)", Bytes("\x1bP1$r0m\x1b\\\r"), {Key("\r")}},
      {"APC", Bytes("\x1b_Gi=31;OK\x1b\\m"), {Key("m")}},
      {"PM", Bytes("\x1b^note\x1b\\m"), {Key("m")}},
      {"SOS", Bytes("\x1bXtext\x1b\\m"), {Key("m")}},
      {"empty", Bytes("\x1bP\x1b\\m"), {Key("m")}},
      {"empty, ended by the 8-bit terminator",
       Bytes("\x1b]") + Wide(0x9C) + Bytes("m"),
       {Key("m")}},
      {"empty, ended by BEL", Bytes("\x1b]\x07m"), {Key("m")}},
      {"ended by the 8-bit terminator",
       Bytes("\x1bP>|XTerm(379)") + Wide(0x9C) + Bytes("e"),
       {Key("e")}},
      {"a title beyond ASCII",
       Bytes("\x1b]l") + Wide(0xE9) + Wide(0x263A) + Bytes("\x1b\\m"),
       {Key("m")}},
      {"10,000 bytes long", Bytes(clipboard + "\x07m"), {Key("m")}},
      {"cut short by a pause", Bytes("\x1bP>|tmux") + Pause() + Bytes("m"), {Key("m")}},
      {"cut short by a sequence", Bytes("\x1bP>|tmux\x1b[A"), {Scan(72)}},
      {"cut short by Esc Esc", Bytes("\x1bP>|tmux\x1b\x1bm"), {Scan(50)}},
      {"cut short by Ctrl+C", Bytes("\x1bP1$r\x03m"), {kCtrlC, Key("m")}},
      {"cut short by a key ncurses decoded", Bytes("\x1b]11;") + Code(KEY_DOWN), {Scan(80)}},
      {"BEL ends no DCS", Bytes("\x1bP1$r\x07m"), {Key("\x07"), Key("m")}},
  });
}

// In a UTF-8 locale the C1 controls are their 7-bit forms, and never keys.
TEST(KeyStream, C1ControlsAreTheir7BitForms) {
  Check({
      {"CSI", Wide(0x9B) + Bytes("1mx"), {Key("x")}},
      {"CSI of a key", Wide(0x9B) + Bytes("A"), {Scan(72)}},
      {"SS3 of a key", Wide(0x8F) + Bytes("P"), {Scan(59)}},
      {"OSC to ST", Wide(0x9D) + Bytes("0;m") + Wide(0x9C) + Bytes("x"), {Key("x")}},
      {"DCS to Esc \\", Wide(0x90) + Bytes(">|XTerm(379)\x1b\\e"), {Key("e")}},
      {"APC to BEL, which ends no APC", Wide(0x9F) + Bytes("ab\x07"), {Key("\x07")}},
      {"within a CSI", Bytes("\x1b[1;") + Wide(0x9B) + Bytes("B"), {Scan(80)}},
      {"after an Esc", Bytes("\x1b") + Wide(0x9B) + Bytes("A"), {kEsc, Scan(72)}},
      // Where the 7-bit form would be a typed key, nothing is.
      {"CSI alone", Wide(0x9B) + Pause() + Bytes("x"), {Key("x")}},
      {"DCS alone", Wide(0x90) + Pause() + Bytes("x"), {Key("x")}},
      {"NEL, Esc E", Wide(0x85) + Bytes("x"), {Key("x")}},
      {"ST alone", Wide(0x9C) + Bytes("x"), {Key("x")}},
  });
  // In a single-byte locale the codes are the locale's letters: dropped as
  // ever, and what follows them typed.
  Check({{"CSI's code", Wide(0x9B) + Bytes("1m"), {Key("1"), Key("m")}}}, "\x1b[M", false);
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
  // The bytes of sequences and strings, 8-bit controls among them (each read
  // as the character of its code).
  const std::string alphabet =
      "\x1b\x1b\x1b[[OO0123456789;<?~ MmAaPqg\r\t\x03\x1a\x7f\xe9]P^_X\\\x07\x9b\x9c\x9d\x90";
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

// Answers of every kind, of random lengths and contents, between typed keys:
// none types a key, and an introducer alone stays the key it is today.
TEST(KeyStream, RandomControlStringsNeverTypeAKey) {
  struct Introducer {
    Reads reads;
    std::vector<Decoded> alone;
    bool osc = false;  // BEL ends it too
  };
  const std::vector<Introducer> introducers{
      {Bytes("\x1b]"), {kEsc, Key("]")}, true},
      {Bytes("\x1bP"), {Scan(25)}},
      {Bytes("\x1bX"), {Scan(45)}},
      {Bytes("\x1b^"), {kEsc, Key("^")}},
      {Bytes("\x1b_"), {kEsc, Key("_")}},
      {Wide(0x9D), {}, true},
      {Wide(0x90), {}},
      {Wide(0x98), {}},
      {Wide(0x9E), {}},
      {Wide(0x9F), {}},
  };
  const std::vector<Reads> contents{Bytes(" "), Bytes("1"),  Bytes(";"), Bytes("|"), Bytes("m"),
                                    Bytes("e"), Bytes("\\"), Bytes("["), Wide(0xE9), Wide(0x20AC)};
  std::mt19937 random(34);
  for (int round = 0; round < 200; ++round) {
    Reads reads;
    std::vector<Decoded> typed;
    for (int part = 0; part < 20; ++part) {
      const Introducer& introducer = introducers[random() % introducers.size()];
      reads += introducer.reads;
      if (random() % 4 == 0) {
        reads += Pause();
        typed.insert(typed.end(), introducer.alone.begin(), introducer.alone.end());
      } else {
        const std::vector<Reads> ends{Bytes("\x1b\\"), Wide(0x9C),
                                      introducer.osc ? Bytes("\x07") : Pause()};
        const Reads& end = ends[random() % ends.size()];
        // Empty, a string cut short would be its introducer alone.
        // Half of them short, as most answers are.
        const auto length = (end[0].status == ERR ? 1 : 0) + random() % (random() % 2 ? 3 : 400);
        for (std::size_t i = 0; i < length; ++i) reads += contents[random() % contents.size()];
        reads += end;
      }
      const std::string letter(1, static_cast<char>('a' + random() % 26));
      reads += Bytes(letter);
      typed.push_back(Key(letter));
      if (random() % 2 == 0) reads += Pause();
    }
    EXPECT_EQ(Stream(reads, "\x1b[M").keys, typed) << "round " << round;
  }
}

}  // namespace
}  // namespace platform
