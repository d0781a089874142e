// The customise command (16093): the shell's customise sheet over the main frame.
#pragma once

class CMainFrame;

// Runs the sheet over the frame: the tool-bar and context-menu pages of the current
// module, then the DXF export and plotter-file import pages.
void OpenCustomizeSheet(CMainFrame& frame);
