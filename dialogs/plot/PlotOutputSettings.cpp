// The plot output settings file; see PlotOutputSettings.h.
#include "dialogs/plot/PlotOutputSettings.h"

#include <vector>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"

std::string PlotOutputSettingsPath() {
  char path[kPathBufferSize] = {};
  BuildFilePath("$$14605", g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

bool ReadPlotOutputSettings(const char* path, PlotOutputSettings* out) {
  *out = PlotOutputSettings{};
  std::vector<uint8_t> bytes;
  if (path == nullptr || !ReadWholeFile(path, bytes, false)) return false;
  CByteReader r(bytes);
  PlotOutputSettings s;
  int32_t pages = 0;
  if (!r.ReadBytes(s.plotterName, sizeof s.plotterName, "plotter name") || !r.ReadI16(s.pageScope, "page scope") ||
      !r.ReadI32(pages, "page list length") || !r.CheckCount(pages, PlotOutputSettings::kPageListLimit, 1, "page list"))
    return false;
  s.pageList.resize(static_cast<size_t>(pages));
  if (!r.ReadBytes(s.pageList.data(), s.pageList.size(), "page list") || !r.ReadI32(s.copies, "copies") ||
      !r.ReadI32(s.toFile, "output to a file") || !r.ReadI32(s.paperMode, "paper mode") ||
      !r.ReadI32(s.filePerPage, "one file per page") || !r.ReadI32(s.dashLines, "dash lines") ||
      !r.ReadF32(s.scale, "scale") || !r.ReadI16(s.askName, "ask for a file name"))
    return false;
  *out = std::move(s);
  return true;
}

bool WritePlotOutputSettings(const char* path, const PlotOutputSettings& s) {
  CByteWriter w(PlotOutputSettings::kFixedBytes + s.pageList.size());
  w.WriteBytes(s.plotterName, sizeof s.plotterName);
  w.WriteI16(s.pageScope);
  w.WriteI32(static_cast<int32_t>(s.pageList.size()));
  w.WriteBytes(s.pageList.data(), s.pageList.size());
  w.WriteI32(s.copies);
  w.WriteI32(s.toFile);
  w.WriteI32(s.paperMode);
  w.WriteI32(s.filePerPage);
  w.WriteI32(s.dashLines);
  w.WriteF32(s.scale);
  w.WriteI16(s.askName);
  return path != nullptr && SaveBytes(path, w);
}
