#include <gtest/gtest.h>
TEST(Almanac, Placeholder) { SUCCEED(); }
