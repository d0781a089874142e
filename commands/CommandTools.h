// The tools the command groups call. Each tool publishes its operations as command
// rows (a row table in its folder) and is handed in as itself: a group calls it
// through its table, or directly where a row first reads its dialog's record. The
// program hands the tools in at start-up; a tool not handed in is not there, and a
// group that needs it does nothing (its result 2, with a note on the controller).
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CDesignController;
class CCurveEditTool;
class CDimensionTool;
class CDrawTool;
class CEditTool;
class CGradingHost;
class CMarkTool;
class CModifyTool;
class CPatternTool;
class CPieceTool;
class CTextTool;

// The windows a group opens: the file dialogs of the picture and part-file commands.
class CGroupWindowPort {
 public:
  virtual ~CGroupWindowPort() = default;
  // An open (save false) or save-as dialog with the filter ("*.pbu|*.pbu||") in the
  // folder; mustExist refuses names of files that are not there yet. The chosen full
  // path, false when cancelled.
  virtual bool ChooseFile(bool save, bool mustExist, const char* filter, const char* folder, char path[256]) = 0;
  // The view invalidated with erase.
  virtual void RedrawView() = 0;
  // A message box with Yes and No; true for Yes.
  virtual bool AskYesNo(const char* text) = 0;
  // The document's pattern and history emptied (its first piece on layer 1 stays).
  virtual void ClearPattern() = 0;
  // Whether the view shows sleeve relations.
  virtual bool ShowsSleeveRelation() const = 0;
};

struct CommandTools {
  CDrawTool* draw = nullptr;  // called through its rows (tools/draw/DrawRows.h)
  CPatternTool* pattern = nullptr;  // its rows: tools/pattern/PatternRows.h
  CPieceTool* piece = nullptr;  // the seam rows (tools/piece/SeamRows.h) and the piece commands
  CDimensionTool* dimension = nullptr;  // called through its rows (tools/dimension/DimensionRows.h)
  CTextTool* text = nullptr;  // called through its rows (tools/text/TextRows.h)
  CMarkTool* mark = nullptr;  // likewise
  CEditTool* edit = nullptr;  // called through its rows (tools/edit/EditRows.h)
  CModifyTool* modify = nullptr;  // called through its rows (tools/modify/ModifyRows.h)
  CCurveEditTool* curve = nullptr;  // called through its rows (tools/curve/CurveRows.h)
  CGroupWindowPort* windows = nullptr;
  // The windows a grading tool made for each grading command uses (its rows:
  // tools/grading/GradingRows.h); null: no grading tool.
  CGradingHost* grading = nullptr;
};
