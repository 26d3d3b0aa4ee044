#include "platform/random.h"

#include <gtest/gtest.h>

TEST(Random, SequenceFromAKnownSeed) {
    // The first draws of the generator from seed 1, worked out by hand from
    // the recurrence, pin the exact generator.
    seedRandom(1);
    EXPECT_EQ(nextRandom(), 16838);
    EXPECT_EQ(nextRandom(), 5758);
    EXPECT_EQ(nextRandom(), 10113);
}

TEST(Random, RangesDrawOneValueEach) {
    seedRandom(1);
    EXPECT_EQ(randomMod(100), 16838 % 100);
    EXPECT_EQ(randomScaled(100), 5758 * 100 / 32768);
    for (int i = 0; i < 1000; ++i) {
        int m = randomMod(7), s = randomScaled(7);
        ASSERT_TRUE(m >= 0 && m < 7 && s >= 0 && s < 7);
    }
}
