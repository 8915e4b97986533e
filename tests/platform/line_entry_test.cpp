#include "platform/line_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/session.h"

namespace {

using testing_support::ExtendedKey;
using testing_support::Key;
using testing_support::Session;

TEST(ParseNumber, AcceptedForms) {
  struct Case {
    std::string text;
    float value;
  };
  for (const Case& c :
       {Case{"", 0}, Case{"   ", 0}, Case{"49", 49}, Case{" -3 ", -3}, Case{"+7", 7},
        Case{"2.5", 2.5F}, Case{".5", 0.5F}, Case{"7.", 7}, Case{"1e3", 1000}, Case{"1D2", 100},
        Case{"-1.5E-1", -0.15F}, Case{"007", 7}, Case{"3.4e38", 3.4e38F},
        Case{"-3.4028234e38", -3.4028234e38F}, Case{"1.5d+2", 150},
        // Below the smallest 32-bit value is not beyond the range: it is 0.
        Case{"1e-50", 0}, Case{std::string(254, '0') + "7", 7}}) {
    const auto value = platform::ParseNumber(c.text);
    ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(*value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumber, RefusedForms) {
  for (const char* text : {"x",
                           "-",
                           "+",
                           ".",
                           "1 2",
                           "12a",
                           "1e",
                           "1e+",
                           "--1",
                           "1..2",
                           "4e38",
                           "3.4028236e38",
                           "-1e39",
                           "1e999",
                           "0x10",
                           "inf",
                           "nan",
                           "\t1",
                           "1\x01",
                           "\xFD",
                           "\xE3"
                           "1",
                           "1,5",
                           "1e5.5",
                           "e5",
                           "D",
                           "1 e5"}) {
    EXPECT_FALSE(platform::ParseNumber(text).has_value()) << '"' << text << '"';
  }
}

// Entries typed through the whole program, inside a test dialogue.

std::vector<float> numbers;
std::vector<std::string> texts;

void NumberDialogue() {
  console::ClearPage();
  numbers.push_back(platform::ReadNumber("Highest", platform::EntryForm::normal));
  numbers.push_back(platform::ReadNumber("", platform::EntryForm::staying));
  console::Print("|");
  console::GetKey();
}

void TextDialogue() {
  console::ClearPage();
  for (;;) {
    texts.push_back(platform::ReadText("", false, platform::EntryForm::normal));
    if (texts.back() == "end") break;
  }
  console::GetKey();
}

void Idle() {}

Session Start(void (*dialogue)()) {
  return Session({.pages = 2, .dialogues = shell::Dialogues{dialogue, Idle, Idle}});
}

TEST(LineEntry, NumbersInBothFormsAndRedoFromStart) {
  numbers.clear();
  Session session = Start(NumberDialogue);
  session.Type("g");
  EXPECT_EQ(session.Row(1).substr(0, 9), "Highest? ");
  EXPECT_TRUE(session.Screen().CursorVisible());
  session.Type("4x\r");
  EXPECT_EQ(session.Row(2).substr(0, 16), "Redo from start ");
  EXPECT_EQ(session.Row(3).substr(0, 10), "Highest?  ");
  session.Type("49\r");
  EXPECT_EQ(session.Row(4).substr(0, 3), "?  ");
  session.Type("-1\r");
  // The staying form leaves the cursor right after the typed text.
  EXPECT_EQ(session.Row(4).substr(0, 6), "? -1| ");
  EXPECT_EQ(numbers, (std::vector<float>{49, -1}));
  EXPECT_FALSE(session.Screen().CursorVisible());
}

TEST(LineEntry, EnterAloneIsZeroAndANonNumberInTheStayingFormRedoesBelow) {
  numbers.clear();
  Session session = Start(NumberDialogue);
  session.Type("g\rabc\r");
  EXPECT_EQ(session.Row(2).substr(0, 6), "? abc ");
  EXPECT_EQ(session.Row(3).substr(0, 16), "Redo from start ");
  session.Type("2.5\r");
  EXPECT_EQ(session.Row(4).substr(0, 7), "? 2.5| ");
  EXPECT_EQ(numbers, (std::vector<float>{0, 2.5F}));
}

TEST(LineEntry, TheLongestNumbersAndControlCharacters) {
  numbers.clear();
  Session session = Start(NumberDialogue);
  // A control character is not typed into the line.
  session.Type(
      "g4\x07"
      "9\r");
  // Of 300 nines the entry takes 255: far beyond the 32-bit range.
  session.Type(std::string(300, '9') + "\r");
  EXPECT_NE(session.ScreenText().find("Redo from start"), std::string::npos)
      << session.ScreenText();
  session.Type(std::string(254, '0') + "7\r");
  EXPECT_EQ(numbers, (std::vector<float>{49, 7}));
}

TEST(LineEntry, EditingKeys) {
  texts.clear();
  Session session = Start(TextDialogue);
  session.Type("g");
  // Backspace takes back one character, Esc the whole line; extended keys
  // and control characters are not typed.
  session.Press({Key("a"), Key("b"), Key("\b"), Key("c"), ExtendedKey(75), Key("\x01"),
                 testing_support::kEnter});
  session.Press({Key("x"), Key("y"), Key("\x1b"), Key("z"), Key("\n")});
  session.Type("\r");
  EXPECT_EQ(session.Row(1).substr(0, 3), "ac ");
  EXPECT_EQ(session.Row(2).substr(0, 3), "z  ");
  // At most 255 characters: the rest is not taken.
  session.Type(std::string(300, '7') + "\r");
  session.Type("end\r");
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "ac");
  EXPECT_EQ(texts[1], "z");
  EXPECT_EQ(texts[2], "");
  EXPECT_EQ(texts[3], std::string(255, '7'));
}

TEST(LineEntry, TextKeepsEveryCodePageCharacter) {
  texts.clear();
  Session session = Start(TextDialogue);
  // Accented letters, box drawing and the rest of code page 437 are typed
  // and echoed as they are.
  session.Type("g\x82t\xE1\xC9\xFE\x7F\r");
  EXPECT_EQ(session.Row(1).substr(0, 7), "\x82t\xE1\xC9\xFE\x7F ");
  session.Type("end\r");
  EXPECT_EQ(texts, (std::vector<std::string>{"\x82t\xE1\xC9\xFE\x7F", "end"}));
}

TEST(LineEntry, BackspaceAcrossAWrappedRow) {
  texts.clear();
  Session session = Start(TextDialogue);
  session.Type("g" + std::string(81, 'w'));
  EXPECT_EQ(session.Row(2).substr(0, 2), "w ");
  session.Type("\b\b\b");
  EXPECT_EQ(session.Row(1), std::string(78, 'w') + "  ");
  session.Type("\rend\r");
  EXPECT_EQ(texts[0], std::string(78, 'w'));
}

TEST(SoftKey, F10TypesItsTextInALineEntryOnly) {
  texts.clear();
  Session session = Start(TextDialogue);
  session.Keyboard().LoadSoftKey("7\r12\r33\r41\r45\r49\r\r");
  EXPECT_EQ(session.Keyboard().SoftKey(), "7\r12\r33\r41\r45\r4");
  // At the menu F10 is an extended key like any other, and does nothing.
  session.Press({ExtendedKey(68)});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  session.Type("g");
  session.Press({ExtendedKey(68)});
  session.Type("9\rend\r");
  EXPECT_EQ(texts, (std::vector<std::string>{"7", "12", "33", "41", "45", "49", "end"}));
}

TEST(SoftKey, WhatF10HasLeftIsDroppedByTheNextReadOfAnotherKind) {
  Session session;
  session.Keyboard().LoadSoftKey("7\r12\r33\r");
  session.Type(testing_support::GameKeys("49", '1', "6", 'n') + "n");
  session.Press({ExtendedKey(68)});
  // "7" and Enter answered the games question; "12" is not typed into the
  // file name asked for later.
  session.Type(
      "sx"
      "s"
      "\r");
  EXPECT_TRUE(std::filesystem::exists(session.Directory() / "TIRVO.DTA"));
  EXPECT_FALSE(std::filesystem::exists(session.Directory() / "12"));
}

}  // namespace
