// Crosses: the file dialogs stay free of the plot layout; the grid controls they show,
// the shell's file-dialog kit and the studio below them pass.
#include "dialogs/controls/FullRowListCtrl.h"
#include "shell/PathView.h"
#include "studio/StyleFile.h"
#include "layout/LayoutFile.h"
