// The dialogs of this folder that command scripts open: the piece information table
// (1621), registered with the step-dialog factory; the program calls it at start-up.
#pragma once

void RegisterPlayerDialogs();
