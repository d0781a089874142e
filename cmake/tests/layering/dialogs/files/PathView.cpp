// Crosses: the file-dialog kit is bound for the shared floor and may not reach the
// plot layout; the grid controls it shows and the studio below it pass.
#include "dialogs/controls/FullRowListCtrl.h"
#include "studio/StyleFile.h"
#include "layout/LayoutFile.h"
