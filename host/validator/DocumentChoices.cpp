/*
 * Supplies repeatable choices from a seed: both pickers draw from NextRandom, one draw per choice
 * unless the range is empty.
 */
#include "host/validator/DocumentChoices.h"

namespace {

int SeededInt(void* state, int low, int high) {
    if (high <= low) return low;
    // Widened first, because high - low can overflow an int; the full int range gives 4294967296.
    const uint64_t range = uint64_t(int64_t(high) - int64_t(low)) + 1;
    return int(int64_t(low) + int64_t(NextRandom(static_cast<SeededRandom*>(state)) % range));
}

float SeededFloat(void* state, float low, float high) {
    // Written this way round so that a NaN bound also returns `low`.
    if (!(high > low)) return low;
    // 24 bits: every value a float holds exactly in [0, 1).
    const double unit = double(NextRandom(static_cast<SeededRandom*>(state)) >> 40) / double(1 << 24);
    return float(double(low) + (double(high) - double(low)) * unit);
}

}  // namespace

uint64_t NextRandom(SeededRandom* random) {
    uint64_t z = (random->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The choices keep the pointer, so `random` must outlive them.
DocumentChoices SeededChoices(SeededRandom* random) { return DocumentChoices{SeededInt, SeededFloat, random}; }
