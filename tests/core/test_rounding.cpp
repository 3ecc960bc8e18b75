/*
 * Runs misc::roundToInt over a table of inputs: ties go away from zero, so 2.5 gives 3 and -2.5
 * gives -3, while values beyond int stop at its limits.
 */
#include "core/rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Rounding, RoundToIntHalvesAwayFromZero)
{
    const struct
    {
        double x;
        int n;
    } cases[] = {{2.5, 3},  {2.49, 2},  {0.5, 1},   {0.49, 0}, {0.0, 0},     {-0.49, 0}, {-0.5, -1},
                 {-2.5, -3}, {-2.4, -2}, {-2.6, -3}, {7.0, 7},  {-7.0, -7}, {1e6 + 0.5, 1000001},
                 // out of range: clamped, never undefined
                 {1e20, std::numeric_limits<int>::max()}, {-1e20, std::numeric_limits<int>::min()},
                 {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    // Prints the input on failure, since the rows have no names.
    for (const auto &c : cases)
        EXPECT_EQ(misc::roundToInt(c.x), c.n) << c.x;
}

} // namespace
