#pragma once

#include <QString>
#include <cstdint>

// The picture file name of a sprite code: a prefix for the code's range and its offset
// in that range with at least two digits (7 qa07, 40 qb00, 123 qc23, 420 qe120). Every
// code below 40, negative ones included, falls in the first range.
QString SpriteFileName(int16_t code);

// The index of code in the sprite roster of the shared state (the lowest, when it stands
// there more than once), or the index after the roster's last entry when it is absent.
int16_t SpriteSlotOf(int16_t code);
