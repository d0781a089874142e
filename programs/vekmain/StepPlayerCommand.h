// The construction-step player from the pattern design module's File menu (12981):
// run modally, then the copy it returned opened as a new style and its file deleted.
#pragma once

class CMainFrame;

void RunStepPlayer(CMainFrame& frame);
