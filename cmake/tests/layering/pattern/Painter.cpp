// Crosses: the painter's interface is pattern's own; the device painter lies above.
// A lower folder and a system header in angle brackets pass.
#include <draw/DevicePainter.h>
#include <base/Memory.h>
#include <sys/stat.h>
#include "pattern/ElementPainter.h"
