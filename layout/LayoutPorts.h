// What the plot layout asks of the program above it: the plot file name dialog, which
// the program's dialogs hold. The program sets it at start-up.
#pragma once
#include "platform/core/String.h"

class CWnd;

// Runs the name dialog: false for none (closed without OK), else the typed text.
using PlotFileNameAsker = bool (*)(CWnd* parent, CString* name);
void SetPlotFileNameAsker(PlotFileNameAsker asker);
// The asker's answer; empty, and false, without an asker or without OK.
bool AskPlotFileName(CWnd* parent, CString* name);
