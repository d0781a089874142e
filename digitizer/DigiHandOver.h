// The hand-over of the digitizer's pattern to the studio (the main frame's 32821):
// the pattern written to "DigitDefault.pac" of the program folder, the save question,
// Main.ini [VekDigit] saying what the studio is to open and that a hand-over is
// pending, the program's window closed when the question allows, and the studio
// told (started first when it does not run, and told once it answers).
#pragma once

class CMDIFrameWnd;

// What the hand-over did: -1 nothing (no document, or "DigitDefault.pac" could not be
// written), 0 the studio was told or started, 1 the studio could not be started.
int HandOverToStudio(CMDIFrameWnd& mainFrame);
