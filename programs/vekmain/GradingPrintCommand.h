// Command 14819: the print scale (dialog 5659, layout/PrintSelectDlg.h) and the
// grading print or plot it chooses, on the active view's style: mode 0 prints what the
// view shows on a page, mode 1 prints at the first scale over pages, mode 2 plots at
// the second scale.
#pragma once

class CMainFrame;
class CVekView;

// The whole command; nothing without an active view with a style or after Cancel.
void RunGradingPrintAndPlot(CMainFrame& frame, CVekView& view);
