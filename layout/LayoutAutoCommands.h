// The automatic layouts of the plot sheet, undoable like every sheet command: "Auto
// Mark" arranges every chosen piece that fits (all together, by size, by page, or by
// size and page), "Auto Big Mark" only the pieces of the largest size, and "Auto Ref
// Mark" lays every other size as the user laid one size by hand.
//
// A piece fits when its narrow side (with turning allowed), or its height across the
// sheet, is no more than the sheet's width, or the page's width when working by page.
// Pieces on the sheet that do not fit stay where they are, untouched by the layout and
// by its undo; when nothing would reach the sheet, nothing changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "layout/LayoutCommands.h"

struct LayoutSettings;

enum LayoutAutoCommandKind : int32_t {
  kLayoutAutoMark = 11,
  kLayoutAutoBigMark = 16,
  kLayoutAutoRefMark = 17,
};

// Whether a piece of the box passes the fit test against the view's sheet or page.
bool PieceFitsLayout(const CBoundBox& box, const LayoutSettings& settings, float sheetWidth, float pageWidth);

// The two commands that take the sheet off and lay it again; one undo for both.
class CAutoLayoutCommand : public CLayoutCommand {
 public:
  CAutoLayoutCommand(int32_t kind, const char* name, CVintView* view);
  int Unexecute() override;

 protected:
  // The chosen pieces that fit, copied from the browse lists (sources made
  // unavailable) and scaled by the layout scale; `size` (may be null) names the one
  // size taken. Nothing is put on the sheet.
  std::vector<CLayoutPiece*> Collect(const LayoutSettings& settings, const CString* size);
  // Remembers the sources of the sheet's pieces that do not fit: they stay on the
  // sheet, are not laid again, and undo leaves them.
  void NoteKept(const LayoutSettings& settings);
  // Records and deletes the sheet's pieces that fit; those that do not stay. Then the
  // collected pieces join the sheet.
  void ReplaceSheet(const LayoutSettings& settings, const std::vector<CLayoutPiece*>& collected);
  // The size names of the browse view's style, last entry first.
  std::vector<CString> SizesLastFirst() const;
  void Redraw() const;
  // The end of a layout that placed `placed` pieces: 1 and a redraw; when nothing fit,
  // the sheet given back, the user told, and 0 (no undo step).
  int Finish(size_t placed);

  // The sources of pieces left on the sheet because they did not fit.
  std::vector<std::pair<int32_t, int32_t>> m_kept;
};

class CAutoMarkCommand : public CAutoLayoutCommand {
 public:
  explicit CAutoMarkCommand(CVintView* view);
  int Execute() override;
};

class CAutoBigMarkCommand : public CAutoLayoutCommand {
 public:
  explicit CAutoBigMarkCommand(CVintView* view);
  int Execute() override;
};

class CAutoRefMarkCommand : public CAutoLayoutCommand {
 public:
  explicit CAutoRefMarkCommand(CVintView* view);
  int Execute() override;
  int Unexecute() override;
  const CString& GetReferenceSize() const { return m_referenceSize; }

 private:
  CString m_referenceSize;
};

// Arranges the pieces (not owned) with the arranger from sheet x `x0`, strips or pages,
// and moves and turns them to the result; the pieces moved, in placing order.
std::vector<CLayoutPiece*> ArrangePieces(const std::vector<CLayoutPiece*>& pieces, bool pages, float x0,
                                         CVintView* view);
