// CPieceCutDlg (138): where the piece cut tool's line goes. Horizontally or vertically
// at a ratio of the piece's height or width, through a point found on one of its
// elements (a length along it, or a distance from its end), freehand, or through two
// clicked points; and the seam allowance for the cut edges. The piece shows in the
// preview (CPieceCutPreview), where the line is placed and dragged with R2_NOT lines.
// Choices and texts are remembered in "$$PexaCutInfo" (488 bytes).
#pragma once
#include <cstdint>

#include "base/BoundBox.h"
#include "base/FPoint.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CPlacedPiece;

inline constexpr UINT kMsgEnterPressed = WM_USER + 99;  // wParam: the edit's id

// An edit that tells its dialog of Enter with its own id.
class CEnterEdit : public CEdit {
 public:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  UINT OnGetDlgCode();

 protected:
  DECLARE_MESSAGE_MAP()
};

// The remembered choices: allowance, the six texts of 1046 to 1051, direction, method.
struct SCutInfo {
  float allowance = 0;
  char texts[6][80] = {};
  int16_t direction = 0;
  int16_t method = 0;
};
// A missing or short file gives the defaults; each text ends within its field.
SCutInfo ReadCutInfo();
bool WriteCutInfo(const SCutInfo& info);

// A text of a cut input evaluated as a formula (at most 79 characters, the ratios
// trimmed first); false when it does not evaluate.
bool EvaluateCutText(const char* text, bool trim, float* out);

// The result of a cut line, in the piece's coordinates.
struct SCutResult {
  bool valid = false;
  FPoint a{0, 0}, b{0, 0};
  float first = 0, second = 0;  // the fraction, or the two ends' box-edge positions
};
// A horizontal (0) or vertical (1) line: its position as a fraction of the box,
// from the top or from the right; valid strictly inside.
SCutResult CutAcross(const CBoundBox& box, int direction, FPoint a, FPoint b);
// A two-point line lengthened across the box and clipped to it; each end coded as
// edge x 10 + its place along the edge (edges 1 to 4 from the corners (xmin, ymin),
// (xmin, ymax), (xmax, ymax), (xmax, ymin)); invalid when it misses the box or both
// ends lie on one edge.
SCutResult CutThrough(const CBoundBox& box, FPoint a, FPoint b);

class CPieceCutPreview : public CWnd {
 public:
  static constexpr int kHandle = 2;  // pixels from a line that start a drag

  CPieceCutPreview();
  BOOL CreateAt(CWnd* parent, const CRect& rect, UINT id);

  void SetPiece(CPlacedPiece* piece);
  // The direction and method copied; a change clears the line and the rubber line.
  void SetMode(int direction, int method);
  // A line across the world box at a world x (vertical) or y (horizontal).
  void PlaceAcross(float at);
  void PlaceLine(CPoint a, CPoint b);  // device points
  void ClearLine();

  bool HasLine() const { return m_lineSet; }
  bool IsDragging() const { return m_dragging; }
  bool HasFirstPoint() const { return m_firstSet; }
  CPoint LineStart() const { return m_lineA; }
  CPoint LineEnd() const { return m_lineB; }
  FPoint ToWorld(CPoint p) const;
  CPoint ToDevice(const FPoint& p) const;
  const CBoundBox& PieceBox() const { return m_box; }
  int LastCursor() const { return m_cursor; }
  // The entered length and distance for the element methods (cm).
  void SetElementValues(float length, float distance) {
    m_length = length;
    m_distance = distance;
  }
  SCutResult Result() const;

  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnMouseMove(UINT flags, CPoint p);
  void OnLButtonDown(UINT flags, CPoint p);
  void OnSize(UINT type, int cx, int cy);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void Fit();
  void XorLine(CPoint a, CPoint b);
  void SetRubber(CPoint a, CPoint b);
  void ClearRubber();
  CPoint AcrossStart(CPoint p) const;
  CPoint AcrossEnd(CPoint p) const;
  bool PickPoint(CPoint press, FPoint* out) const;
  bool Horizontal() const { return m_direction == 0; }
  bool Freehand() const { return m_method == 0 || m_method == 4; }

  CPlacedPiece* m_piece = nullptr;
  CDevicePainter m_painter;
  CBoundBox m_box, m_world;
  int m_direction = 0, m_method = 0;
  CPoint m_first, m_rubberA, m_rubberB, m_lineA, m_lineB;
  bool m_lineSet = false, m_dragging = false, m_firstSet = false, m_rubberSet = false;
  int m_cursor = 9;
  float m_length = 0, m_distance = 0;
};

class CPieceCutDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 138;
  static constexpr int kPreview = 1008;
  static constexpr int kHorizontal = 1035, kVertical = 1036, kTwoPoints = 1037;
  static constexpr int kFirstMethod = 1038, kLastMethod = 1045;
  static constexpr int kEdits[6] = {1046, 1047, 1048, 1049, 1050, 1051};
  static constexpr int kAllowance = 2105;

  explicit CPieceCutDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnEnterPressed(WPARAM wParam, LPARAM lParam);

  CPlacedPiece* m_pPiece = nullptr;  // set by the caller
  // Results after OK.
  int m_nDirection = 0, m_nMethod = 0;
  float m_fAllowance = 0;
  bool m_bValid = false;
  float m_line[4] = {};  // x1, y1, x2, y2
  int16_t m_direction16 = 0;
  float m_fPosition1 = 0, m_fPosition2 = 0;
  CPieceCutPreview m_preview;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void Chosen(int id);
  void RatioLine(int direction);
  void UpdateElementValues();
  void SyncPreview();
  CEnterEdit m_edits[6];
  CFont m_font;
};
