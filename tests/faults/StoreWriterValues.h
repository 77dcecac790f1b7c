#pragma once

#include <cstdint>
#include <iterator>

// What store_writer saves, round after round: every value differs from the round before,
// and names of different lengths make files of different sizes.
struct StoreWriterRound {
  int16_t progress;
  const char* name;
  int16_t speed, type, timer, sound;
};

inline constexpr StoreWriterRound kStoreWriterRounds[] = {
    {1, "ミナ", 0, 1, 10, 0},
    {2, "リゼ・アルノー・ド・ノクティル", 1, 0, 3, 1},
    {3, "a,b; c=\"d\"", 2, 1, 1, 0},
    {4, "長い名前長い名前長い名前長い名前長い名前長い名前長い名前長い名前", 3, 0, 7, 1},
    {5, " ソフィア ", 0, 1, 5, 0},
};
