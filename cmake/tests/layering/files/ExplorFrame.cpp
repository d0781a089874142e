// Crosses twice: the files module lies below the program that opens it, on either
// branch, each reported on its own line.
#include "dialogs/files/TuvoView.h"
#if VK_FRAME_WINDOW
#include "programs/vekmain/VekApp.h"
#else
#include "programs/vekmain/VekApp.h"
#endif
