// Crosses three times: base may not use pattern, nor platform/gdi, whether the header
// is named in quotes or in angle brackets.
#include "pattern/Shape.h"
#include "platform/gdi/Pen.h"
#include <platform/gdi/Brush.h>
#include "platform/sys/Files.h"
#include <vector>
#include "base/Other.h"
