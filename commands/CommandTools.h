// The tools the command groups call. A tool that publishes its operations as command
// rows (a row table in its folder) is handed in as itself and called through its
// table; the pattern, modify and piece tools are called through a port that takes
// the operation by name and its arguments in a call record. The program hands the
// tools in at start-up; a tool not handed in is not there, and a group that needs it
// does nothing (its result 2, with a note on the controller).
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
class CMarkTool;
class CPieceTool;
class CTextTool;

// The arguments of one tool operation; each operation reads the fields it names.
struct ToolCall {
  int16_t mode = 0;                 // the operation's mode, selector or flag
  CGeoRef* refs = nullptr;          // the command's 20 input references
  CGeoRef* result = nullptr;        // the reference the operation fills, or null
  CGeoRef single;                   // a reference passed by value
  const uint8_t* record = nullptr;  // a dialog's parameter record, as read
  const char* text = nullptr;       // a path or a name
  int16_t word = 0;                 // a record word passed on
  int16_t word2 = 0;                // a second one
  CGeoRef* made = nullptr;          // a reference the operation answers with
};

// The pattern tool's constructions and notch operations (nonzero: failed).
enum class PatternOperation : int8_t {
  kMakeDart, kSmoothDart, kDartEachSize, kMoveDart, kMakePleat, kSplitPiece, kSpreadPiece,
  kReshapeDart, kMakeDartVariant, kSplitByValues, kMakeCollar, kConvertSleeve,
  kPlaceNotches, kNotchOperation, kEditNotches, kDeleteNotches,
};
class CPatternToolOps {
 public:
  virtual ~CPatternToolOps() = default;
  virtual int32_t Run(PatternOperation op, CDesignController& controller, const ToolCall& call) = 0;
};

// The modify tool's operations (nonzero: failed).
enum class EditOperation : int8_t {
  // the modify tool
  kMoveElementEnd, kStretchWindow, kTrimElements, kTrimBetweenBoundaries, kSplitElements, kCutElementsMutually,
  kMakeCorners, kModifyLength, kTransformElements, kReworkRelatedElements,
};
class CEditToolsPort {
 public:
  virtual ~CEditToolsPort() = default;
  virtual int32_t Run(EditOperation op, CDesignController& controller, const ToolCall& call) = 0;
};

// The piece tool's operations on whole pieces (nonzero: failed; the extraction
// answers its piece through `made`).
enum class PieceOperation : int8_t {
  kSetPieceAttributes, kExtractPiece, kUpdatePieceInfo, kPieceOperation, kPositionPieces, kResetPiecePositions,
  kDividePiece,
};
class CPieceOpsPort {
 public:
  virtual ~CPieceOpsPort() = default;
  virtual int32_t Run(PieceOperation op, CDesignController& controller, const ToolCall& call) = 0;
};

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

// The grading tool: one executed grading command by its grading type (the group's first
// parameter) and sub-operation (the second).
class CGradingToolPort {
 public:
  virtual ~CGradingToolPort() = default;
  virtual void Execute(CDesignController& controller, int16_t type, int16_t sub, CGeoRef* refs) = 0;
};

struct CommandTools {
  CDrawTool* draw = nullptr;  // called through its rows (tools/draw/DrawRows.h)
  CPatternToolOps* pattern = nullptr;
  CPieceTool* piece = nullptr;  // the seam rows (tools/piece/SeamRows.h)
  CDimensionTool* dimension = nullptr;  // called through its rows (tools/dimension/DimensionRows.h)
  CTextTool* text = nullptr;  // called through its rows (tools/text/TextRows.h)
  CMarkTool* mark = nullptr;  // likewise
  CEditTool* edit = nullptr;  // called through its rows (tools/edit/EditRows.h)
  CEditToolsPort* modify = nullptr;  // the modify tool's operations
  CCurveEditTool* curve = nullptr;  // called through its rows (tools/curve/CurveRows.h)
  CPieceOpsPort* pieces = nullptr;
  CGroupWindowPort* windows = nullptr;
  CGradingToolPort* grading = nullptr;
};
