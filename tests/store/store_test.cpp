#include "store/store.h"

#include <gtest/gtest.h>

TEST(Smoke, Builds) { SUCCEED(); }
