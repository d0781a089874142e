// POINT/SIZE/RECT and CPoint/CSize/CRect for windows and messages: the one definition
// in the core, shared with the device contexts.
#pragma once
#include "platform/core/Rect.h"
