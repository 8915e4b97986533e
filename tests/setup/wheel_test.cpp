#include <gtest/gtest.h>

#include <string>

#include "setup/game_setup.h"
#include "support/session.h"

namespace {

using setup::GameSetup;
using testing_support::GameKeys;
using testing_support::Session;
using testing_support::Sound;
using testing_support::Trimmed;

const Sound kBeep{0, 0};

TEST(Wheel, TwoKeyNumbersInA49Game) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "y");
  EXPECT_EQ(Trimmed(session.Row(9)), "How many numbers to Wheel?");
  session.Type("2");
  EXPECT_EQ(Trimmed(session.Row(9)), "How many numbers to Wheel? 2");
  EXPECT_EQ(Trimmed(session.Row(10)), "        Key number, Zone 1 ( 1 - 24 )?");
  // Out of the zone: a beep, and the question over the same row, where the
  // earlier answer stays until it is typed over.
  session.Type("30\r");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  EXPECT_EQ(Trimmed(session.Row(10)), "        Key number, Zone 1 ( 1 - 24 )? 30");
  EXPECT_EQ(session.Cursor(), (platform::Position{10, 40}));
  session.Type("5\r");
  EXPECT_EQ(Trimmed(session.Row(10)), "        Key number, Zone 1 ( 1 - 24 )? 5");
  EXPECT_EQ(Trimmed(session.Row(11)), "        Key number, Zone 2 ( 25 - 48 )?");
  session.Type("25\r");
  EXPECT_EQ(Trimmed(session.Row(12)), "");
  const std::string report = "There are 178,365 possible combinations with a 2-spoke Wheel.";
  EXPECT_EQ(session.Row(13), std::string((80 - report.size()) / 2, ' ') + report +
                                 std::string(80 - (80 - report.size()) / 2 - report.size(), ' '));
  EXPECT_EQ(Trimmed(session.Row(15)), "How many games shall we play?");
  EXPECT_EQ(GameSetup.wheelCount, 2);
  EXPECT_EQ(GameSetup.keyNumbers[1], 5);
  EXPECT_EQ(GameSetup.keyNumbers[2], 25);
  EXPECT_EQ(GameSetup.poolSize, 47);
  EXPECT_EQ(GameSetup.drawCount, 4);
  EXPECT_EQ(GameSetup.maxGames, 100);
}

TEST(Wheel, Zones) {
  struct Case {
    std::string game;
    std::string keys;
    std::vector<std::string> zones;
  };
  for (const Case& c :
       {Case{GameKeys("36", '0', "6", 'n'), "3", {"( 0 - 12 )", "( 12 - 24 )", "( 24 - 36 )"}},
        Case{GameKeys("49", '1', "6", 'n'),
             "5",
             {"( 1 - 10 )", "( 11 - 20 )", "( 21 - 30 )", "( 31 - 40 )", "( 41 - 50 )"}}}) {
    Session session;
    session.Type(c.game + "y" + c.keys);
    for (std::size_t zone = 0; zone < c.zones.size(); ++zone) {
      const std::string row = Trimmed(session.Row(10 + static_cast<int>(zone)));
      EXPECT_EQ(row.substr(row.find('(')), c.zones[zone] + "?") << zone;
      // The top of each zone is accepted, 50 in the last zone included.
      const std::string top = c.zones[zone].substr(c.zones[zone].find('-') + 2);
      session.Type(top.substr(0, top.find(' ')) + "\r");
    }
  }
}

TEST(Wheel, SmallGamesRecountAndLowerTheCap) {
  struct Case {
    std::string game;
    std::string answers;
    float poolSize;
    float drawCount;
    double combinations;
    float cap;
  };
  for (const Case& c : {Case{GameKeys("6", '1', "3", 'n'),
                             "2"
                             "2\r"
                             "5\r",
                             4, 1, 4, 4},
                        Case{GameKeys("10", '1', "3", 'y'),
                             "1"
                             "7.5\r",
                             11, 2, 55, 55}}) {
    Session session;
    session.Type(c.game + "y" + c.answers);
    EXPECT_EQ(GameSetup.poolSize, c.poolSize);
    EXPECT_EQ(GameSetup.drawCount, c.drawCount);
    EXPECT_EQ(GameSetup.combinations, c.combinations);
    EXPECT_EQ(GameSetup.maxGames, c.cap);
  }
}

TEST(Wheel, AWheelCountAbovePickMinusOneIsAskedAgainOnItsRow) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "y6");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  EXPECT_EQ(Trimmed(session.Row(9)), "How many numbers to Wheel? 6");
  EXPECT_EQ(session.Cursor(), (platform::Position{9, 27}));
  EXPECT_EQ(Trimmed(session.Row(10)), "");
  session.Type("5");
  EXPECT_EQ(Trimmed(session.Row(9)), "How many numbers to Wheel? 5");
  EXPECT_TRUE(session.Host().TakeSounds().empty());
}

TEST(Wheel, AKeyNumberTooWideForAGameFieldIsAskedAgain) {
  Session session;
  session.Type(GameKeys("999", '1', "6", 'n') + "y1");
  session.Type("12.5\r");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  session.Type("12\r");
  EXPECT_EQ(GameSetup.keyNumbers[1], 12);
}

TEST(Wheel, NoKeyNumbersIsABadSetupAndRestarts) {
  for (const char* key : {"0", "q"}) {
    Session session;
    const std::string startScreen = session.ScreenText();
    session.Type(GameKeys("49", '1', "6", 'n') + "y" + key);
    EXPECT_EQ(Trimmed(session.Row(25)),
              "***ERROR: Bad Setup parameters. Press any key to start again.");
    EXPECT_NE(session.Row(1).find("PAUSE ACTIVE"), std::string::npos);
    session.Type("x");
    EXPECT_EQ(session.ScreenText(), startScreen);
    EXPECT_EQ(GameSetup.maxGames, 100);
    EXPECT_EQ(GameSetup.highest, 0);
  }
}

TEST(Wheel, DecliningALaterWheelClearsTheCount) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') +
               "y2"
               "5\r30\r"
               "0\r");
  EXPECT_EQ(GameSetup.wheelCount, 2);
  session.Type(
      "mn"
      "49\r16\rnn"
      "n");
  EXPECT_EQ(GameSetup.wheelCount, 0);
}

}  // namespace
