// The plot layout's plotting: To Plotter and the plot preview (CVintView).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "devices/DevManager.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "devices/RawPrint.h"
#include "exchange/HpglImport.h"
#include "layout/BrowView.h"
#include "layout/LayoutPorts.h"
#include "layout/PlotFiles.h"
#include "layout/PlotOutput.h"
#include "layout/VintView.h"
#include "platform/sys/MessageBox.h"
#include "shell/PlotOutputDlg.h"
#include "shell/PlotOutputSettings.h"
#include "studio/StyleFile.h"

namespace {

constexpr int32_t kTextNoPlotter = 50900;
constexpr int32_t kTextWriteFailed = 50901;
constexpr int32_t kTextNothingToPlot = 23200;
constexpr int32_t kTextBadFileName = 23201;

// The buffer starts zeroed, so a query that writes nothing gives an empty string, not stray bytes.
CString Text(int32_t number) {
  char text[128] = {};
  g_textTable.Query(1, number, text);
  return CString(text);
}

void ShowWriteFailed() { AfxMessageBox(Text(kTextWriteFailed), MB_OK | MB_ICONEXCLAMATION); }

// The writer draws each piece's shapes with its own pattern (pieces of added
// patterns carry piece information of theirs), in the piece's own size, so that its
// label measures that size and not whichever size was drawn last.
class CLayoutPlotWriter : public CHpglWriter {
 public:
  // PatternOfGroup changes the size in the global g_drawState, so the size found here is kept for
  // the writer's lifetime and the destructor puts it back. The writer must therefore go out of
  // scope before other drawing relies on the current size.
  CLayoutPlotWriter() : m_keptSize(g_drawState.GetCurrentSize()) {}
  ~CLayoutPlotWriter() override { g_drawState.SetCurrentSize(m_keptSize); }

 protected:
  // A lookup with a side effect: besides naming the pattern, it makes the piece's size current,
  // and the group's shapes drawn afterwards depend on that. Groups that are not layout pieces, or
  // pieces without a pattern, take the base class's answer and leave the size alone.
  CPatternData* PatternOfGroup(const CShapeGroup& group) override {
    const auto* piece = dynamic_cast<const CLayoutPiece*>(&group);
    if (piece == nullptr || piece->m_style == nullptr) return CHpglWriter::PatternOfGroup(group);
    const int32_t size = piece->SizeIn(*piece->m_style, piece->m_style->GetPieceTable().GetCurrentPiece());
    g_drawState.SetCurrentSize(static_cast<int16_t>(size));
    return piece->m_style;
  }

 private:
  int16_t m_keptSize;
};

// The file name without folder and extension, so "work/coat.pac" gives "coat". It names the
// printer jobs; without a style it is empty and a job for page 1 is called just "_1".
std::string StyleBaseName(const CStyleFile* style) {
  if (style == nullptr) return "";
  const std::filesystem::path path(static_cast<const char*>(style->GetPath()));
  return path.stem().string();
}


// A further copy of a written plot file beside it: copied to a work name, then
// renamed to a free ".plt" name. False (nothing left behind) when either step fails.
bool CopyPlotFile(const std::string& from, const std::string& to, std::vector<std::string>* written) {
  // The caller's name is only a wish: UniquePlotPath settles the real target first, and the work
  // name is made from it by swapping the last four characters, so "coat_1.plt" is copied as
  // "coat_1.tmp". The target must therefore end in a dot and three letters.
  const std::string target = UniquePlotPath(to);
  const std::string temp = target.substr(0, target.size() - 4) + ".tmp";
  std::error_code ec;
  std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
  // The rename comes last, so the ".plt" name appears once its contents are complete. Both steps
  // report into the same ec, and the rename is skipped when the copy failed.
  if (!ec) std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  if (written != nullptr) written->push_back(target);
  return true;
}

// The pointers are borrowed: the vector of pieces has to outlive the plotting that uses them.
std::vector<CShapeGroup*> Groups(const std::vector<std::unique_ptr<CLayoutPiece>>& pieces) {
  std::vector<CShapeGroup*> groups;
  for (const auto& piece : pieces) groups.push_back(piece.get());
  return groups;
}

}  // namespace

// Gives the plot its own copies of the placed pieces, each with its box worked out anew after the
// copy. Empty slots are dropped, so an index into the set need not match an index into the placed
// pieces.
std::vector<std::unique_ptr<CLayoutPiece>> CVintView::BuildPieceSet() const {
  std::vector<std::unique_ptr<CLayoutPiece>> set;
  for (int i = 0; i < GetPlacedCount(); ++i) {
    const CLayoutPiece* placed = GetPlacedAt(i);
    if (placed == nullptr) continue;
    auto copy = std::make_unique<CLayoutPiece>();
    copy->CopyFrom(*placed);
    copy->RecalcBoundingBox();
    set.push_back(std::move(copy));
  }
  return set;
}

// Measured from the sheet's start at 0 and not from the leftmost piece: pieces spanning 10 to 40
// and 30 to 95 use 95. An empty sheet, or pieces lying wholly below 0, gives 0.
float CVintView::GetUsedLength() const {
  float used = 0;
  for (int i = 0; i < GetPlacedCount(); ++i) {
    CLayoutPiece* placed = GetPlacedAt(i);
    if (placed == nullptr) continue;
    CBoundBox box;
    placed->GetBoundingBox(box);
    if (!box.IsEmpty()) used = std::max(used, box.xmax);
  }
  return used;
}

// An empty result means failure, and the user has already been told why, so the caller just stops.
std::string CVintView::MakePlotFileName(const char* fileName) {
  g_devManager.SelectPlotterKind(0);
  const CPlotter* plotter = g_devManager.GetCurrentPlotter();
  if (plotter == nullptr) {
    AfxMessageBox(Text(kTextNoPlotter), MB_OK);
    return "";
  }
  // Null and "" both mean that no name was typed; the name is then composed without one.
  // OnToPlotter passes "" when the user was not asked.
  const bool typed = fileName != nullptr && *fileName != '\0';
  // A typed name names a file in the spool folder and nothing else.
  if (typed && !IsPlainPlotFileName(fileName)) {
    AfxMessageBox(Text(kTextBadFileName), MB_OK | MB_ICONEXCLAMATION);
    return "";
  }
  const CString folder = PlotterSpoolFolder(*plotter);
  if (folder.IsEmpty()) {
    ShowWriteFailed();
    return "";
  }
  CStyleFile* style = GetStyle();
  const CString stylePath = style != nullptr ? style->GetPath() : CString();
  const CString path = ComposePlotFileName(folder, typed ? fileName : nullptr, stylePath, PlotComputerName(),
                                           static_cast<int64_t>(std::time(nullptr)));
  // The composed name may already be taken in the spool folder, so a free one is returned.
  return UniquePlotPath(static_cast<const char*>(path));
}

bool CVintView::WritePlotFile(const std::vector<std::unique_ptr<CLayoutPiece>>& pieces,
                              const std::vector<PlotPage>& tiles, const CPlotter& plotter, const char* path) {
  // Each file gets a fresh writer, whose destructor puts the current size back when the plot ends,
  // whether it worked or not. PlotTiles reports success as exactly 1.
  CLayoutPlotWriter writer;
  return PlotTiles(writer, GetStyle(), Groups(pieces), tiles, plotter, path) == 1;
}

// Returns 0 when the plot went out and 1 otherwise. The pieces are copied and measured, cut into
// pages, then written to spool files or sent through a work file. Files finished before a failure
// stay on disk and stay listed in written.
int CVintView::PlotLayout(const PlotOutputSettings& s, const char* fileName, std::vector<std::string>* written) {
  const auto pieces = BuildPieceSet();
  CBoundBox used;
  for (const auto& piece : pieces) {
    CBoundBox box;
    piece->GetBoundingBox(box);
    used.Union(box);
  }
  // Nothing on the sheet would tile into no pages (or negative counts).
  if (pieces.empty() || used.IsEmpty() || used.xmax <= 0 || used.ymax <= 0) {
    AfxMessageBox(Text(kTextNothingToPlot), MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  g_devManager.SelectPlotterKind(0);
  const CPlotter* plotter = g_devManager.GetCurrentPlotter();
  if (plotter == nullptr) {
    AfxMessageBox(Text(kTextNoPlotter), MB_OK);
    return 1;
  }
  // A scale of zero or below counts as 1, which also keeps the divisions below valid.
  const float scale = s.scale > 0 ? s.scale : 1.0f;
  TileOptions options;
  // The page is expressed in layout units and the pieces are left as they are: paper 100 long at
  // scale 0.5 covers 200 units of layout, at scale 2 it covers 50.
  options.pageLength = plotter->m_paperLength / scale;
  options.pageWidth = plotter->m_paperWidth / scale;
  options.clothWidth = plotter->m_clothWidth;
  options.listedPages = s.pageScope != 0;
  options.dashLines = s.dashLines != 0;
  options.paperMode = s.paperMode != 0;
  if (options.listedPages) {
    // The product in 64 bits: two counts an int holds can make one it does not.
    const int64_t pages = int64_t{PageColumns(used.xmax, options.pageLength)} * PageRows(used.ymax, options.pageWidth);
    // Clamped before narrowing, so a huge page count becomes the largest int and does not wrap to
    // a small or negative one.
    const int count = static_cast<int>(std::clamp<int64_t>(pages, INT_MIN, INT_MAX));
    ParsePageList(s.pageList, count, &options.pages);
  }
  const std::vector<PlotPage> tiles = TileLayout(used.xmax, used.ymax, options);
  // Checked before a file name is made or a job sent, so an empty choice of pages leaves nothing
  // behind.
  if (tiles.empty()) {
    AfxMessageBox(Text(kTextNothingToPlot), MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  // Zero or negative copies still plot once. The first output is the plotted one, so the loops
  // below count from 1: three copies add numbers 1 and 2.
  const int copies = std::max(1, s.copies);
  const std::string base = StyleBaseName(GetStyle());
  if (s.toFile != 0) {
    const std::string path = MakePlotFileName(fileName);
    if (path.empty()) return 1;
    // One file per page, or one for all.
    std::vector<std::pair<std::string, std::vector<PlotPage>>> files;
    // With one file per page the composed path serves only as the stem for numbers from 1 up, and
    // each numbered name is checked for being free on its own.
    if (s.filePerPage != 0) {
      for (size_t k = 0; k < tiles.size(); ++k)
        files.push_back({UniquePlotPath(NumberedPlotPath(path, static_cast<int>(k + 1))), {tiles[k]}});
    } else {
      files.push_back({path, tiles});
    }
    for (const auto& [file, pages] : files) {
      if (!WritePlotFile(pieces, pages, *plotter, file.c_str())) {
        ShowWriteFailed();
        return 1;
      }
      // Listed only once written, followed by its copies, so with several pages the order is page
      // 1, its copies, page 2, its copies. Copies duplicate the finished file and are not plotted
      // again.
      if (written != nullptr) written->push_back(file);
      for (int v = 1; v < copies; ++v) {
        if (!CopyPlotFile(file, NumberedPlotPath(file, v), written)) {
          ShowWriteFailed();
          return 1;
        }
      }
    }
    return 0;
  }
  // Straight to the plotter's printer queue as raw jobs, through one work file.
  const std::string work = PlotWorkFile("VekPlotter");
  // The name field may be filled to its last byte without a terminator, so the length is bounded
  // by the field's size.
  const std::string printer(s.plotterName, strnlen(s.plotterName, sizeof s.plotterName));
  // Writes the given pages to the shared work file and queues it once per copy, stopping at the
  // first refusal. With base "coat", page 2 and two copies the jobs are "coat_2" and "coat_2_1".
  auto send = [&](const std::vector<PlotPage>& pages, const std::string& name) {
    if (!WritePlotFile(pieces, pages, *plotter, work.c_str())) {
      ShowWriteFailed();
      return false;
    }
    bool sent = SendFileToPrinter(printer.c_str(), work.c_str(), name.c_str());
    for (int v = 1; sent && v < copies; ++v)
      sent = SendFileToPrinter(printer.c_str(), work.c_str(), (name + "_" + std::to_string(v)).c_str());
    // The work file goes only after the last copy, since each copy reads it again. A failed
    // removal does not turn a sent job into a failure.
    std::error_code ec;
    std::filesystem::remove(work, ec);
    return sent;
  };
  if (s.filePerPage != 0) {
    for (size_t k = 0; k < tiles.size(); ++k)
      if (!send({tiles[k]}, base + "_" + std::to_string(k + 1))) return 1;
    return 0;
  }
  return send(tiles, base) ? 0 : 1;
}

// Switches between the placed pieces and the plot as the plotter would get it: a real plot file is
// written, read back as shapes and shown. Returns 0 when the mode changed and 1 when it stayed, in
// which case the placed pieces remain on view.
int CVintView::TogglePlotPreview() {
  if (m_previewMode != 0) {
    m_previewShapes.reset();
    // The strip was disabled while the preview was up and has to be given back on leaving.
    if (m_browView != nullptr && m_browView->GetSafeHwnd() != nullptr) m_browView->EnableWindow(TRUE);
    m_previewMode = 0;
    if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
    return 0;
  }
  const auto pieces = BuildPieceSet();
  g_devManager.SelectPlotterKind(0);
  const CPlotter* plotter = g_devManager.GetCurrentPlotter();
  if (plotter == nullptr) {
    AfxMessageBox(Text(kTextNoPlotter), MB_OK);
    return 1;
  }
  // Set after the last early return, so it is always matched by EndWaitCursor below.
  BeginWaitCursor();
  CBoundBox used;
  for (const auto& piece : pieces) {
    CBoundBox box;
    piece->GetBoundingBox(box);
    used.Union(box);
  }
  TileOptions options;
  options.pageLength = plotter->m_paperLength;
  options.pageWidth = plotter->m_paperWidth;
  options.clothWidth = plotter->m_clothWidth;
  const std::vector<PlotPage> tiles = used.IsEmpty() ? std::vector<PlotPage>{} : TileLayout(used.xmax, used.ymax, options);
  const std::string work = PlotWorkFile("VekPreview");
  // An empty sheet previews as an empty sheet.
  const bool written = pieces.empty() || tiles.empty() || WritePlotFile(pieces, tiles, *plotter, work.c_str());
  if (written) {
    auto shapes = std::make_unique<CShapeGroupList>();
    std::error_code ec;
    // With nothing to plot no file was written, and the shapes stay an empty list.
    if (std::filesystem::exists(work, ec)) {
      // The importer is told the plotter's pen, taken from the digits after the first P of its
      // select command: "sp3;" gives 3. No P, no digits or a number below 2 gives 1.
      CString command = plotter->m_cmdSelectPen;
      command.MakeUpper();
      const int at = command.Find('P');
      int pen = at < 0 ? 1 : std::atoi(static_cast<const char*>(command.Mid(at + 1)));
      if (pen < 2) pen = 1;
      CPltImporter reader;
      reader.ReadFile(work.c_str(), *shapes, static_cast<int16_t>(pen));
      std::filesystem::remove(work, ec);
      // For origin 1 the shapes read back are shifted by half a page on each axis, 60 and 45 for a
      // page of 120 by 90; other origins are shown as read.
      if (plotter->m_origin == 1)
        shapes->MoveAll({-options.pageLength / 2, -options.pageWidth / 2}, {0, 0});
    }
    // The preview state changes only after a successful write: shapes first, then the strip
    // disabled, then the mode that OnDraw tests.
    m_previewShapes = std::move(shapes);
    if (m_browView != nullptr && m_browView->GetSafeHwnd() != nullptr) m_browView->EnableWindow(FALSE);
    m_previewMode = 1;
    if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
  }
  EndWaitCursor();
  return written ? 0 : 1;
}

void CVintView::OnPlotPreview() { TogglePlotPreview(); }

void CVintView::OnUpdatePlotPreview(CCmdUI* ui) { ui->SetCheck(m_previewMode != 0 ? 1 : 0); }

// The device file is loaded before the dialog opens. The plotter is checked before a file name is
// asked for, so nobody types a name that cannot be used.
void CVintView::OnToPlotter() {
  if (GetStyle() == nullptr) return;
  g_devManager.SelectPlotterKind(0);
  if (!g_devManager.LoadDeviceFile()) return;
  PlotOutputSettings settings;
  if (!RunPlotOutputDialog(this, GetUsedLength(), &settings)) return;
  if (g_devManager.GetCurrentPlotter() == nullptr) {
    AfxMessageBox(Text(kTextNoPlotter), MB_OK);
    return;
  }
  CString name;
  // Unless the settings ask for a name, it stays empty and PlotLayout composes one.
  if (settings.toFile != 0 && settings.askName == 1) AskPlotFileName(this, &name);
  PlotLayout(settings, name);
}
