// VkStartUp and VkShutDown: loading the program folder's files into the shared
// library's globals at the start of a run, and the saves at its end. The globals
// themselves are built empty and touch no file.
#pragma once

// Takes `programDir` as the program folder (its missing sub-folders created), then
// loads, in this order: the text table "vekstr.edt", the system attribute block
// "$$SysAtr.par" with the element filter's masks and the drawing state taken from
// it, and the command table "Acommand.cm3" with "VekCom.edt". A missing file leaves
// its table empty. false, with nothing loaded, when the folder cannot be taken.
bool VkStartUp(const char* programDir);

// The saves of the end of a run: the filter's masks back into the attribute block
// and the block written to its file. Nothing when the run was not started; a second
// call does nothing.
void VkShutDown();
