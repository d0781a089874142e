// CFabricGridDlg: the shape and grid of one fabric (template 1689): rectangle or
// parallelogram with its inner angle and offset, the fabric kind, and per family of
// grid lines the origin, the direction angle and the cells of one repeat; beside them
// CFabricPreview (control 1008) draws the grid. Lengths are shown and typed in the
// display unit and kept in centimetres; angles in degrees. It touches no marker data.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

// The values the dialog edits, and the preview's copy of them.
struct FabricGridValues {
  float width = 0, length = 0;  // centimetres, not edited
  int32_t shape = 0;            // 0 rectangle, 1 parallelogram
  int32_t kind = 0;             // 0 single, 1 tubular, 2 folded upper edge, 3 lower edge
  float skewAngle = 90.0f;
  float offset = 0;             // width / tan(skew angle)
  float origin1 = 0, origin2 = 0;
  float angle1 = 0, angle2 = 90.0f;
  std::vector<float> cells1, cells2;
  float repeat1 = 0, repeat2 = 0;  // the sums of the cells
};

// One line of the preview, in fabric coordinates, with its index among the sixteen
// grid colours.
struct FabricPreviewLine {
  FPoint from, to;
  int colour = 0;
};

// The lines the preview draws inside its world window (0, 0)-(3R, 3R), R the larger
// repeat: each family with cells repeat by repeat across a fabric of the width and a
// length of 20000, colour 0 where a repeat starts and 1 + ((k - 1) mod 15) for the
// k-th line after it. Repeats wholly beyond the window are left out; nothing without
// a repeat.
std::vector<FabricPreviewLine> FabricPreviewLines(const FabricGridValues& values);

// The width family's angle as its lines are laid: 0, the length family's own
// direction, crosses the fabric (90), since two families along the length are no
// plaid; any other angle stays.
inline float WidthFamilyAngle(float typed) { return typed == 0.0f ? 90.0f : typed; }

// The cells typed into a cell field: split at every comma, each piece read as a
// number in the display unit and kept in centimetres when above 0.
std::vector<float> ParseFabricCells(const char* text);
// The cells as the field shows them: "%.2f" in the display unit, each followed by a comma.
CString FormatFabricCells(const std::vector<float>& cells);

class CFabricPreview : public CWnd {
 public:
  static constexpr float kFabricLength = 20000.0f;
  static constexpr int kColours = 16;

  void SetValues(const FabricGridValues& values) { m_values = values; }
  const FabricGridValues& GetValues() const { return m_values; }
  // Draws the grid into `dc` over `client` (what WM_PAINT does).
  void Paint(CDC& dc, const CRect& client);

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  FabricGridValues m_values;
  CDevicePainter m_painter;
};

class CFabricGridDlg : public CDialog {
 public:
  static constexpr UINT IDD = 1689;
  static constexpr int kFontHeight = 12;
  // Controls.
  static constexpr int kRectangle = 2404, kParallelogram = 2405;
  static constexpr int kKindFirst = 2407;  // 2407..2410: kinds 0..3
  static constexpr int kSkewAngle = 2417, kOffset = 2418;
  static constexpr int kOrigin1 = 2421, kOrigin2 = 2422, kAngle1 = 2420, kAngle2 = 2419;
  static constexpr int kCells1 = 1021, kCells2 = 1025, kRepeat1 = 1023, kRepeat2 = 1027;
  static constexpr int kPreview = 1008;
  // Refuses OK: both grid angles equal and not 0.
  static constexpr int kTextSameAngles = 40579;

  explicit CFabricGridDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Set by the caller before DoModal; shape, kind, skew angle, origins, angles and
  // cells are the results after IDOK.
  FabricGridValues m_values;

  BOOL OnInitDialog() override;
  void OnOK() override;

  const CFabricPreview& GetPreview() const { return m_preview; }

 protected:
  void OnRectangle() { OnShapeButton(kRectangle); }
  void OnParallelogram() { OnShapeButton(kParallelogram); }
  void OnShapeButton(int id);
  void OnSkewAngleLeft();
  void OnOffsetLeft();
  void OnFieldLeft();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  void ReadValues();
  void Refresh();  // read the values, copy them to the preview and redraw it
  void ShowLength(int id, float centimetres);
  void ShowAngle(int id, float degrees);
  float ReadLength(int id) const;
  float ReadAngle(int id) const;
  CString FieldText(int id) const;

  CFont m_font;
  CFabricPreview m_preview;
};
