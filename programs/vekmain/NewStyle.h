// The new style command (16051): the sizes of a new style filled in the size table
// editor, then an unnamed style with those sizes in a new pattern design window.
#pragma once
#include <cstdint>

class CMainFrame;
class CStyleFile;

// The new style, or null when the editor was cancelled or no window could be made.
CStyleFile* RunNewStyle(CMainFrame& frame);
// The command hub's row: RunNewStyle.
void NewStyleCommand(CMainFrame& frame, uint32_t id);
