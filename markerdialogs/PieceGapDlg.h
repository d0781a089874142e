// CPieceGapDlg (156): the gap tool's dialog. It shows a placed piece's two outlines in
// the piece's own orientation (CPiecePreviewPane, the edit 1008 painted as a picture)
// and its four side values; OK rebuilds outline 1 (the outline with the gaps) from
// outline 2 (the piece's own) grown or shrunk side by side (ShrinkOutline), both taken
// back into the piece's placement.
// The values are lengths shown and typed in the display unit and held in centimetres,
// in the order ShrinkOutline takes them (top, bottom, left, right), which is the order
// of the piece's region box. The tool records the result as one undo step.
#pragma once

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CMarkerFile;
class CPlacedPiece;

class CPiecePreviewPane : public CEdit {
 public:
  void SetOutlines(const CPointArray& first, const CPointArray& second);
  const CPointArray& First() const { return m_first; }
  const CPointArray& Second() const { return m_second; }
  // Draws both outlines into `client` of `dc`, outline 1 then 2, fitted with a margin
  // of 10 around outline 1's box.
  void PaintInto(CDC* dc, const CRect& client);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CPointArray m_first, m_second;
  CBoundBox m_box;
};

class CPieceGapDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 156;
  static constexpr int kPreview = 1008;
  static constexpr int kEdits[4] = {1009, 1011, 1010, 1022};  // top, bottom, left, right
  static constexpr int kLabels[4] = {1013, 1014, 1015, 1016};
  static constexpr int kLabelTexts[4] = {509, 510, 811, 812};  // up, down, left, right

  explicit CPieceGapDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;

  CPlacedPiece* m_pPiece = nullptr;
  const CMarkerFile* m_pFile = nullptr;  // for the piece's set flags (the global file when null)
  float m_fSides[4] = {};                // cm; set by the tool from the region box
  CPointArray m_outline1, m_outline2;    // the results after OK
  CPiecePreviewPane m_preview;

  // The outlines in the piece's own orientation and back (the steps in reverse).
  static void ToOwnOrientation(const CPlacedPiece& piece, bool reversed, CPointArray& points);
  static void ToPlacement(const CPlacedPiece& piece, bool reversed, CPointArray& points);

 private:
  bool IsReversedSet() const;
  CFont m_font;
};
