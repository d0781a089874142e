// The import program's view tools and view commands: the shell's, under the names
// and with the kinds this program gives them. Every one of them is recorded in the
// document's view history (the view says so), so Previous view and Next view step
// through zooms, pans, scrolls and wheel turns alike.
#pragma once

#include "shell/ViewCommands.h"
#include "shell/ViewTool.h"

namespace vekconv {

using CViewTool = ::CViewTool;
using CZoomInTool = ::CZoomWindowTool;  // kind 0: two clicks give the window
using CZoomOutTool = ::CZoomOutTool;    // kind 1: twice the window
using CZoomAllTool = ::CZoomPatternTool;  // kind 4: the whole pattern and its margin
using CPanTool = ::CPanTool;            // kind 9

using CZoomCommand = ::CViewZoomCommand;      // kinds 0, 1 and 3
using CPanCommand = ::CViewPanCommand;        // kind 2
using CScrollCommand = ::CViewScrollCommand;  // kind 6
using CWheelCommand = ::CViewWheelCommand;    // kind 7

}  // namespace vekconv
