/*
 * Edits one fabric's shape and grid and draws the grid as a preview. The dialog's m_values is the
 * working copy: ShowValues writes it to the controls, ReadValues rebuilds it from them, and
 * Refresh passes it on to the preview after an edit. The preview turns its own copy into lines
 * with FabricPreviewLines and paints them through a world window three repeats wide. Skew angle
 * and offset describe the same slant, so leaving either field rewrites the other before the values
 * are read again.
 */
#include "markersetup/FabricGridDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "markerdialogs/DialogFont.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "polygon/FrontierFabric.h"

namespace {

constexpr double kDegToRad = 0.017453292;
constexpr double kRadToDeg = 57.29578121995553;
// A guard for cells far narrower than the window: no family draws more lines.
constexpr int kMostLines = 20000;

struct TextOf {
  int id, number;
};
// Pairs a control with the number of its text; OnInitDialog passes over a control that the
// template does not have.
constexpr TextOf kTexts[] = {
    {2403, 40562}, {2406, 40563}, {2411, 40564}, {2404, 40565}, {2405, 40566}, {2414, 40567},
    {2415, 40568}, {2407, 40569}, {2408, 40570}, {2409, 40571}, {2410, 40572}, {2322, 40573},
    {2323, 40574}, {2325, 40575}, {2324, 40576}, {2413, 40577}, {2416, 40578}, {IDOK, 901},
    {IDCANCEL, 902},
};
constexpr int kCaption = 40561;

float Sum(const std::vector<float>& cells) {
  float sum = 0;
  for (float c : cells) sum += c;
  return sum;
}

// The positions of one repeat's lines from its start, with their colours.
std::vector<std::pair<double, int>> RepeatLines(const std::vector<float>& cells) {
  std::vector<std::pair<double, int>> lines{{0.0, 0}};
  double at = 0;
  // Cells 2, 3, 5 give lines at 0, 2 and 5 with colours 0, 1 and 2. The last cell adds no line,
  // since its end at 10 is where the next repeat starts.
  for (size_t k = 1; k < cells.size(); ++k) {
    at += cells[k - 1];
    lines.push_back({at, 1 + static_cast<int>((k - 1) % 15)});
  }
  return lines;
}

}  // namespace

std::vector<FabricPreviewLine> FabricPreviewLines(const FabricGridValues& v) {
  std::vector<FabricPreviewLine> out;
  const double window = 3.0 * std::max(v.repeat1, v.repeat2);
  // Written as a negation so that a NaN window is turned away along with 0.
  if (!(window > 0)) return out;
  FPoint outline[5];
  int16_t count = 0;
  BuildFabricOutline(v.width, CFabricPreview::kFabricLength, v.skewAngle, outline, &count);
  double minX = outline[0].x, maxX = outline[0].x;
  for (int i = 1; i < count; ++i) {
    minX = std::min(minX, double(outline[i].x));
    maxX = std::max(maxX, double(outline[i].x));
  }
  const double width = v.width;
  auto family = [&](const std::vector<float>& cells, float repeat, float angle) {
    if (cells.empty() || !(repeat > 0)) return;
    const std::vector<std::pair<double, int>> lines = RepeatLines(cells);
    const double r = repeat;
    // Each case: the first repeat's start, where repeats stop, the lean of a line
    // across the fabric (x of its upper end less x of its lower end).
    double start, end, lean = 0;
    // Angle 0 needs its own case because the division by the tangent below would give an infinite
    // lean. Here p is a height across the fabric; in the other two cases it is a position along
    // the length.
    if (angle == 0.0f) {
      start = -r / 2;
      end = std::min(width, window);
    } else if (angle == 90.0f) {
      start = minX - r / 2;
      end = std::min(maxX, window);
    } else {
      // At 45 degrees on a width of 150 a line leans 150 to the right; at 135 degrees it leans 150
      // to the left. Starting |lean| before the outline lets lines that enter through its slanted
      // side be drawn too.
      lean = width / std::tan(angle * kDegToRad);
      start = minX - std::fabs(lean);
      // A line that leans left can start beyond the window and still end inside it: with a lean of
      // -150, lines are needed up to 150 past the window's right edge.
      end = std::min(maxX + std::fabs(lean), window - std::min(lean, 0.0));
    }
    // Repeats wholly before the window are passed over.
    const double reach = std::max(lean, 0.0) + r;
    long k = 0;
    // A repeat lies left of the window when its start plus reach is below 0. With start -1000, r
    // 30 and no lean, k becomes 32: that repeat runs from -40 to -10, and the next is the first to
    // be seen. Rounding down therefore never skips a visible repeat.
    if (angle != 0.0f && start + reach < 0) k = static_cast<long>(std::floor((-reach - start) / r));
    int drawn = 0;
    for (; start + double(k) * r < end && drawn < kMostLines; ++k) {
      for (const auto& [at, colour] : lines) {
        // Computed from k each time rather than summed up, so rounding errors do not build up over
        // many repeats.
        const double p = start + double(k) * r + at;
        FabricPreviewLine line;
        line.colour = colour;
        if (angle == 0.0f) {
          line.from = {float(minX), float(p)};
          line.to = {float(maxX), float(p)};
        } else {
          line.from = {float(p), 0.0f};
          line.to = {float(p + lean), float(width)};
        }
        out.push_back(line);
        ++drawn;
      }
    }
  };
  family(v.cells1, v.repeat1, v.angle1);
  family(v.cells2, v.repeat2, WidthFamilyAngle(v.angle2));
  return out;
}

std::vector<float> ParseFabricCells(const char* text) {
  CString all(text != nullptr ? text : "");
  all.Trim();
  std::vector<float> cells;
  const std::string s(all.GetString());
  size_t from = 0;
  // The <= admits the empty piece after a trailing comma, which reads as 0 and is dropped. That is
  // why the text of FormatFabricCells, "2.00,3.00,", reads back as two cells.
  while (from <= s.size()) {
    size_t comma = s.find(',', from);
    if (comma == std::string::npos) comma = s.size();
    float value = static_cast<float>(std::atof(s.substr(from, comma - from).c_str()));
    // Zero, negative and unreadable pieces vanish instead of holding a place: "2,,x,3" gives two
    // cells.
    if (value > 0) {
      g_unitSetting.Convert(1, &value);
      cells.push_back(value);
    }
    from = comma + 1;
  }
  return cells;
}

CString FormatFabricCells(const std::vector<float>& cells) {
  CString text;
  // The loop variable is a copy, so the conversion to the display unit leaves the caller's cells
  // in centimetres.
  for (float c : cells) {
    g_unitSetting.Convert(2, &c);
    char piece[48];
    std::snprintf(piece, sizeof piece, "%.2f,", double(c));
    text += piece;
  }
  return text;
}

// ---- preview

BEGIN_MESSAGE_MAP(CFabricPreview, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CFabricPreview::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Paint(dc, client);
}

void CFabricPreview::Paint(CDC& dc, const CRect& client) {
  dc.SetBkMode(TRANSPARENT);
  // Must be the same size as the window in FabricPreviewLines, or the lines worked out there would
  // not fill the mapped square.
  const float side = 3.0f * std::max(m_values.repeat1, m_values.repeat2);
  if (!(side > 0)) return;
  uint32_t colours[kColours] = {};
  int32_t words[kColours] = {};
  const std::string name = std::string(g_folders.Path(CDataFolders::kPar)) + "/" + kGridColourFile;
  // The colours stay 0 when the file cannot be read, and the grid is still drawn.
  if (ReadWriteParFile(1, name.c_str(), words, kColours, nullptr, 0, 0, nullptr, 0) == 0)
    for (int i = 0; i < kColours; ++i) colours[i] = static_cast<uint32_t>(words[i]);
  m_painter.AttachDC(&dc);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world{0, 0, side, side};
  m_painter.SetMapping(0, &device, &world);
  m_painter.EnableClipBox(0);
  if (CMarkerWorkspace* ws = GetMarkerWorkspace()) m_painter.SetPalette(ws->GetPalette(), CMarkerWorkspace::kPaletteSize);
  CRgn clip;
  // Lines along the length run far past the window, so drawing is held to the client area.
  if (clip.CreateRectRgnIndirect(&client)) dc.SelectClipRgn(&clip);
  for (const FabricPreviewLine& line : FabricPreviewLines(m_values)) {
    const FPoint p[2] = {line.from, line.to};
    DrawPolyline(&m_painter, p, 1, colours[line.colour]);
  }
  dc.SelectClipRgn(nullptr);
  // The painter is a member and outlives the paint DC, so it must not keep a pointer to it.
  m_painter.AttachDC(nullptr);
}

// ---- dialog

BEGIN_MESSAGE_MAP(CFabricGridDlg, CDialog)
  ON_BN_CLICKED(CFabricGridDlg::kRectangle, CFabricGridDlg::OnRectangle)
  ON_BN_CLICKED(CFabricGridDlg::kParallelogram, CFabricGridDlg::OnParallelogram)
  ON_EN_KILLFOCUS(CFabricGridDlg::kSkewAngle, CFabricGridDlg::OnSkewAngleLeft)
  ON_EN_KILLFOCUS(CFabricGridDlg::kOffset, CFabricGridDlg::OnOffsetLeft)
  ON_EN_KILLFOCUS(CFabricGridDlg::kOrigin1, CFabricGridDlg::OnFieldLeft)
  ON_EN_KILLFOCUS(CFabricGridDlg::kOrigin2, CFabricGridDlg::OnFieldLeft)
  ON_EN_KILLFOCUS(CFabricGridDlg::kAngle1, CFabricGridDlg::OnFieldLeft)
  ON_EN_KILLFOCUS(CFabricGridDlg::kAngle2, CFabricGridDlg::OnFieldLeft)
  ON_EN_KILLFOCUS(CFabricGridDlg::kCells1, CFabricGridDlg::OnFieldLeft)
  ON_EN_KILLFOCUS(CFabricGridDlg::kCells2, CFabricGridDlg::OnFieldLeft)
END_MESSAGE_MAP()

BOOL CFabricGridDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(MarkerText(kCaption).GetString());
  for (const TextOf& t : kTexts)
    if (CWnd* control = GetDlgItem(t.id)) control->SetWindowText(MarkerText(t.number).GetString());
  m_preview.SubclassDlgItem(kPreview, this);
  // The repeats are derived from the cells here, so whatever the caller put in them is
  // overwritten.
  m_values.repeat1 = Sum(m_values.cells1);
  m_values.repeat2 = Sum(m_values.cells2);
  ShowValues();
  // Comes after ShowValues, which still changes the skew angle and the offset.
  m_preview.SetValues(m_values);
  // A view's capture would keep the mouse from the dialog.
  if (::GetCapture() != nullptr) ::ReleaseCapture();
  CenterWindow();
  if (CreateDialogFont(m_font, kFontHeight)) {
    SetFont(&m_font, TRUE);
    // Setting the dialog's font does not reach controls that already exist, so each child gets it
    // too.
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
      child->SetFont(&m_font);
  }
  return TRUE;
}

void CFabricGridDlg::ShowLength(int id, float centimetres) {
  g_unitSetting.Convert(2, &centimetres);
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", double(centimetres));
  SetDlgItemText(id, text);
}

void CFabricGridDlg::ShowAngle(int id, float degrees) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", double(degrees));
  SetDlgItemText(id, text);
}

CString CFabricGridDlg::FieldText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

float CFabricGridDlg::ReadLength(int id) const {
  float value = static_cast<float>(std::atof(FieldText(id).GetString()));
  g_unitSetting.Convert(1, &value);
  return value;
}

float CFabricGridDlg::ReadAngle(int id) const { return static_cast<float>(std::atof(FieldText(id).GetString())); }

// Also brings m_values into line: the offset is worked out from the angle, and a rectangle is put
// back to 90 degrees and offset 0.
void CFabricGridDlg::ShowValues() {
  FabricGridValues& v = m_values;
  const bool parallelogram = v.shape == 1;
  CheckRadioButton(kRectangle, kParallelogram, parallelogram ? kParallelogram : kRectangle);
  GetDlgItem(kSkewAngle)->EnableWindow(parallelogram);
  GetDlgItem(kOffset)->EnableWindow(parallelogram);
  if (parallelogram) {
    // A width of 150 at 60 degrees gives an offset of about 86.60.
    v.offset = static_cast<float>(v.width / std::tan(v.skewAngle * kDegToRad));
    ShowAngle(kSkewAngle, v.skewAngle);
    ShowLength(kOffset, v.offset);
  } else {
    SetDlgItemText(kSkewAngle, "");
    SetDlgItemText(kOffset, "");
    v.skewAngle = 90.0f;
    v.offset = 0;
  }
  // The clamp keeps a kind outside 0 to 3 from checking a button beyond the group.
  CheckRadioButton(kKindFirst, kKindFirst + 3, kKindFirst + std::clamp(v.kind, 0, 3));
  if (!v.cells1.empty() || !v.cells2.empty()) {
    ShowLength(kOrigin1, v.origin1);
    ShowLength(kOrigin2, v.origin2);
    ShowAngle(kAngle1, v.angle1);
    ShowAngle(kAngle2, v.angle2);
    SetDlgItemText(kCells1, FormatFabricCells(v.cells1).GetString());
    SetDlgItemText(kCells2, FormatFabricCells(v.cells2).GetString());
    ShowLength(kRepeat1, v.repeat1);
    ShowLength(kRepeat2, v.repeat2);
  } else {
    for (int id : {kOrigin1, kOrigin2, kAngle1, kAngle2, kCells1, kCells2, kRepeat1, kRepeat2})
      SetDlgItemText(id, "");
  }
}

// Starts from a plain rectangle of kind 0, so disabled or empty shape fields leave the defaults.
// Other empty length fields read as 0. Width and length are not touched, and the two repeat fields
// are rewritten from the cells.
void CFabricGridDlg::ReadValues() {
  FabricGridValues& v = m_values;
  v.shape = 0;
  v.kind = 0;
  v.skewAngle = 90.0f;
  v.offset = 0;
  if (IsDlgButtonChecked(kParallelogram) == BST_CHECKED) {
    v.shape = 1;
    if (!FieldText(kSkewAngle).IsEmpty()) v.skewAngle = ReadAngle(kSkewAngle);
    if (!FieldText(kOffset).IsEmpty()) v.offset = ReadLength(kOffset);
  }
  for (int k = 0; k < 4; ++k)
    if (IsDlgButtonChecked(kKindFirst + k) == BST_CHECKED) {
      v.kind = k;
      break;
    }
  v.origin1 = ReadLength(kOrigin1);
  v.origin2 = ReadLength(kOrigin2);
  v.angle1 = ReadAngle(kAngle1);
  // An empty or 0 width-family angle is the new grid's 90, so that a grid typed into
  // empty fields, or both angles 0, does not lay both families along the length.
  v.angle2 = FieldText(kAngle2).IsEmpty() ? 90.0f : WidthFamilyAngle(ReadAngle(kAngle2));
  v.cells1 = ParseFabricCells(FieldText(kCells1).GetString());
  v.cells2 = ParseFabricCells(FieldText(kCells2).GetString());
  v.repeat1 = Sum(v.cells1);
  v.repeat2 = Sum(v.cells2);
  ShowLength(kRepeat1, v.repeat1);
  ShowLength(kRepeat2, v.repeat2);
}

void CFabricGridDlg::Refresh() {
  ReadValues();
  m_preview.SetValues(m_values);
  // Without a window the values are still handed over, but there is nothing to redraw.
  if (m_preview.m_hWnd != nullptr) m_preview.Invalidate(TRUE);
}

void CFabricGridDlg::OnShapeButton(int id) {
  const bool parallelogram = id == kParallelogram;
  // The button has to be checked before Refresh, because ReadValues takes the shape from the
  // buttons.
  CheckRadioButton(kRectangle, kParallelogram, id);
  GetDlgItem(kSkewAngle)->EnableWindow(parallelogram);
  GetDlgItem(kOffset)->EnableWindow(parallelogram);
  Refresh();
}

void CFabricGridDlg::OnSkewAngleLeft() {
  if (FieldText(kSkewAngle).IsEmpty()) return;
  const float angle = ReadAngle(kSkewAngle);
  // An inner angle of 0 or 180 has no parallelogram: the old angle stays.
  if (!(angle > 0.0f && angle < 180.0f)) {
    ShowAngle(kSkewAngle, m_values.skewAngle);
    return;
  }
  // Setting the text does not raise a focus event, so the two handlers do not set each other off.
  // At 135 degrees a width of 150 shows an offset of -150.
  ShowLength(kOffset, static_cast<float>(m_values.width / std::tan(angle * kDegToRad)));
  Refresh();
}

void CFabricGridDlg::OnOffsetLeft() {
  if (FieldText(kOffset).IsEmpty()) return;
  const float offset = ReadLength(kOffset);
  // With 1 as the second argument this is the plain arctangent, between -90 and 90. Width 150 and
  // offset -150 give -45, which the next line turns into the inner angle 135. Offset 0 divides to
  // infinity and gives 90.
  double angle = std::atan2(double(m_values.width) / offset, 1.0) * kRadToDeg;
  if (angle < 0 && angle > -180) angle += 180;
  // Width and offset both 0 give NaN, which passes the comparison above unchanged; the angle field
  // then stays as it was.
  if (!std::isfinite(angle)) return;
  ShowAngle(kSkewAngle, static_cast<float>(angle));
  Refresh();
}

void CFabricGridDlg::OnFieldLeft() { Refresh(); }

void CFabricGridDlg::OnOK() {
  // Pressing Enter can get here without the edited field losing focus, so the controls are read
  // once more.
  ReadValues();
  // Compares the angles as ReadValues left them: 90 for the length family with an empty width
  // angle counts as equal and keeps the dialog open.
  if (m_values.angle1 == m_values.angle2 && m_values.angle1 != 0.0f) {
    AfxMessageBox(MarkerText(kTextSameAngles).GetString(), MB_OK);
    return;
  }
  EndDialog(IDOK);
}
