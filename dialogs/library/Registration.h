// Adds the library dialogs to the step-dialog factory; the program calls it once at
// start-up, after RegisterToolDialogs.
#pragma once

void RegisterLibraryDialogs();
