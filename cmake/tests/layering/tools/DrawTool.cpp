// Allowed: the drafting floor stands on the shared floor, shell included.
#include "control/CommandTool.h"
#include "shell/ShellView.h"
