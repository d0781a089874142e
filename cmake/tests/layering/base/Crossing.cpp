// Crosses twice: base may not use pattern, nor platform/gdi.
#include "pattern/Shape.h"
#include "platform/gdi/Pen.h"
#include "platform/sys/Files.h"
#include "base/Other.h"
