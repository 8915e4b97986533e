// SPDX-License-Identifier: MIT
// The floor program does the work Tirvo does: on the same terminal, its
// view and its check of a small file leave the same rows as Tirvo's, whether
// it writes what the terminal can show or every line, and the measure sees
// each program spend processor time on its listing.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "listing_measures.h"
#include "saved_file_maker.h"
#include "support/temporary_directory.h"

namespace bench {
namespace {

using testing_support::TemporaryDirectory;

// Games written to catch a loose comparison: 7 within 17 and 71, 07 beside
// 7, the first and the last number of a game, 12 typed twice, a game that
// holds 7 twice, and a line without a game.
void WriteGamesAsTyped(const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::binary);
  file << " 100           6 \r\n";
  for (const char* game :
       {"  12   7  33  41   2  49", "  17  71   1  10  11  12", "   1   2   3   4   5   6",
        " 100  99  98  97  96  95", "  07  20  30  40  50  60", "   7  12   7  20  21  22"}) {
    file << '"' << game << "\"\r\n";
  }
  file << "\r\n";
}

const std::vector<std::string> kAsTyped{"7", "07", "12", "12", "49", "1", "100"};

struct Case {
  const char* name;
  bool makersFile;  // else the games as typed
  std::vector<std::string> winning;
  std::size_t rows;  // from "Pick" to the prompt
};

// Names the case in the test's output instead of its bytes.
void PrintTo(const Case& listing, std::ostream* out) {
  *out << listing.name;
}

class FloorListing : public testing::TestWithParam<Case> {};

TEST_P(FloorListing, LeavesTheRowsTirvoLeaves) {
  TemporaryDirectory directory;
  const ListingJob job{directory.Path() / "CHECK.DTA", GetParam().winning};
  if (GetParam().makersFile) {
    WriteTenNumberGames(job.file, 12);
  } else {
    WriteGamesAsTyped(job.file);
  }
  const Listing tirvo = MeasureTirvoListing(TIRVO_INSTALLED, job);
  const std::vector<std::string> rows = ListedRows(tirvo.lastScreen);
  ASSERT_EQ(rows.size(), GetParam().rows) << tirvo.lastScreen;
  for (const FloorWrites writes :
       {FloorWrites::buffered, FloorWrites::shownLines, FloorWrites::everyLine}) {
    const Listing floor = MeasureFloorListing(TIRVO_FLOOR_LISTING, job, writes);
    EXPECT_EQ(ListedRows(floor.lastScreen), rows) << floor.lastScreen;
    EXPECT_GT(floor.processorTime.count(), 0);
  }
  EXPECT_GT(tirvo.processorTime.count(), 0);
}

// The view: "Pick", a blank row, the games, a blank row, the prompt. The
// check adds the winning numbers on two rows, the name of the file and the
// blank rows between them.
INSTANTIATE_TEST_SUITE_P(
    Files, FloorListing,
    testing::Values(Case{"MakersFileViewed", true, {}, 12 + 4},
                    Case{"MakersFileChecked", true, TwentyWinningNumbers(), 12 + 9},
                    Case{"GamesAsTypedViewed", false, {}, 6 + 4},
                    Case{"GamesAsTypedChecked", false, kAsTyped, 6 + 9}),
    [](const testing::TestParamInfo<Case>& listing) { return std::string(listing.param.name); });

// The counts the rows above hold for the games as typed: the field lookup
// counts as the exact rule does.
TEST(FloorListing, CountsTheGamesAsTypedAsTheCheckDoes) {
  TemporaryDirectory directory;
  const ListingJob job{directory.Path() / "CHECK.DTA", kAsTyped};
  WriteGamesAsTyped(job.file);
  std::vector<int> counts;
  for (const std::string& row :
       ListedRows(MeasureFloorListing(TIRVO_FLOOR_LISTING, job).lastScreen)) {
    const std::size_t matches = row.find(" Matches");
    if (matches != std::string::npos) {
      counts.push_back(std::stoi(row.substr(row.rfind(' ', matches - 1) + 1)));
    }
  }
  // 7 not in 17 or 71, 07 only as typed, 12 typed twice counts twice, a
  // game's 7 counts once however often it stands there.
  EXPECT_EQ(counts, (std::vector<int>{4, 3, 1, 1, 1, 3}));
}

}  // namespace
}  // namespace bench
