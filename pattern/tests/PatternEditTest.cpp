#include <gtest/gtest.h>

#include "pattern/PatternData.h"
