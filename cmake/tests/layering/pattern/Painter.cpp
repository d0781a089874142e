// Allowed: the painter interface is the design's own upward call.
#include "draw/ElementPainter.h"
#include "base/Memory.h"
