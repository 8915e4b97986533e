// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/run_state.h"
#include "game/game_setup.h"
#include "support/session.h"

namespace {

using game::GameSetup;
using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::GameSetupKeys;
using testing_support::Keys;
using testing_support::Session;
using testing_support::Sound;
using testing_support::Trimmed;

// Types games into the wheel part of the setup dialogue and checks the screen rows, the sounds and
// the values left in the shared GameSetup. A Session is first taken through GameSetupKeys (highest
// number, lowest number, numbers per game, repeats), and only then are the wheel questions
// answered. A refused answer shows as one kBeep with the question standing again on its own row,
// an accepted one as the next question a row lower. GameSetup is global, so a check on it reads
// whatever the latest keys left there and has to follow the presses it is about.
const Sound kBeep{0, 0};

TEST(Wheel, TwoKeyNumbersInA49Game) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n'));
  session.Press({"y"});
  ExpectRows(session, 9, R"(
How many numbers to Wheel?                                                      |
)");
  // The wheel count is taken at a single key, without Enter, while a key number is a typed line
  // that Enter ends.
  session.Press({"2"});
  ExpectRows(session, 9, R"(
How many numbers to Wheel? 2                                                    |
        Key number, Zone 1 ( 1 - 24 )? ^                                        |
)");
  // Out of the zone: a beep, and the question over the same row, where the
  // earlier answer stays until it is typed over.
  session.Press({"30", Enter});
  // Taking the sounds also empties the list, so a later check sees just the beeps made after this
  // one.
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  ExpectRows(session, 10, R"(
        Key number, Zone 1 ( 1 - 24 )? ^0                                       |
)");
  // The cursor's cell hides the 3 of the earlier answer.
  EXPECT_EQ(Trimmed(session.Row(10)), "        Key number, Zone 1 ( 1 - 24 )? 30");
  // The shorter answer has to wipe the longer one: typing 5 over 30 must leave "5" and not "50".
  session.Press({"5", Enter});
  ExpectRows(session, 10, R"(
        Key number, Zone 1 ( 1 - 24 )? 5                                        |
        Key number, Zone 2 ( 25 - 48 )? ^                                       |
)");
  session.Press({"25", Enter});
  ExpectRows(session, 12, R"(
                                                                                |
         There are 178,365 possible combinations with a 2-spoke Wheel.          |
                                                                                |
How many games shall we play? ^                                                 |
)");
  // The two key numbers are fixed in each game, so 49 - 2 = 47 numbers remain to draw 6 - 2 = 4
  // from, and 47 over 4 gives the 178,365 shown above. That is far more than 100, so the cap on
  // games stays at 100.
  EXPECT_EQ(GameSetup.wheelCount, 2);
  EXPECT_EQ(GameSetup.keyNumbers[1], 5);
  EXPECT_EQ(GameSetup.keyNumbers[2], 25);
  EXPECT_EQ(GameSetup.poolSize, 47);
  EXPECT_EQ(GameSetup.drawCount, 4);
  EXPECT_EQ(GameSetup.maxGames, 100);
}

TEST(Wheel, Zones) {
  struct Case {
    Keys game;
    std::string keys;
    std::vector<std::string> zones;
  };
  for (const Case& c :
       {Case{GameSetupKeys("36", '0', "6", 'n'), "3", {"( 0 - 12 )", "( 12 - 24 )", "( 24 - 36 )"}},
        Case{GameSetupKeys("49", '1', "6", 'n'),
             "5",
             {"( 1 - 10 )", "( 11 - 20 )", "( 21 - 30 )", "( 31 - 40 )", "( 41 - 50 )"}}}) {
    Session session;
    session.Press(c.game);
    session.Press({"y", c.keys});
    // An accepted answer brings the next zone's question one row lower, starting at row 10. Had a
    // zone's top been refused, the next row would lack its question and the following pass would
    // fail.
    for (std::size_t zone = 0; zone < c.zones.size(); ++zone) {
      const std::string row = Trimmed(session.Row(10 + static_cast<int>(zone)));
      EXPECT_EQ(row.substr(row.find('(')), c.zones[zone] + "?") << zone;
      // The top of each zone is accepted, 50 in the last zone included.
      const std::string top = c.zones[zone].substr(c.zones[zone].find('-') + 2);
      // From "( 41 - 50 )" the text after the dash is "50 )", and the cut at the blank leaves the
      // "50" to type. Five zones of ten reach 50, one above the highest number of 49.
      session.Press({top.substr(0, top.find(' ')), Enter});
    }
  }
}

TEST(Wheel, SmallGamesRecountAndLowerTheCap) {
  struct Case {
    Keys game;
    Keys answers;
    float poolSize;
    float drawCount;
    double combinations;
    float cap;
  };
  // Without repeats, 6 numbers less 2 keys leave 4 to draw 1 from, so 4 combinations. With
  // repeats, 3 out of 10 counts as 3 out of 10 + 3 - 1 = 12; one key leaves 2 out of 11, so 55.
  // Both are below 100, so the cap falls to the count of combinations.
  for (const Case& c :
       {Case{GameSetupKeys("6", '1', "3", 'n'), {"2", "2", Enter, "5", Enter}, 4, 1, 4, 4},
        Case{GameSetupKeys("10", '1', "3", 'y'), {"1", "7.5", Enter}, 11, 2, 55, 55}}) {
    Session session;
    session.Press(c.game);
    session.Press({"y"});
    session.Press(c.answers);
    EXPECT_EQ(GameSetup.poolSize, c.poolSize);
    EXPECT_EQ(GameSetup.drawCount, c.drawCount);
    EXPECT_EQ(GameSetup.combinations, c.combinations);
    EXPECT_EQ(GameSetup.maxGames, c.cap);
  }
}

TEST(Wheel, AWheelCountAbovePickMinusOneIsAskedAgainOnItsRow) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n'));
  // Games of six take at most five key numbers, as one place must be left to draw.
  session.Press({"y6"});
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  ExpectRows(session, 9, R"(
How many numbers to Wheel? 6                                                    |
                                                                                |
)");
  // The cursor goes back into the question's row, so that the next key replaces the refused 6
  // instead of following it.
  EXPECT_EQ(session.Cursor(), (platform::Position{9, 27}));
  session.Press({"5"});
  ExpectRows(session, 9, R"(
How many numbers to Wheel? 5                                                    |
)");
  EXPECT_TRUE(session.Host().TakeSounds().empty());
}

// Zones 0 to 12 and 12 to 24 share 12: where no number may repeat, the
// second 12 is refused as one outside its zone is, and no game holds 12 twice.
TEST(Wheel, AKeyNumberTwiceIsAskedAgainWhereNoRepeatsAreAllowed) {
  Session session;
  session.Press(GameSetupKeys("36", '0', "4", 'n'));
  session.Press({"y3", "12", Enter, "12", Enter});
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  ExpectRows(session, 10, R"(
        Key number, Zone 1 ( 0 - 12 )? 12                                       |
        Key number, Zone 2 ( 12 - 24 )? ^2                                      |
)");
  session.Press({"20", Enter, "36", Enter});
  EXPECT_EQ(GameSetup.keyNumbers[2], 20);
  // 0 to 36 are 37 numbers; three keys leave 34, and each of them fills the one open place once.
  ExpectRows(session, 13, R"(
                                                                                |
            There are 34 possible combinations with a 3-spoke Wheel.            |
)");
  // Asking for as many games as there are combinations uses up the whole pool, so a repeated
  // number could not hide among games left unplayed.
  session.Press({"34", Enter, "s"});
  // The games are stored from index 1.
  for (int i = 1; i <= 34; ++i) {
    std::vector<int> numbers;
    std::istringstream game(console::RunState.games[static_cast<std::size_t>(i)]);
    for (int n; game >> n;) numbers.push_back(n);
    ASSERT_EQ(numbers.size(), 4u) << i;
    // A set drops duplicates, so a size of 4 proves four different numbers.
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 4u) << "game " << i;
  }
}

// With repeats allowed the same key number may stand in two zones.
TEST(Wheel, AKeyNumberTwiceIsTakenWhereRepeatsAreAllowed) {
  Session session;
  session.Press(GameSetupKeys("36", '0', "4", 'y'));
  session.Press({"y3", "12", Enter, "12", Enter});
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  EXPECT_EQ(GameSetup.keyNumbers[2], 12);
  // The question for zone 3 appears only once the second 12 has been accepted.
  EXPECT_EQ(Trimmed(session.Row(12)), "        Key number, Zone 3 ( 24 - 36 )?");
}

TEST(Wheel, AKeyNumberTooWideForAGameFieldIsAskedAgain) {
  Session session;
  session.Press(GameSetupKeys("999", '1', "6", 'n'));
  // 12.5 is refused for its width of four characters, not for its zone; 7.5, with three, is taken
  // in the small game above.
  session.Press({"y1", "12.5", Enter});
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  session.Press({"12", Enter});
  EXPECT_EQ(GameSetup.keyNumbers[1], 12);
}

TEST(Wheel, NoKeyNumbersIsABadSetupAndRestarts) {
  for (const char* key : {"0", "q"}) {
    Session session;
    const std::string startScreen = session.ScreenText();
    session.Press(GameSetupKeys("49", '1', "6", 'n'));
    session.Press({"y", key});
    ExpectRows(session, 25, R"(
***ERROR: Bad Setup parameters. Press any key to start again.                   |
)");
    EXPECT_NE(session.Row(1).find("PAUSE ACTIVE"), std::string::npos);
    // The key that ends the pause leads back to the start screen, and the half-made setup is reset
    // with it: the cap returns to 100 and the highest number to 0.
    session.Press({"x"});
    EXPECT_EQ(session.ScreenText(), startScreen);
    EXPECT_EQ(GameSetup.maxGames, 100);
    EXPECT_EQ(GameSetup.highest, 0);
  }
}

TEST(Wheel, DecliningALaterWheelClearsTheCount) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n'));
  session.Press({"y2", "5", Enter, "30", Enter, "0", Enter});
  EXPECT_EQ(GameSetup.wheelCount, 2);
  // In "16" the 1 answers the lowest number at once and the 6 begins the numbers per game, which
  // Enter ends. The last n declines the wheel.
  session.Press({"mn", "49", Enter, "16", Enter, "nn", "n"});
  // The count outlives a game within one session, so declining has to set it to 0 itself.
  EXPECT_EQ(GameSetup.wheelCount, 0);
}

}  // namespace
