// What the document, frame and view bases need of the windows above this folder (the
// main frame, the file module's save dialogs, the size choice of the grading module):
// small interfaces the program implements and hands in at start-up. A port left unset
// makes the call do what a missing window would: nothing, or a cancelled dialog.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"

class CInputController;
struct PatternDesignInfo;

// The main frame's services.
class CMainFramePort {
 public:
  virtual ~CMainFramePort() = default;
  // The keyboard focus back to the frame's input: the key-in bar's current field
  // when there is one, else the status-bar input edit.
  virtual void FocusInput() {}
  // Whether the frame's switch that turns the wheel zoom off (command 12114) is on.
  virtual bool IsWheelZoomOff() const { return false; }
  // The key-in bar rebuilt for the current size.
  virtual void RefreshKeyInBar() {}
  // The key-in bar's inner panel laid out again after a child frame changed size.
  virtual void LayoutKeyInBar() {}
  // The switch of the move-amount labels in the grading view (command 14818): 0 or 1.
  virtual int16_t ShowsMoveAmounts() const { return 0; }
  // Whether the frame's switch that shows the sleeve relations (command 10828) is on.
  virtual bool ShowsSleeveRelations() const { return false; }
  // The sleeve relations drawn through the controller, which the pattern view has
  // bound to its pattern and painter.
  virtual void DrawSleeveRelations(CInputController& /*controller*/) {}
  // What a running command keeps on screen beside its band, drawn again after the
  // pattern view was painted (the controller bound to that view): the seam outline
  // of the seam allowance and net pattern commands, the part being match-moved.
  virtual void DrawCommandPreview(CInputController& /*controller*/, int32_t /*command*/, int16_t /*step*/) {}
};

// One entry of the size choice: the piece table entry's name, its check mark, and
// whether it may be chosen at all.
struct SizeChoice {
  CString name;
  bool checked = false;
  bool enabled = true;
};

// The file types of the save dialog, by its filter index.
enum : int { kSaveTypePattern = 1, kSaveTypeAama = 2, kSaveTypeTiip = 3, kSaveTypeDxf = 4 };

// The save dialogs. Each edits the style information it is given (style, author,
// season, sort, note) and answers false when cancelled.
class CSaveDialogPort {
 public:
  virtual ~CSaveDialogPort() = default;
  // The style folder dialog: the folder the style goes into (made or chosen).
  virtual bool ChooseStyleFolder(const char* defaultName, CString* folder, PatternDesignInfo* info) = 0;
  // The save file dialog: the path and the file type (kSaveType...); without a
  // fileType only the pattern type is offered.
  virtual bool ChooseSaveFile(const char* defaultName, CString* path, int* fileType, PatternDesignInfo* info) = 0;
  // The size choice: the checks of the enabled entries come back.
  virtual bool ChooseSizes(std::vector<SizeChoice>* entries) = 0;
  // After a save: the path written (null when nothing was). The style information
  // the last dialog kept for that path joins the style index; then it is dropped.
  virtual void StyleWritten(const char* path) { (void)path; }
  // Save by size wrote one size's file: the information the save dialog kept joins
  // the index as that file's record and stays kept for the next size's file.
  virtual void SizeFileWritten(const char* path) { (void)path; }
};

// The ports the bases use; null when unset.
void SetMainFramePort(CMainFramePort* port);
CMainFramePort* GetMainFramePort();
void SetSaveDialogPort(CSaveDialogPort* port);
CSaveDialogPort* GetSaveDialogPort();
