// SPDX-License-Identifier: MIT
#include "generate/random_source.h"

#include <cstring>

#include "game/stored.h"

namespace generate {

RandomSourceRecord RandomSource;

namespace {
constexpr std::uint32_t kModulus = kRandomStates;
constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
}  // namespace

double NextRandom() {
  // The product of two 24-bit numbers can need 48 bits, so it is made in 64 before the remainder
  // is taken. From state 0 the next state is kIncrement, which returns about 0.764.
  const std::uint64_t next =
      (static_cast<std::uint64_t>(RandomSource.state) * kMultiplier + kIncrement) % kModulus;
  RandomSource.state = static_cast<std::uint32_t>(next);
  return static_cast<double>(RandomSource.state) / kModulus;
}

std::uint32_t ReseedValue(const console::TimeOfDay& time) {
  const int whole = (time.hours * 60 + time.minutes) * 60 + time.seconds;
  const float seconds =
      static_cast<float>(game::Stored(whole + game::Stored(time.hundredths / 100.0)));
  const double widened = seconds;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &widened, sizeof bits);
  // One second after midnight is 1.0, whose top words are 0x3FF0 and 0, so the value is 0x3FF0.
  const auto w2 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
  const auto w3 = static_cast<std::uint32_t>(bits >> 48);
  return w2 ^ w3;
}

void ReseedFromClock(const console::TimeOfDay& time) {
  // The value has at most 16 bits, so the shifted state stays below kModulus.
  RandomSource.state = (ReseedValue(time) << 8) | (RandomSource.state & 0xFF);
}

}  // namespace generate
