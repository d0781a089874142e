// Allowed: the program knows every folder of its wing and the floors it stands on.
#include "files/ExplorFrame.h"
#include "dialogs/files/PathView.h"
#include "tools/draw/DrawTool.h"
#include "shell/ChildFrame.h"
