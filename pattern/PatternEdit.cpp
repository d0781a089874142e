#include "pattern/PatternData.h"
