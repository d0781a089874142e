/*
 * Names plot files and writes a style's pieces into them through an HPGL writer. The shorter
 * PlotTiles only supplies a fresh writer and passes everything on to the longer one, which sets
 * the options and the pattern before writing.
 */
#include "layout/PlotFiles.h"

#include <unistd.h>

#include <cstring>

#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "platform/sys/Files.h"
#include "studio/StyleFile.h"

namespace {

constexpr size_t kComputerNameMax = 16;

// The file name part of a path without its extension (either separator).
CString FileTitle(const char* path) {
  CString name = path != nullptr ? path : "";
  // The later of the two separators ends the folder part. Cutting it off first keeps a dot in a
  // folder name from being taken for the extension.
  const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
  if (slash >= 0) name = name.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  return name;
}

}  // namespace

// Without a name text, style "/s/Coat.sty", computer "VEK" and 1700000000 seconds give
// "[Vekmain-Coat][VEK]1700000000.plt".
CString ComposePlotFileName(const char* folder, const char* nameText, const char* stylePath, const char* computer,
                            int64_t seconds) {
  CString path = folder != nullptr ? folder : "";
  if (path.IsEmpty() || path[path.GetLength() - 1] != '/') path += "/";
  if (nameText != nullptr && *nameText != '\0') return path + nameText + ".plt";
  const CString title = FileTitle(stylePath);
  CString stylePart = "Vekmain";
  if (!title.IsEmpty()) stylePart.Format("Vekmain-%s", static_cast<const char*>(title));
  CString tail;
  tail.Format("[%s][%s]%lld.plt", static_cast<const char*>(stylePart), computer, static_cast<long long>(seconds));
  return path + tail;
}

CString PlotComputerName() {
  char host[256] = {};
  // One byte is held back so that the zeroed buffer stays terminated even when a long host name is
  // cut.
  if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "VEK";
  host[kComputerNameMax] = '\0';
  return host;
}

int PlotTiles(CStyleFile* style, const std::vector<CShapeGroup*>& groups, const std::vector<PlotPage>& tiles,
              const CPlotter& plotter, const char* path) {
  CHpglWriter writer;
  return PlotTiles(writer, style, groups, tiles, plotter, path);
}

int PlotTiles(CHpglWriter& writer, CPatternData* style, const std::vector<CShapeGroup*>& groups,
              const std::vector<PlotPage>& tiles, const CPlotter& plotter, const char* path) {
  LoadPlotOptions(writer.m_options);  // a missing file leaves the writer's defaults
  // Must follow the loading, which could otherwise overwrite the adjustment.
  AdjustOptionsForPlotter(writer.m_options, plotter);
  writer.SetPattern(style, nullptr);
  const bool written = writer.WritePieces(groups, tiles, plotter, path);
  // The writer's own success is not enough; the file must also exist afterwards.
  return written && FileExists(path) ? 1 : 0;
}
