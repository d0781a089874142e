// Crosses: a program in no wing of the list cannot be ranked.
#include "base/Memory.h"
