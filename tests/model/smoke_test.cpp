/*
 * Checks that a coordinate built without arguments reports itself as null.
 */
#include "coord.h"
#include <gtest/gtest.h>
TEST(Smoke, Coord) {
    EXPECT_TRUE(Coord().isNull());
}
