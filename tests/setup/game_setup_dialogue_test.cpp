#include <gtest/gtest.h>

#include <string>

#include "setup/game_setup.h"
#include "support/session.h"

namespace {

using setup::GameSetup;
using testing_support::GameKeys;
using testing_support::Key;
using testing_support::Session;
using testing_support::Sound;
using testing_support::Trimmed;

const Sound kBeep{0, 0};

TEST(GameSetupDialogue, EnterAloneOrZeroAtTheFirstQuestionQuits) {
  for (const char* reply : {"\r", "0\r"}) {
    Session session;
    const std::string startScreen = session.ScreenText();
    session.Type("g");
    EXPECT_EQ(Trimmed(session.Row(1)), "Highest valid number in game (Enter 0 to quit)?");
    session.Type(reply);
    EXPECT_EQ(session.ScreenText(), startScreen);
  }
}

TEST(GameSetupDialogue, TheWholeDialogueRowByRow) {
  Session session;
  session.Type("g49\r");
  EXPECT_EQ(Trimmed(session.Row(2)), "Lowest valid number [0/1]?");
  // Only 0 and 1 answer, at once and without Enter; the rest is dropped.
  session.Press({Key("2"), Key("a"), testing_support::kEnter});
  EXPECT_EQ(Trimmed(session.Row(2)), "Lowest valid number [0/1]?");
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  session.Type("1");
  EXPECT_EQ(Trimmed(session.Row(2)), "Lowest valid number [0/1]? 1");
  EXPECT_EQ(Trimmed(session.Row(3)), "Pick how many out of 49 [1-10]?");
  EXPECT_EQ(session.Cursor(), (platform::Position{3, 33}));
  session.Type("6\r");
  EXPECT_EQ(Trimmed(session.Row(3)), "Pick how many out of 49 [1-10]? 6");
  EXPECT_EQ(session.Row(4),
            "Can the same number appear more than once per game [Y/N]? " + std::string(22, ' '));
  session.Type("xN");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  EXPECT_EQ(Trimmed(session.Row(4)), "Can the same number appear more than once per game [Y/N]? n");
  EXPECT_EQ(Trimmed(session.Row(5)), "");
  EXPECT_EQ(Trimmed(session.Row(6)), "Do you want odds [Y/N]?");
  session.Type("xn");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  EXPECT_EQ(Trimmed(session.Row(8)), "Do you want to Wheel some numbers [Y/N]?");
  session.Type("x5N");
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  EXPECT_EQ(Trimmed(session.Row(8)), "Do you want to Wheel some numbers [Y/N]? n");
  EXPECT_EQ(Trimmed(session.Row(10)), "How many games shall we play?");
  EXPECT_EQ(GameSetup.highest, 49);
  EXPECT_EQ(GameSetup.lowest, 1);
  EXPECT_EQ(GameSetup.pickCount, 6);
  EXPECT_EQ(GameSetup.allowRepeats, 0);
  EXPECT_EQ(GameSetup.combinations, 13983816);
  EXPECT_EQ(GameSetup.maxGames, 100);
  EXPECT_EQ(GameSetup.wheelCount, 0);
}

TEST(GameSetupDialogue, PickCountOutOfRangeIsAskedAgainOnTheSameRow) {
  Session session;
  session.Type("g49\r1");
  for (const char* reply : {"0\r", "11\r", "-3\r"}) {
    session.Type(reply);
    EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep})) << reply;
    EXPECT_EQ(Trimmed(session.Row(3)), "Pick how many out of 49 [1-10]?") << reply;
    EXPECT_EQ(session.Cursor(), (platform::Position{3, 33}));
  }
  session.Type("2.5\r");
  EXPECT_EQ(GameSetup.pickCount, 2.5F);
  EXPECT_EQ(Trimmed(session.Row(4)).substr(0, 12), "Can the same");
  for (const char* pick : {"1", "10"}) {
    Session again;
    again.Type("g49\r1" + std::string(pick) + "\r");
    EXPECT_EQ(GameSetup.pickCount, std::stof(pick));
    EXPECT_TRUE(again.Host().TakeSounds().empty());
  }
}

TEST(GameSetupDialogue, AHighestTooWideForAGameFieldIsAskedAgain) {
  Session session;
  session.Type("g1000\r");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  EXPECT_EQ(Trimmed(session.Row(1)), "Highest valid number in game (Enter 0 to quit)?");
  EXPECT_EQ(Trimmed(session.Row(2)), "");
  session.Type("12.5\r");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  session.Type("999\r");
  EXPECT_EQ(GameSetup.highest, 999);
  EXPECT_EQ(Trimmed(session.Row(2)), "Lowest valid number [0/1]?");
}

TEST(GameSetupDialogue, AWrappedReplyIsAskedAgainOnTheQuestionsRow) {
  Session session;
  session.Type("g" + std::string(32, ' ') + "1000\r");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  EXPECT_EQ(Trimmed(session.Row(1)), "Highest valid number in game (Enter 0 to quit)?");
  EXPECT_EQ(session.Cursor(), (platform::Position{1, 49}));
  session.Type("49\r");
  EXPECT_EQ(GameSetup.highest, 49);
  EXPECT_EQ(Trimmed(session.Row(2)), "Lowest valid number [0/1]?");
}

TEST(GameSetupDialogue, CountsAndCap) {
  struct Case {
    std::string highest;
    char lowest;
    std::string pick;
    char repeats;
    double combinations;
    float cap;
  };
  for (const Case& c : {Case{"5", '1', "3", 'n', 10, 10}, Case{"49", '1', "6", 'n', 13983816, 100},
                        Case{"10", '1', "3", 'y', 220, 100}, Case{"3", '1', "4", 'n', 0, 0}}) {
    Session session;
    session.Type(GameKeys(c.highest, c.lowest, c.pick, c.repeats) + "n");
    EXPECT_EQ(GameSetup.combinations, c.combinations) << c.highest << " " << c.pick;
    EXPECT_EQ(GameSetup.maxGames, c.cap) << c.highest << " " << c.pick;
  }
}

TEST(GameSetupDialogue, SameSetup) {
  Session session;
  session.Type(GameKeys("5", '1', "3", 'n') + "n" + "0\r");
  const std::string results = "<M>ore games    <R>epeat output    <S>ave to disk    <Q>uit";
  EXPECT_EQ(Trimmed(session.Row(25)), std::string(10, ' ') + results);
  session.Type("m");
  EXPECT_EQ(session.Row(25), std::string(31, ' ') + "Same setup [Y/N]?" + std::string(32, ' '));
  // Another key writes the question again, without a beep.
  session.Type("x");
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  session.Type("Y");
  EXPECT_EQ(Trimmed(session.Row(1)), "");
  EXPECT_EQ(Trimmed(session.Row(2)), "How many games shall we play?");
  EXPECT_EQ(GameSetup.maxGames, 10);
  session.Type("0\r");
  EXPECT_EQ(GameSetup.combinations, 10);
  // "n" asks everything again; the new game's cap is 100 again.
  session.Type("mn");
  EXPECT_EQ(Trimmed(session.Row(1)), "Highest valid number in game (Enter 0 to quit)?");
  session.Type(
      "49\r16\r"
      "nn"
      "n"
      "0\r");
  EXPECT_EQ(GameSetup.maxGames, 100);
  EXPECT_EQ(GameSetup.gamesWanted, 0);
}

}  // namespace
