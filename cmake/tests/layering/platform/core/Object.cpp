// Allowed: the lowest layer, beside itself.
#include "Local.h"
#include "platform/core/String.h"
