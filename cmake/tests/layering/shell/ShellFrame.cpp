// Crosses three times: the shared shell may not use the drafting floor, the studio or
// its dialogs; the floor beneath it passes.
#include "exchange/DxfReader.h"
#include "control/ControllerPorts.h"
#include "studio/VekView.h"
#include <dialogs/files/SaveFileDlg.h>
