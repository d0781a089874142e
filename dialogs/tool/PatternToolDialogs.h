// The tool dialogs that draw or read the pattern through the library dialogs' controls
// and the pattern tool (parts paste and margins, the notch lists, the measure display,
// the sleeve conversion and collar): registered with the step-dialog factory by
// RegisterPatternToolDialogs(), which the program calls after RegisterToolDialogs().
#pragma once

void RegisterPatternToolDialogs();
