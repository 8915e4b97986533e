// SPDX-License-Identifier: MIT
// The floor for listing a saved numbers file on a terminal: a plain C
// program that does the work of the view or the check and nothing more. It
// reads the file in blocks, takes each game between its quotes, cuts it into
// fields at blanks and looks each field up in a table of the winning numbers
// (no substring search), and formats each line as the listing writes it,
// centred on 80 columns.
//
//   tirvo_floor_listing [--shown-lines | --every-line] FILE            the games, as the view lists
//   them tirvo_floor_listing [--shown-lines | --every-line] FILE NUMBER...  each game and its
//   matches
//
// By default it writes every line through stdio with a buffer of 64 KiB, as
// a plain program writes a listing to a pipe or a file. On a terminal, with
// --shown-lines, it writes only what the terminal can still show: every
// 100 ms, and at the end, the lines made since, at most the last 25 (every
// line end through the terminal's line discipline costs the writer kernel
// time, and the program measured against this floor presents its screen at
// most every 100 ms too). With --every-line it writes each line as it is
// made, stdout left as the C library sets it for a terminal (a line at a
// time), to show what that costs. A terminal ends up showing the same screen
// every way.
//
// It opens the file, then waits for a line on standard input (Enter) before
// it lists and for another after it, so that what it spends on the listing
// can be told from what it spends on starting.

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

namespace {

const int kColumns = 80;
const size_t kBlock = 1 << 16;
const size_t kLongestLine = 4096;
// Winning numbers are short: each is packed with its length into one key.
const size_t kLongestNumber = 7;
const int kMostNumbers = 32;
const int kSlots = 256;  // a power of two, well above kMostNumbers
// The terminal's rows: the last line, the prompt, has no line end.
const int kShownLines = 25;
const long kPresentNanoseconds = 100 * 1000 * 1000;
const int kLinesPerClockReading = 64;

// One winning number's text, how often it was given and the last game that
// held it, so that a game counts it once however often it holds it.
struct Slot {
  uint64_t key;
  int entries;
  long lastGame;
};

Slot table[kSlots];

uint64_t Key(const char* text, size_t length) {
  uint64_t key = length;
  for (size_t i = 0; i < length; ++i) key |= (uint64_t)(unsigned char)text[i] << (8 * (i + 1));
  return key;
}

Slot* Find(uint64_t key) {
  unsigned at = (unsigned)((key * 0x9E3779B97F4A7C15u) >> 56);
  while (table[at].entries > 0 && table[at].key != key) at = (at + 1) & (kSlots - 1);
  return &table[at];
}

bool AddWinningNumber(const char* number) {
  const size_t length = strlen(number);
  if (length == 0 || length > kLongestNumber || memchr(number, ' ', length) != NULL) return false;
  Slot* slot = Find(Key(number, length));
  slot->key = Key(number, length);
  slot->entries += 1;
  slot->lastGame = -1;
  return true;
}

int CountMatches(const char* game, size_t length, long gameNumber) {
  int matches = 0;
  size_t at = 0;
  while (at < length) {
    while (at < length && game[at] == ' ') ++at;
    const size_t start = at;
    while (at < length && game[at] != ' ') ++at;
    const size_t size = at - start;
    if (size == 0 || size > kLongestNumber) continue;
    Slot* slot = Find(Key(game + start, size));
    if (slot->entries > 0 && slot->lastGame != gameNumber) {
      slot->lastGame = gameNumber;
      matches += slot->entries;
    }
  }
  return matches;
}

// The last kShownLines lines made, each with its line end, and how many of
// them the terminal has not been given yet.
struct Line {
  char text[kLongestLine + 128];
  size_t length;
};
Line shown[kShownLines];
long made = 0;
long written = 0;
// How the lines reach the terminal: see the top of the file.
enum Writes { kBuffered, kWhatIsShown, kEveryLine };
Writes writes = kBuffered;
struct timespec lastPresent;

void Present() {
  const long first = made - written > kShownLines ? made - kShownLines : written;
  for (long i = first; i < made; ++i) {
    const Line* line = &shown[i % kShownLines];
    fwrite(line->text, 1, line->length, stdout);
  }
  fflush(stdout);
  written = made;
  clock_gettime(CLOCK_MONOTONIC, &lastPresent);
}

void PresentWhenDue() {
  if (made % kLinesPerClockReading != 0) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long elapsed =
      (now.tv_sec - lastPresent.tv_sec) * 1000000000L + (now.tv_nsec - lastPresent.tv_nsec);
  if (elapsed >= kPresentNanoseconds) Present();
}

// `text` centred as the listing centres it: not at all when it is too long.
void Centred(Line* line, const char* text, size_t length) {
  const size_t blanks = length > (size_t)kColumns ? 0 : ((size_t)kColumns - length) / 2;
  memset(line->text, ' ', blanks);
  memcpy(line->text + blanks, text, length);
  line->length = blanks + length;
}

void WriteLine(const char* text, size_t length) {
  Line* line = &shown[made % kShownLines];
  Centred(line, text, length);
  line->text[line->length++] = '\n';
  ++made;
  switch (writes) {
    case kBuffered:
      fwrite(line->text, 1, line->length, stdout);
      written = made;
      break;
    case kWhatIsShown:
      PresentWhenDue();
      break;
    case kEveryLine:
      Present();
      break;
  }
}

void WriteText(const char* text) {
  WriteLine(text, strlen(text));
}

void WriteViewLine(const char* game, size_t length) {
  for (int i = 0; i < 2 && length > 0 && game[0] == ' '; ++i) {
    ++game;
    --length;
  }
  WriteLine(game, length);
}

char piece[kLongestLine + 64];

void WriteMatchLine(const char* game, size_t length, int matches) {
  size_t size = 0;
  piece[size++] = ' ';
  memcpy(piece + size, game, length);
  size += length;
  memcpy(piece + size, "        ", 8);  // seven blanks, then the count's sign
  size += 8;
  char digits[12];
  int count = 0;
  do {
    digits[count++] = (char)('0' + matches % 10);
    matches /= 10;
  } while (matches > 0);
  while (count > 0) piece[size++] = digits[--count];
  memcpy(piece + size, " Matches", 8);
  WriteLine(piece, size + 8);
}

void WriteHeading(const char* heading, size_t length, const char* fileName, char** winning,
                  int winningCount) {
  char highest[32] = "";
  char picks[32] = "";
  char copy[128];
  if (length >= sizeof copy) length = sizeof copy - 1;
  memcpy(copy, heading, length);
  copy[length] = '\0';
  sscanf(copy, "%31s %31s", highest, picks);
  snprintf(piece, sizeof piece, " Pick %s of %s", picks, highest);
  WriteText(piece);
  WriteText("");
  if (winningCount == 0) return;
  size_t size = (size_t)snprintf(piece, sizeof piece, "The winning numbers are");
  for (int i = 0; i < winningCount && i < 10; ++i) {
    size += (size_t)snprintf(piece + size, sizeof piece - size, " %s", winning[i]);
  }
  WriteText(piece);
  size = (size_t)snprintf(piece, sizeof piece, "%22s", "");
  for (int i = 10; i < winningCount; ++i) {
    size += (size_t)snprintf(piece + size, sizeof piece - size, " %s", winning[i]);
  }
  WriteText(piece);
  WriteText("");
  snprintf(piece, sizeof piece, "Checking for winners in %s", fileName);
  WriteText(piece);
  WriteText("");
}

// The game of a line: after its first quote, up to the next or the line's end.
bool GameOf(const char* text, size_t length, const char** game, size_t* size) {
  const char* open = (const char*)memchr(text, '"', length);
  if (open == NULL) return false;
  *game = open + 1;
  const size_t rest = length - (size_t)(*game - text);
  const char* close = (const char*)memchr(*game, '"', rest);
  *size = close == NULL ? rest : (size_t)(close - *game);
  return true;
}

char block[kBlock + kLongestLine + 1];

// Lists every line of `file` after its heading; false when a line is too long.
bool List(FILE* file, const char* fileName, char** winning, int winningCount) {
  size_t kept = 0;  // the unfinished line carried over from the last block
  long games = 0;
  bool heading = true;
  for (;;) {
    const size_t got = fread(block + kept, 1, kBlock, file);
    size_t filled = kept + got;
    if (got == 0 && kept > 0) block[filled++] = '\n';  // a last line without its end
    size_t at = 0;
    for (;;) {
      const char* newline = (const char*)memchr(block + at, '\n', filled - at);
      if (newline == NULL) break;
      const size_t next = (size_t)(newline - block) + 1;
      size_t length = next - 1 - at;
      if (length > 0 && block[at + length - 1] == '\r') --length;
      const char* game = NULL;
      size_t size = 0;
      if (heading) {
        WriteHeading(block + at, length, fileName, winning, winningCount);
        heading = false;
      } else if (GameOf(block + at, length, &game, &size)) {
        if (winningCount == 0) {
          WriteViewLine(game, size);
        } else {
          WriteMatchLine(game, size, CountMatches(game, size, games));
        }
        ++games;
      }
      at = next;
    }
    kept = filled - at;
    if (kept > kLongestLine) return false;
    memmove(block, block + at, kept);
    if (got == 0) return true;
  }
}

void WaitForEnter() {
  int key = 0;
  do {
    key = getchar();
  } while (key != '\n' && key != EOF);
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argv[0];
  if (argc > 1 && strcmp(argv[1], "--every-line") == 0) writes = kEveryLine;
  if (argc > 1 && strcmp(argv[1], "--shown-lines") == 0) writes = kWhatIsShown;
  if (writes != kBuffered) {
    --argc;
    ++argv;
  }
  if (argc < 2 || argc - 2 > kMostNumbers) {
    fprintf(stderr, "usage: %s [--shown-lines | --every-line] FILE [NUMBER...]\n", program);
    return 2;
  }
  const char* name = argv[1];
  char** winning = argv + 2;
  const int winningCount = argc - 2;
  for (int i = 0; i < winningCount; ++i) {
    if (!AddWinningNumber(winning[i])) {
      fprintf(stderr, "%s: not a winning number: \"%s\"\n", program, winning[i]);
      return 2;
    }
  }
  FILE* file = fopen(name, "rb");
  if (file == NULL) {
    perror(name);
    return 1;
  }
  // A full buffer, or a screen at a time, goes out in one write.
  static char buffer[1 << 16];
  if (writes != kEveryLine) setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  WaitForEnter();
  clock_gettime(CLOCK_MONOTONIC, &lastPresent);
  const bool listed = List(file, name, winning, winningCount);
  fclose(file);
  if (!listed) {
    fprintf(stderr, "%s: a line longer than %zu bytes\n", name, kLongestLine);
    return 1;
  }
  WriteText("");
  Line* prompt = &shown[made++ % kShownLines];
  const char* end = winningCount == 0 ? "<R>epeat output       <Q>uit"
                                      : "Press any key to return to opening menu.";
  Centred(prompt, end, strlen(end));
  Present();
  WaitForEnter();
  return 0;
}
