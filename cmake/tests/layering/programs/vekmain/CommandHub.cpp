// Allowed: the program knows every folder of its wing and the floors it stands on.
#include "files/ExplorFrame.h"
#include "dialogs/files/SaveFileDlg.h"
#include "tools/draw/DrawTool.h"
#include "shell/ShellFrame.h"
