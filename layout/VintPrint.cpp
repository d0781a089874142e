// Printing the plot layout: the print scale asked, then the placed pieces fitted to
// one page or tiled over pages at the scale, with the element kinds the output
// setting chooses.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/SysAttr.h"
#include "layout/CutPlotOptionDlg.h"
#include "layout/PrintSelectDlg.h"
#include "layout/VintView.h"
#include "pattern/GeomBasic.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/gdi/PaperDevice.h"
#include "platform/ui/Print.h"
#include "platform/ui/PrintPreview.h"
#include "studio/DrawingOption.h"
#include "studio/StyleFile.h"

namespace {

constexpr int32_t kTextNothingToPrint = 33301;
constexpr int32_t kTextTooManyPages = 33302;
constexpr double kMaxPrintPages = 32767;
constexpr COLORREF kPrintBackground = 0xFFFFFF;
constexpr int kFitPixels = 5;          // pixels round the fitted layout
constexpr float kFrameInset = 0.01f;   // cm inside the page's window

// An option word, the filter bit it turns on and the display word it sets.
struct PrintKind {
  int word;
  uint32_t bit;
  int16_t attr;
  int needs;  // the word that has to be on as well (-1: none)
};
constexpr PrintKind kPrintKinds[] = {
    {0, 4096, 577, -1},       {1, 2048, 576, -1},       {2, 0x100000, 585, -1},   {3, 0x8000, 580, -1},
    {4, 0x4000, 579, 0},      {5, 0x4000, 579, 1},      {6, 64, 571, -1},         {7, 32, 570, -1},
    {8, 256, 573, -1},        {9, 128, 572, -1},        {10, 512, 574, -1},       {12, 1024, 575, -1},
    {20, 0x10000, 581, -1},   {21, 0x20000, 582, -1},   {22, 0x40000, 583, -1},   {23, 0x80000, 584, -1},
    {24, 1, 565, -1},         {25, 2, 566, -1},         {26, 4, 567, -1},         {27, 8, 568, -1},
    {28, 8192, 578, -1},      {29, 16, 569, -1},        {30, 0x1000000, 702, -1}, {31, 0x2000000, 596, -1},
    {32, 0x4000000, 597, -1},
};
// The display words cleared for the printout and given back after.
constexpr int16_t kPrintWords[] = {565, 566, 567, 568, 569, 570, 571, 572, 573, 574, 575, 576, 577, 578,
                                   579, 580, 581, 582, 583, 584, 585, 586, 587, 589, 702, 596, 597};

// The filter, the display words, word 752 and the background as the printout needs
// them; all put back however the page ends.
class CPrintKindsScope {
 public:
  explicit CPrintKindsScope(const CutPlotOptions& options)
      : m_mask(g_elementFilter.GetMask()), m_back(g_elementFilter.GetBackColor()), m_smoothing(g_sysAttr.m_words[752]) {
    g_elementFilter.SetMask(0);
    for (size_t i = 0; i < std::size(kPrintWords); ++i) {
      m_words[i] = g_sysAttr.m_words[kPrintWords[i]];
      g_sysAttr.m_words[kPrintWords[i]] = 0;
    }
    for (const PrintKind& k : kPrintKinds) {
      if (options[static_cast<size_t>(k.word)] == 0) continue;
      if (k.needs >= 0 && options[static_cast<size_t>(k.needs)] == 0) continue;
      g_elementFilter.SetBits(k.bit, 1);
      g_sysAttr.m_words[k.attr] = 1;
    }
    g_elementFilter.SetBackColor(kPrintBackground);
    g_sysAttr.m_words[752] = 0;
  }
  ~CPrintKindsScope() {
    g_sysAttr.m_words[752] = m_smoothing;
    g_elementFilter.SetBackColor(m_back);
    for (size_t i = 0; i < std::size(kPrintWords); ++i) g_sysAttr.m_words[kPrintWords[i]] = m_words[i];
    g_elementFilter.SetMask(m_mask);
  }
  CPrintKindsScope(const CPrintKindsScope&) = delete;
  CPrintKindsScope& operator=(const CPrintKindsScope&) = delete;

 private:
  uint32_t m_mask;
  uint32_t m_back;
  int16_t m_smoothing;
  int16_t m_words[std::size(kPrintWords)] = {};
};

}  // namespace

bool CVintView::PreparePrinting() {
  m_pagesAcross = m_pagesDown = 0;
  m_layoutBox.SetEmpty();
  for (const auto& piece : m_placed) {
    if (!piece) continue;
    CBoundBox box;
    piece->GetBoundingBox(box);
    if (!box.IsEmpty()) m_layoutBox.Union(box);
  }
  // Nothing to print: an empty box would make pages without end.
  if (m_layoutBox.IsEmpty()) {
    AfxMessageBox(AfxLoadText(kTextNothingToPrint).GetString(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CPrintSelectDlg dialog(this);
  if (dialog.DoModal() != IDOK) return false;
  m_printMode = dialog.m_mode;
  m_printScale = dialog.m_scale;
  return true;
}

int CVintView::BeginPrinting(CDC& dc) {
  if (m_printMode != 1) return 1;
  if (m_pagesAcross == 0 && m_pagesDown == 0) {
    const double width = dc.GetDeviceCaps(HORZSIZE), height = dc.GetDeviceCaps(VERTSIZE);
    const double right = std::max(m_layoutBox.xmin, m_layoutBox.xmax), top = std::max(m_layoutBox.ymin, m_layoutBox.ymax);
    const double across = std::trunc(right * 10 * m_printScale / width) + 1;
    const double down = std::trunc(top * 10 * m_printScale / height) + 1;
    // More pages than a print can number: none.
    if (!(across >= 1 && down >= 1 && across * down <= kMaxPrintPages)) return 0;
    m_pagesAcross = static_cast<int16_t>(across);
    m_pagesDown = static_cast<int16_t>(down);
  }
  return m_pagesAcross * m_pagesDown;
}

void CVintView::PrintPage(CDC& dc, int page, bool preview) {
  CStyleFile* style = GetStyle();
  if (style == nullptr) return;
  CutPlotOptions options{};
  // Without the file every kind is off, as the file's 40 words of 0 would say.
  if (!ReadCutPlotOptions(CutPlotOptionsPath().c_str(), &options)) options.fill(0);
  CPrintKindsScope kinds(options);
  CSmoothDrawingOff smoothOff;

  const DeviceRect keptDevice = m_painter.GetDeviceRect();
  const WorldRect keptWorld = m_painter.GetWorldWindow();
  CDC* keptDC = m_painter.GetDC();
  const int16_t keptSize = g_drawState.GetCurrentSize();
  m_painter.AttachDC(&dc);
  m_painter.SetPattern(style, nullptr);
  const int bkMode = dc.SetBkMode(TRANSPARENT);

  const int horzRes = dc.GetDeviceCaps(HORZRES), vertRes = dc.GetDeviceCaps(VERTRES);
  WorldRect window{};
  if (m_printMode == 1) {
    const int down = std::max<int>(m_pagesDown, 1);
    const int i = page - 1, column = i / down, row = i - column * down;
    const float w = static_cast<float>(dc.GetDeviceCaps(HORZSIZE)) / 10.0f / m_printScale;
    const float h = static_cast<float>(dc.GetDeviceCaps(VERTSIZE)) / 10.0f / m_printScale;
    window = {column * w, row * h, (column + 1) * w, (row + 1) * h};
    const DeviceRect device{0, 0, horzRes, vertRes};
    m_painter.SetMapping(0, &device, &window);
  } else {
    window = {m_layoutBox.xmin, m_layoutBox.ymin, m_layoutBox.xmax, m_layoutBox.ymax};
    const DeviceRect device{kFitPixels, kFitPixels, horzRes - kFitPixels, vertRes - kFitPixels};
    m_painter.SetMapping(0, &device, &window);
  }
  const WorldRect& shown = m_painter.GetWorldWindow();
  for (const auto& piece : m_placed) {
    if (!piece) continue;
    CBoundBox box;
    piece->GetBoundingBox(box);
    if (box.xmax < shown.x0 || box.xmin > shown.x1 || box.ymax < shown.y0 || box.ymin > shown.y1) continue;
    // Pieces of added patterns are looked up in the style's table by their size name;
    // the label measures the piece's own size.
    const int32_t size = piece->SizeIn(*style, 0);
    if (size != 0) {
      m_painter.SetCurrentSize(static_cast<int16_t>(size));
      g_drawState.SetCurrentSize(static_cast<int16_t>(size));
    }
    for (int s = 0; s < piece->GetShapeCount(); ++s)
      if (CShape* shape = piece->GetShape(s)) m_painter.DrawShape(shape, 1, style);
  }
  if (m_printMode == 1 && !preview) {
    const float x0 = window.x0 + kFrameInset, y0 = window.y0 + kFrameInset;
    const float x1 = window.x1 - kFrameInset, y1 = window.y1 - kFrameInset;
    const float frame[4][4] = {{x0, y0, x0, y1}, {x0, y1, x1, y1}, {x1, y1, x1, y0}, {x1, y0, x0, y0}};
    for (const auto& f : frame) m_painter.DrawPrimitiveByType(kGeomLine, f, nullptr);
  }
  dc.SetBkMode(bkMode);
  m_painter.AttachDC(keptDC);
  m_painter.RestoreMapping(keptDevice, keptWorld);
  g_drawState.SetCurrentSize(keptSize);
}

int CVintView::PrintLayout(bool direct) {
  if (GetStyle() == nullptr || !PreparePrinting()) return 1;
  return PrintPages(direct);
}

int CVintView::PreviewLayout() {
  if (GetStyle() == nullptr || !PreparePrinting()) return 1;
  // The printers' paper, to count the pages as a print would.
  CDC dc(std::make_shared<CPaperDevice>(kPrintPaperWidthMm, kPrintPaperHeightMm, kPrintDpi));
  const int pages = BeginPrinting(dc);
  if (pages <= 0) {
    AfxMessageBox(AfxLoadText(kTextTooManyPages).GetString(), MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  CPrintPreviewDlg preview(pages, [this](CDC& page, int number) { PrintPage(page, number, true); }, this);
  if (preview.DoModal() != IDOK) return 0;
  return PrintPages(false);
}

int CVintView::PrintPages(bool direct) {
  // The pages are counted again on the printer's own paper.
  m_pagesAcross = m_pagesDown = 0;
  CPrintDialog chooser(FALSE);
  chooser.m_pd.Flags |= PD_RETURNDC;
  if (direct ? chooser.GetDefaults() == FALSE : chooser.DoModal() != IDOK) return 1;
  HDC handle = chooser.GetPrinterDC();
  CDC* dc = CDC::FromHandle(handle);
  if (dc == nullptr) return 2;
  const int pages = BeginPrinting(*dc);
  if (pages <= 0) {
    DeleteDC(handle);
    AfxMessageBox(AfxLoadText(kTextTooManyPages).GetString(), MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  bool ok = dc->StartDoc("Vint") > 0;
  for (int page = 1; ok && page <= pages; ++page) {
    ok = dc->StartPage() > 0;
    if (!ok) break;
    PrintPage(*dc, page, false);
    ok = dc->EndPage() > 0;
  }
  if (ok) ok = dc->EndDoc() > 0;
  else dc->AbortDoc();
  DeleteDC(handle);
  return ok ? 0 : 2;
}
