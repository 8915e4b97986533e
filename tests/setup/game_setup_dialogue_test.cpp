// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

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

// TakeSounds hands over the sounds gathered since it was last called, so comparing its whole list
// with one kBeep checks that there was exactly one beep and starts the next check from empty.
const Sound kBeep{0, 0};

TEST(GameSetupDialogue, EnterAloneOrZeroAtTheFirstQuestionQuits) {
  for (const Keys& reply : {Keys{Enter}, Keys{"0", Enter}}) {
    Session session;
    // Taken before "g" so that the whole screen can be compared afterwards: quitting must leave
    // nothing of the question behind.
    const std::string startScreen = session.ScreenText();
    session.Press({"g"});
    ExpectRows(session, 1, R"(
Highest valid number in game (Enter 0 to quit)? ^                               |
)");
    session.Press(reply);
    EXPECT_EQ(session.ScreenText(), startScreen);
  }
}

TEST(GameSetupDialogue, TheWholeDialogueRowByRow) {
  Session session;
  session.Press({"g", "49", Enter});
  ExpectRows(session, 2, R"(
Lowest valid number [0/1]?                                                      |
)");
  // Only 0 and 1 answer, at once and without Enter; the rest is dropped.
  session.Press({"2a", Enter});
  ExpectRows(session, 2, R"(
Lowest valid number [0/1]?                                                      |
)");
  // A wrong key at this question is silent, unlike at the two [Y/N] questions that follow, where
  // "x" beeps.
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  session.Press({"1"});
  ExpectRows(session, 2, R"(
Lowest valid number [0/1]? 1                                                    |
Pick how many out of 49 [1-10]? ^                                               |
)");
  session.Press({"6", Enter});
  ExpectRows(session, 3, R"(
Pick how many out of 49 [1-10]? 6                                               |
Can the same number appear more than once per game [Y/N]?                       |
)");
  // One press carries a refused key and the answer: "x" costs one beep and leaves the question
  // waiting, then the capital N is taken and echoed in lower case.
  session.Press({"xN"});
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  ExpectRows(session, 4, R"(
Can the same number appear more than once per game [Y/N]? n                     |
                                                                                |
Do you want odds [Y/N]?                                                         |
)");
  session.Press({"xn"});
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  ExpectRows(session, 8, R"(
Do you want to Wheel some numbers [Y/N]?                                        |
)");
  // The wheel question drops "x" and "5" without a beep, then takes N and echoes it as "n".
  session.Press({"x5N"});
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  ExpectRows(session, 8, R"(
Do you want to Wheel some numbers [Y/N]? n                                      |
                                                                                |
How many games shall we play? ^                                                 |
)");
  // GameSetup is one object outside the session, so the replies are read from it directly.
  // Choosing 6 out of 1 to 49 without repeats gives 13983816 combinations, and the cap on games
  // stops at 100.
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
  session.Press({"g", "49", Enter, "1"});
  // 0 and 11 lie just outside the range. Each refusal must beep once and ask again on row 3, with
  // the refused reply wiped.
  for (const char* reply : {"0", "11", "-3"}) {
    session.Press({reply, Enter});
    EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep})) << reply;
    ExpectRows(session, 3, R"(
Pick how many out of 49 [1-10]? ^                                               |
)");
  }
  // Only the range is checked, not wholeness: 2.5 lies between 1 and 10, so it is stored as typed
  // and the dialogue moves on.
  session.Press({"2.5", Enter});
  EXPECT_EQ(GameSetup.pickCount, 2.5F);
  ExpectRows(session, 4, R"(
Can the same number appear more than once per game [Y/N]?                       |
)");
  // Both ends of the range are valid. Each needs a fresh session, because the first one has
  // already moved past this question.
  for (const char* pick : {"1", "10"}) {
    Session again;
    again.Press({"g", "49", Enter, "1", pick, Enter});
    EXPECT_EQ(GameSetup.pickCount, std::stof(pick));
    EXPECT_TRUE(again.Host().TakeSounds().empty());
  }
}

TEST(GameSetupDialogue, AHighestTooWideForAGameFieldIsAskedAgain) {
  Session session;
  session.Press({"g", "1000", Enter});
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  // The blank second row shows that the refused 1000 did not bring up the question for the lowest
  // number.
  ExpectRows(session, 1, R"(
Highest valid number in game (Enter 0 to quit)? ^                               |
                                                                                |
)");
  // Numbers up to 1000 would be drawn for these two, down to -1000 for the last.
  for (const char* tooWide : {"999.6", "1000.4", "-1000"}) {
    session.Press({tooWide, Enter});
    EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep})) << tooWide;
  }
  // The limit lies between 999.5, taken here, and 999.6, refused above. 999.5 has an exact binary
  // form, so it can be compared with a plain literal.
  session.Press({"999.5", Enter});
  EXPECT_EQ(GameSetup.highest, 999.5);
  ExpectRows(session, 2, R"(
Lowest valid number [0/1]?                                                      |
)");
}

TEST(GameSetupDialogue, AHighestWhoseDrawsFitIsTakenAsTyped) {
  for (const char* highest : {"999", "-999", "-999.5", "12.5", "0.5", "1e-5"}) {
    Session session;
    session.Press({"g", highest, Enter});
    EXPECT_TRUE(session.Host().TakeSounds().empty()) << highest;
    // Compared through std::stof because 1e-5 has no exact binary form: the float nearest to it
    // differs from the double literal. It and 0.5 also show that only a true zero quits, not a
    // value that would round to it.
    EXPECT_EQ(GameSetup.highest, std::stof(highest));
    ExpectRows(session, 2, R"(
Lowest valid number [0/1]?                                                      |
)");
  }
}

TEST(GameSetupDialogue, AWrappedReplyIsAskedAgainOnTheQuestionsRow) {
  Session session;
  // The question and its trailing space take 48 columns, so 32 spaces fill the 80-column row and
  // "1000" lands on row 2. Asking again must go back to row 1 and not carry on from where the
  // cursor ended up.
  session.Press({"g", std::string(32, ' '), "1000", Enter});
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{kBeep}));
  ExpectRows(session, 1, R"(
Highest valid number in game (Enter 0 to quit)? ^                               |
)");
  session.Press({"49", Enter});
  EXPECT_EQ(GameSetup.highest, 49);
  ExpectRows(session, 2, R"(
Lowest valid number [0/1]?                                                      |
)");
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
  // The cap is the smaller of the combinations and 100. Three out of five gives 10, so the cap is
  // 10. With repeats, three out of ten counts as 12 choose 3, which is 220, so the cap is 100.
  // Four different numbers out of three gives 0 for both.
  for (const Case& c : {Case{"5", '1', "3", 'n', 10, 10}, Case{"49", '1', "6", 'n', 13983816, 100},
                        Case{"10", '1', "3", 'y', 220, 100}, Case{"3", '1', "4", 'n', 0, 0}}) {
    Session session;
    session.Press(GameSetupKeys(c.highest, c.lowest, c.pick, c.repeats));
    session.Press({"n"});
    EXPECT_EQ(GameSetup.combinations, c.combinations) << c.highest << " " << c.pick;
    EXPECT_EQ(GameSetup.maxGames, c.cap) << c.highest << " " << c.pick;
  }
}

TEST(GameSetupDialogue, SameSetup) {
  Session session;
  session.Press(GameSetupKeys("5", '1', "3", 'n'));
  // "n" declines the wheel, and asking for zero games leads straight to the results menu, so no
  // game has to be drawn to get there.
  session.Press({"n", "0", Enter});
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  session.Press({"m"});
  ExpectRows(session, 25, R"(
                               Same setup [Y/N]?                                |
)");
  // Another key writes the question again, without a beep.
  session.Press({"x"});
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  session.Press({"Y"});
  ExpectRows(session, 1, R"(
                                                                                |
How many games shall we play? ^                                                 |
)");
  // Keeping the setup skips every question but the number of games, and the cap of 10 from three
  // out of five still holds.
  EXPECT_EQ(GameSetup.maxGames, 10);
  session.Press({"0", Enter});
  EXPECT_EQ(GameSetup.combinations, 10);
  // "n" asks everything again; the new game's cap is 100 again.
  session.Press({"mn"});
  ExpectRows(session, 1, R"(
Highest valid number in game (Enter 0 to quit)? ^                               |
)");
  // "16" answers two questions: the lowest number takes "1" at once without Enter, and "6" with
  // Enter becomes the pick count. "nn" then declines repeats and odds, the next "n" the wheel, and
  // "0" asks for no games.
  session.Press({"49", Enter, "16", Enter, "nn", "n", "0", Enter});
  EXPECT_EQ(GameSetup.maxGames, 100);
  EXPECT_EQ(GameSetup.gamesWanted, 0);
}

}  // namespace
