#include "programs/pexa/PlotCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "base/SysAttr.h"
#include "devices/DevManager.h"
#include "devices/HpglWriter.h"
#include "devices/MarkerInfo.h"
#include "devices/PlacedPiecePlot.h"
#include "devices/Plotter.h"
#include "devices/RawPrint.h"
#include "devices/WholeMarker.h"
#include "draw/DevicePainter.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/DialogSetup.h"
#include "markerdialogs/OutputSettingsDlg.h"
#include "markerdialogs/PlotDialogs.h"
#include "markerdialogs/PrintOutputDlg.h"
#include "markerfiles/MarkerPlotShapes.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "pattern/PatternData.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Print.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "shell/PlotOutputDlg.h"
#include "shell/PlotterSettingDlg.h"

namespace pexa {

namespace fs = std::filesystem;

namespace {

constexpr float kSheetTolerance = 0.1f;
// The plot's extent across the fabric reaches this far beyond its largest y.
constexpr float kAcrossMargin = 0.5f;
constexpr int kPrintInset = 10;       // device units kept free on every side of a page
constexpr int kPrintLineChars = 70;   // the information text's size: 70 characters a line
constexpr const char* kDocumentName = "Pexa";
constexpr int kMostPrintSheets = 100;  // sheets of one print, at most
constexpr int kMostSameNames = 999;    // plots of one name waiting in a spool folder

// The output words of "$$PexaOutFlag" that the writer takes.
constexpr int kOutCutting = 21;
constexpr int kOutCutFirst = 22;  // 22 to 26: seam line, seam notches, net line, net notches, chosen shapes
constexpr int kOutCutOrder = 28;

// The plot writer of a marker: each placed piece's group draws from its style's
// scratch document, and the piece information reads the size of the piece's entry.
class CMarkerPlotWriter : public CHpglWriter {
 public:
  explicit CMarkerPlotWriter(const CStyleDocuments& documents) : m_documents(documents) {}

 protected:
  CPatternData* PatternOfGroup(const CShapeGroup& group) override {
    CPatternData* document = m_documents.FindDocument(group.m_id);
    if (document == nullptr) return CHpglWriter::PatternOfGroup(group);
    const int32_t entry = CStyleDocuments::FindEntry(*document, group.m_name);
    g_drawState.SetCurrentSize(
        static_cast<int16_t>(entry != 0 ? entry : document->GetPieceTable().GetCurrentPiece()));
    return document;
  }

 private:
  const CStyleDocuments& m_documents;
};

// The writer's cutting words from the marker's output switches (a word is on when it
// is 1): the cutting of seam line and notches, net line and notches and the chosen
// shapes under the cutting switch, and the order (piece by piece, else page by page).
// The drawing switches reach the plot through the shapes the plot builds.
void TakeMarkerOutputFlags(const int16_t words[COutputSettingsDlg::kOutWords], int16_t options[PlotOption::kCount]) {
  const bool cutting = words[kOutCutting] == 1;
  const int cutWords[] = {PlotOption::kCutOutline1, PlotOption::kCutNotches1, PlotOption::kCutOutline2,
                          PlotOption::kCutNotches2, PlotOption::kCutMarkedShapes};
  for (int i = 0; i < 5; ++i) options[cutWords[i]] = cutting && words[kOutCutFirst + i] == 1 ? 1 : 0;
  options[PlotOption::kCuttingMode] = !cutting ? 0 : words[kOutCutOrder] == 1 ? 2 : 1;
}

// A folder of this run's own in the system's temporary folder, for work files no one
// else may read or replace; removed with everything in it when the object goes.
class CPrivateWorkFolder {
 public:
  CPrivateWorkFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "pexa-plot-XXXXXX").string();
    if (ec) pattern = "/tmp/pexa-plot-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~CPrivateWorkFolder() {
    std::error_code ec;
    if (!m_path.empty()) fs::remove_all(m_path, ec);
  }
  CPrivateWorkFolder(const CPrivateWorkFolder&) = delete;
  CPrivateWorkFolder& operator=(const CPrivateWorkFolder&) = delete;
  bool Ok() const { return !m_path.empty(); }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

bool CopyWhole(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << in.rdbuf();
  out.flush();
  return static_cast<bool>(out) && static_cast<bool>(in || in.eof());
}

std::string WithExtension(const std::string& path, const char* extension) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  return stem + extension;
}

void ShowPlotFailed() {
  MessageBox(MarkerText(kTextPlotFailed).GetString(), kDocumentName, MB_OK | MB_ICONWARNING);
}

// Step 8 of every plot: the output switches read again and the views drawn anew.
void FinishPlot(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->LoadOutputFlags();
  if (CPexaView* view = frame.GetMainView()) view->InvalidateRect(nullptr, TRUE);
  if (CMarkerViewPort* aux = frame.GetAuxView()) aux->RedrawPort();
}

// The plot's shapes of the current layer, at the dialog's scale; false when there is
// nothing to plot.
bool BuildPlotGroups(CMarkerLayer& layer, float scale, CShapeGroupList& groups, float extent[4]) {
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  PlotContentOptions options;
  static_assert(sizeof options / sizeof(int16_t) <= CMarkerWorkspace::kOutputFlags);
  std::memcpy(&options, ws->GetOutputFlags(), sizeof options);
  const char* path = GetCurrentMarkerPath();
  const auto rowLimit = static_cast<int16_t>(std::clamp(std::trunc(layer.GetWidth()), 0.0f, 32767.0f));
  extent[0] = extent[1] = extent[2] = extent[3] = 0;
  markerfiles::BuildMarkerPlotShapes(*GetMarkerFile(), path != nullptr ? path : "", ws->GetInfoBlockPosition(),
                                     options, &layer, rowLimit, groups, extent);
  if (groups.GetSize() == 0) return false;
  if (scale > 0 && scale != 1.0f) {
    const FPoint origin{0, 0};
    groups.ScaleAll(scale, &origin);
    for (int i = 0; i < 4; ++i) extent[i] *= scale;
  }
  // The fabric frames and the information table reach beyond the pieces: the sheets
  // hold all of them.
  const CBoundBox box = groups.GetBoundingBox();
  if (!box.IsEmpty()) {
    extent[2] = std::max(extent[2], box.xmax);
    extent[3] = std::max(extent[3], box.ymax);
  }
  return true;
}

}  // namespace

// ---- the rules

int PlotSheetCount(float extent, float sheet) {
  if (!(sheet > 0) || !std::isfinite(extent)) return 0;
  const double count = std::trunc((static_cast<double>(sheet) - kSheetTolerance + extent) / sheet);
  if (!(count >= 0 && count <= INT_MAX)) return 0;
  return static_cast<int>(count);
}

std::vector<PlotPage> PlotSheets(int along, int across, float sheetLength, float sheetWidth,
                                 const std::vector<int>& pages, bool dashLines) {
  std::vector<PlotPage> sheets;
  if (along < 1 || across < 1) return sheets;
  const auto make = [&](int number) {
    const int column = (number - 1) % along, row = (number - 1) / along;
    PlotPage page;
    page.xmin = static_cast<float>(column) * sheetLength;
    page.xmax = page.xmin + sheetLength;
    page.ymin = static_cast<float>(row) * sheetWidth;
    page.ymax = page.ymin + sheetWidth;
    if (dashLines) {
      int edges = 0;
      if (column > 0) edges |= PlotPage::kEdgeLeft;
      if (column < along - 1) edges |= PlotPage::kEdgeRight;
      if (row > 0) edges |= PlotPage::kEdgeBottom;
      if (row < across - 1) edges |= PlotPage::kEdgeTop;
      page.flags = static_cast<uint16_t>(edges << 8);
    }
    return page;
  };
  const long long total = static_cast<long long>(along) * across;
  if (pages.empty()) {
    for (long long n = 1; n <= total; ++n) sheets.push_back(make(static_cast<int>(n)));
  } else {
    for (int n : pages) {
      if (n >= 1 && n <= total) sheets.push_back(make(n));
    }
  }
  return sheets;
}

bool ParsePlotPageList(const std::string& text, int sheets, std::vector<int>* pages) {
  pages->clear();
  const auto trim = [](std::string s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
  };
  // A number of digits only, from 1 and within the int range.
  const auto number = [](const std::string& s, long long* out) {
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v < 1 || v > INT_MAX) return false;
    *out = v;
    return true;
  };
  std::vector<int> listed;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string item = trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (item.empty()) return false;
    long long first = 0, last = 0;
    const size_t dash = item.find('-');
    if (dash == std::string::npos) {
      if (!number(item, &first)) return false;
      last = first;
    } else if (!number(trim(item.substr(0, dash)), &first) || !number(trim(item.substr(dash + 1)), &last) ||
               last < first) {
      return false;
    }
    // Only the sheets that exist are kept, so a long range costs no more than they.
    for (long long n = first; n <= std::min<long long>(last, sheets); ++n) listed.push_back(static_cast<int>(n));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  *pages = listed;
  return !listed.empty();
}

std::string NumberedPath(const std::string& path, int n, const char* extension) {
  const std::string bare = WithExtension(path, "");
  return bare + "_" + std::to_string(n) + extension;
}

bool SpoolPlotJobs(const std::vector<std::string>& jobs, const std::vector<std::string>& targets, int copies) {
  if (jobs.size() != targets.size()) return false;
  struct Pending {
    std::string temporary, final;
  };
  std::vector<Pending> pending;
  const auto dropPending = [&pending]() {
    std::error_code ec;
    for (const Pending& p : pending) fs::remove(p.temporary, ec);
  };
  for (size_t i = 0; i < jobs.size(); ++i) {
    for (int k = 1; k <= std::max(1, copies); ++k) {
      const std::string final = k == 1 ? targets[i] : NumberedPath(targets[i], k, ".plt");
      Pending p{WithExtension(final, ".tmp"), final};
      pending.push_back(p);
      if (!CopyWhole(jobs[i], p.temporary)) {
        dropPending();
        return false;
      }
    }
  }
  for (size_t i = 0; i < pending.size(); ++i) {
    if (std::rename(pending[i].temporary.c_str(), pending[i].final.c_str()) != 0) {
      std::error_code ec;
      for (size_t j = i; j < pending.size(); ++j) fs::remove(pending[j].temporary, ec);
      return false;
    }
  }
  return true;
}

// ---- the commands

void PlotterSettingsBody(CMainFrame& frame) {
  CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  CPlotterSettingDlg dlg(&frame);
  if (RunMarkerPlotterSetting(dlg, *layer) != IDOK) return;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (!ws->IsPreviewMode()) return;
  if (CPexaView* view = frame.GetMainView()) view->InvalidateRect(nullptr, TRUE);
  // A side view redraws its background with its port.
  if (frame.AuxShowsMarker())
    if (CMarkerViewPort* aux = frame.GetAuxView()) aux->RedrawPort();
}

void PlotBody(CMainFrame& frame) {
  CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CPlotOutputDlg dlg(&frame);
  dlg.m_usedLength = layer->Beds().GetUsedLength();
  if (RunMarkerPlotOutput(dlg, *ws) != IDOK) return;
  const PlotOutputSettings& settings = dlg.m_settings;

  CString typedName;
  bool named = false;
  if (settings.toFile != 0 && settings.askName != 0) {
    CMarkerPlotNameDlg names(&frame);
    if (names.DoModal() == IDOK && !names.GetText().IsEmpty()) {
      typedName = names.GetText();
      named = true;
    }
  }

  int16_t writerOptions[PlotOption::kCount] = {};
  LoadPlotOptions(writerOptions);  // the writer's defaults
  int16_t outWords[COutputSettingsDlg::kOutWords] = {};
  if (ReadMarkerParWords(COutputSettingsDlg::kOutFlagFile, outWords, COutputSettingsDlg::kOutWords))
    TakeMarkerOutputFlags(outWords, writerOptions);

  g_devManager.SelectPlotterKind(1);
  const CPlotter* plotter = g_devManager.LoadDeviceFile() ? g_devManager.GetCurrentPlotter() : nullptr;
  if (plotter == nullptr) {
    AfxMessageBox(MarkerText(kTextNoPlotter).GetString(), MB_OK);
    FinishPlot(frame);
    return;
  }

  CShapeGroupList groups;
  float extent[4] = {};
  if (!BuildPlotGroups(*layer, settings.scale, groups, extent)) {
    FinishPlot(frame);
    return;
  }
  const int along = PlotSheetCount(extent[2], plotter->m_paperLength);
  const int across = PlotSheetCount(extent[3] + kAcrossMargin, plotter->m_paperWidth);
  const long long total = static_cast<long long>(along) * across;
  std::vector<int> listed;
  if (settings.pageScope == 1 &&
      !ParsePlotPageList(settings.pageList, static_cast<int>(std::min<long long>(total, INT_MAX)), &listed)) {
    CString text;
    text.Format(MarkerText(kTextBadPageList).GetString(), static_cast<int>(std::min<long long>(total, INT_MAX)));
    AfxMessageBox(text.GetString(), MB_OK | MB_ICONEXCLAMATION);
    FinishPlot(frame);
    return;
  }
  const std::vector<PlotPage> sheets =
      PlotSheets(along, across, plotter->m_paperLength, plotter->m_paperWidth, listed, settings.dashLines != 0);
  if (sheets.empty()) {
    FinishPlot(frame);
    return;
  }

  std::vector<CShapeGroup*> pointers;
  for (int i = 0; i < groups.GetSize(); ++i) pointers.push_back(groups.GetAt(i));
  const CStyleDocuments documents(*GetMarkerFile());
  const int16_t keptSize = g_drawState.GetCurrentSize();
  CPrivateWorkFolder work;
  // Each job: the sheets it holds and its number (the page, or 0 for the whole plot).
  std::vector<std::pair<std::vector<PlotPage>, int>> jobs;
  if (settings.filePerPage != 0) {
    // The listed sheets all exist, so sheet i is listed[i].
    for (size_t i = 0; i < sheets.size(); ++i)
      jobs.push_back({{sheets[i]}, listed.empty() ? static_cast<int>(i + 1) : listed[i]});
  } else {
    jobs.push_back({sheets, 0});
  }
  std::vector<std::string> written;
  bool ok = work.Ok();
  for (size_t j = 0; ok && j < jobs.size(); ++j) {
    CMarkerPlotWriter writer(documents);
    std::memcpy(writer.m_options, writerOptions, sizeof writerOptions);
    AdjustOptionsForPlotter(writer.m_options, *plotter);
    const std::string file = work.File("job" + std::to_string(j + 1) + ".plt");
    ok = writer.WritePieces(pointers, jobs[j].first, *plotter, file.c_str()) && fs::exists(file);
    written.push_back(file);
  }
  g_drawState.SetCurrentSize(keptSize);
  const int copies = std::max(1, settings.copies);

  if (ok && settings.toFile != 0) {
    CString path;
    frame.BuildPlotFilePath(path, named ? typedName.GetString() : nullptr);
    // A job of the same name still in the folder (one the print manager may be sending)
    // is never replaced: the plot takes the first free "<name>-<k>".
    const auto targetsOf = [&](const std::string& base) {
      std::vector<std::string> targets;
      for (const auto& job : jobs) targets.push_back(job.second == 0 ? base : NumberedPath(base, job.second, ".plt"));
      return targets;
    };
    const auto taken = [&](const std::vector<std::string>& targets) {
      for (const std::string& t : targets)
        for (int k = 1; k <= copies; ++k) {
          const std::string final = k == 1 ? t : NumberedPath(t, k, ".plt");
          if (fs::exists(final) || fs::exists(WithExtension(final, ".tmp"))) return true;
        }
      return false;
    };
    std::string base = path.GetString();
    std::vector<std::string> targets = targetsOf(base);
    for (int k = 2; !path.IsEmpty() && taken(targets) && k <= kMostSameNames; ++k) {
      base = WithExtension(path.GetString(), "") + "-" + std::to_string(k) + ".plt";
      targets = targetsOf(base);
    }
    ok = !path.IsEmpty() && !taken(targets) && SpoolPlotJobs(written, targets, copies);
    if (!ok) ShowPlotFailed();
  } else if (ok) {
    // A raw job on the plotter's print queue, from this run's private copy.
    const CString printer = dlg.GetChosenPlotter();
    for (size_t j = 0; ok && j < jobs.size(); ++j) {
      CString document = kDocumentName;
      if (jobs[j].second != 0) document.Format("%s_%d", kDocumentName, jobs[j].second);
      for (int k = 1; ok && k <= copies; ++k) {
        CString name = document;
        if (k > 1) name.Format("%s_%d", document.GetString(), k);
        ok = SendFileToPrinter(printer.GetString(), written[j].c_str(), name.GetString());
      }
    }
  } else {
    ShowPlotFailed();
  }
  FinishPlot(frame);
}

// ---- printing

namespace {

// One print picture: the marker's print shapes of a layer (or one of its beds) with
// its information, mapped into a device rectangle keeping their proportions.
// A tile of the picture: column `column` of `columns` along the marker, row `row` of
// `rows` across it (one tile: the whole picture).
struct PrintTile {
  int column = 0, columns = 1, row = 0, rows = 1;
};

void PrintLayerInto(CDevicePainter& painter, CDC& dc, CMarkerLayer& layer, int32_t bed, const DeviceRect& area,
                    float textScale, const PrintTile& tile) {
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  PlotContentOptions options;
  std::memcpy(&options, ws->GetOutputFlags(), sizeof options);
  const char* path = GetCurrentMarkerPath();
  const int16_t position = ws->GetInfoBlockPosition();
  // The text height: 70 characters over the fabric's length.
  float box[4] = {};
  markerfiles::GetPlacedPiecesExtent(bed, &layer, box);
  const float reach = std::max({box[2], layer.GetWidth(), 1.0f});
  const float height = std::max(0.1f, reach / kPrintLineChars * (textScale > 0 ? textScale : 1.0f));
  const auto rowLimit = static_cast<int16_t>(std::clamp(std::trunc(layer.GetWidth()), 0.0f, 32767.0f));
  CShapeGroupList groups;
  markerfiles::BuildMarkerPrintShapes(*GetMarkerFile(), path != nullptr ? path : "", position == 1 ? 1 : 0, options,
                                      height, bed, &layer, rowLimit, groups);
  CBoundBox whole = groups.GetBoundingBox();
  // The placement grid's lines run the whole fabric: the picture ends with the
  // marker's used length (and its table and rulers).
  const float usedEnd = (bed > 0 ? layer.Beds().GetBedLength(bed) : layer.Beds().GetUsedLength()) +
                        (layer.GetFabricShape() == 1 ? layer.Beds().GetSkewOffset() : 0.0f) + height;
  whole.xmax = std::min(whole.xmax, std::max(usedEnd, box[2]));
  if (position == 2) {
    // The information block to the right of the marker, rows turned.
    CStringArray lines;
    BuildMarkerInfoLines(GetMarkerFile(), path != nullptr ? path : "", &layer, bed, lines);
    auto table = std::make_unique<CShapeGroup>();
    const int rows = std::max(1, markerfiles::CountInfoTableRows(lines, rowLimit));
    const float tableBox[4] = {whole.xmax + height, whole.ymin, whole.xmax + height + rows * height * 1.5f, whole.ymax};
    BuildInfoTable(lines, 2, height * 1.5f, rowLimit, tableBox, *table);
    groups.Add(std::move(table));
    whole.xmax = std::max(whole.xmax, tableBox[2]);
  }
  if (groups.GetSize() == 0 || !(whole.xmax > whole.xmin) || !(whole.ymax > whole.ymin)) return;
  if (tile.columns > 1 || tile.rows > 1) {
    // Rows counted from the top of the picture, as the pages are read.
    const float tw = (whole.xmax - whole.xmin) / static_cast<float>(tile.columns);
    const float th = (whole.ymax - whole.ymin) / static_cast<float>(tile.rows);
    const float x0 = whole.xmin + tw * static_cast<float>(tile.column);
    const float y1 = whole.ymax - th * static_cast<float>(tile.row);
    whole = CBoundBox(x0, y1 - th, x0 + tw, y1);
  }
  // Keep the proportions: widen the world window to the area's shape.
  const double areaW = area.right - area.left, areaH = area.bottom - area.top;
  double w = whole.xmax - whole.xmin, h = whole.ymax - whole.ymin;
  if (areaW <= 0 || areaH <= 0) return;
  if (w / h < areaW / areaH) w = h * areaW / areaH;
  else h = w * areaH / areaW;
  // The picture at the area's top left.
  const WorldRect window{whole.xmin, static_cast<float>(whole.ymax - h), static_cast<float>(whole.xmin + w), whole.ymax};
  painter.SetMapping(0, &area, &window);
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(area.left, area.top, area.right, area.bottom);
  const CStyleDocuments documents(*GetMarkerFile());
  for (int g = 0; g < groups.GetSize(); ++g) {
    CShapeGroup* group = groups.GetAt(g);
    CPatternData* document = documents.FindDocument(group->m_id);
    if (document != nullptr) {
      const int32_t entry = CStyleDocuments::FindEntry(*document, group->m_name);
      g_drawState.SetCurrentSize(
          static_cast<int16_t>(entry != 0 ? entry : document->GetPieceTable().GetCurrentPiece()));
    }
    painter.SetPatternData(document);
    for (int s = 0; s < group->GetShapeCount(); ++s)
      if (CShape* shape = group->GetShape(s)) painter.DrawShape(shape, kDrawContrast, document);
  }
  painter.SetPatternData(nullptr);
  dc.RestoreDC(saved);
}

}  // namespace

void PrintBody(CMainFrame& frame) {
  CMarkerLayer* current = GetMarkerFile()->GetCurrentLayer();
  if (current == nullptr) return;
  CPrintOutputDlg settings(&frame);
  if (settings.DoModal() != IDOK) return;
  CPrintDialog chooser(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                       &frame);
  chooser.m_pd.Flags |= PD_RETURNDC;
  if (chooser.DoModal() != IDOK) return;
  HDC handle = chooser.GetPrinterDC();
  CDC* dc = CDC::FromHandle(handle);
  if (dc == nullptr) return;

  int16_t words[CPrintOutputDlg::kWords] = {};
  CPrintOutputDlg::ReadWords(words);
  const int horzRes = dc->GetDeviceCaps(HORZRES), vertRes = dc->GetDeviceCaps(VERTRES);
  const DeviceRect page{kPrintInset, kPrintInset, horzRes - kPrintInset, vertRes - kPrintInset};

  // The pages: each a list of (layer, bed) pictures sharing the page in equal
  // horizontal slices.
  struct Picture {
    CMarkerLayer* layer;
    int32_t bed;
    PrintTile tile;
  };
  std::vector<std::vector<Picture>> pages;
  if (words[0] == 0 && words[1] == 1) {
    std::vector<Picture> slices;
    for (int i = 0; i < settings.m_fabricList.GetSize(); ++i) {
      CMarkerLayer* layer = GetMarkerFile()->GetLayer(settings.m_fabricList.GetAt(i) - 1);
      if (layer != nullptr) slices.push_back({layer, 0, {}});
    }
    if (!slices.empty()) pages.push_back(slices);
  } else if (words[0] == 0 && words[2] == 1 && settings.m_bedList.GetSize() > 0) {
    for (int i = 0; i < settings.m_bedList.GetSize(); ++i) pages.push_back({{current, settings.m_bedList.GetAt(i), {}}});
  } else if (words[0] == 1 && settings.m_nSheetsLength >= 1 && settings.m_nSheetsWidth >= 1 &&
             settings.m_nSheetsLength <= kMostPrintSheets && settings.m_nSheetsWidth <= kMostPrintSheets &&
             settings.m_nSheetsLength * settings.m_nSheetsWidth <= kMostPrintSheets) {
    // Several sheets: the current layer's picture cut into that many tiles, a page
    // each, along the marker first.
    for (int row = 0; row < settings.m_nSheetsWidth; ++row)
      for (int column = 0; column < settings.m_nSheetsLength; ++column)
        pages.push_back({{current, 0, {column, settings.m_nSheetsLength, row, settings.m_nSheetsWidth}}});
  }
  if (pages.empty()) pages.push_back({{current, 0, {}}});

  CDevicePainter painter;
  painter.AttachDC(dc);
  painter.SetPattern(nullptr, nullptr);  // the palette: black
  // The painter's contrast colour is taken against the paper.
  const uint32_t keptBack = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(0xFFFFFF);
  const int bkMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(0);
  const int16_t keptSize = g_drawState.GetCurrentSize();
  bool ok = dc->StartDoc(kDocumentName) > 0;
  for (size_t p = 0; ok && p < pages.size(); ++p) {
    ok = dc->StartPage() > 0;
    if (!ok) break;
    const int slices = static_cast<int>(pages[p].size());
    const int sliceHeight = (page.bottom - page.top) / slices;
    for (int s = 0; s < slices; ++s) {
      const DeviceRect area{page.left, page.top + s * sliceHeight, page.right, page.top + (s + 1) * sliceHeight};
      const Picture& picture = pages[p][static_cast<size_t>(s)];
      PrintLayerInto(painter, *dc, *picture.layer, picture.bed, area, settings.m_fTextScale, picture.tile);
    }
    ok = dc->EndPage() > 0;
  }
  if (ok) ok = dc->EndDoc() > 0;
  else dc->AbortDoc();
  g_drawState.SetCurrentSize(keptSize);
  g_elementFilter.SetBackColor(keptBack);
  dc->SetBkMode(bkMode);
  painter.AttachDC(nullptr);
  DeleteDC(handle);
}

}  // namespace pexa
