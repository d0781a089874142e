// Crosses: a dialog is opened by the program, never reaches into it. The plot layout
// lies below the dialogs and passes.
#include "layout/VintDoc.h"
#include "dialogs/tool/ToolDialog.h"
#include "programs/vekmain/MainFrame.h"
