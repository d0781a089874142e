// The layout settings file; see LayoutSettings.h.
#include "layout/LayoutSettings.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"

std::string LayoutSettingsPath() {
  char path[kPathBufferSize] = {};
  BuildFilePath("$$14502", g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

// The finite test turns away infinity as well as NaN; 0 passes, so pieces may touch.
bool IsLayoutInterval(float gap) { return std::isfinite(gap) && gap >= 0.0f; }

bool ReadLayoutSettings(const char* path, LayoutSettings* out, std::string* error) {
  *out = LayoutSettings{};
  // Cleared up front so that a caller can tell the two failures apart: the text stays empty for an
  // unreadable file and is filled for a refused interval.
  if (error != nullptr) error->clear();
  std::vector<uint8_t> bytes;
  if (path == nullptr || !ReadWholeFile(path, bytes, false)) return false;
  // Field by field: once the bytes end, every further field reads as 0.
  CByteReader r(bytes);
  // The read order is the file layout, 1 + 1 + 4 + 4 + 4 + 4 = 18 bytes, and must match
  // WriteLayoutSettings.
  r.ReadU8(out->onNet, "on net");
  r.ReadU8(out->rotation, "rotation");
  r.ReadF32(out->horizontalGap, "horizontal interval");
  r.ReadF32(out->verticalGap, "vertical interval");
  r.ReadI32(out->bySize, "by size");
  r.ReadI32(out->byPage, "by page");
  const struct {
    const char* field;
    float gap;
  } gaps[] = {{"horizontal interval", out->horizontalGap}, {"vertical interval", out->verticalGap}};
  // The horizontal gap is tested first, so when both are bad only that one is named.
  for (const auto& g : gaps) {
    if (IsLayoutInterval(g.gap)) continue;
    if (error != nullptr) {
      char text[128];
      std::snprintf(text, sizeof text, "%s is %g", g.field, static_cast<double>(g.gap));
      *error = text;
    }
    *out = LayoutSettings{};
    return false;
  }
  return true;
}

bool WriteLayoutSettings(const char* path, const LayoutSettings& s) {
  CByteWriter w(LayoutSettings::kBytes);
  // Any non-zero flag is stored as 1. The gaps are written unchecked, so callers test them with
  // IsLayoutInterval first; a bad one would make the next read refuse the whole record.
  w.WriteU8(s.onNet != 0 ? 1 : 0);
  w.WriteU8(s.rotation != 0 ? 1 : 0);
  w.WriteF32(s.horizontalGap);
  w.WriteF32(s.verticalGap);
  w.WriteI32(s.bySize != 0 ? 1 : 0);
  w.WriteI32(s.byPage != 0 ? 1 : 0);
  return path != nullptr && SaveBytes(path, w);
}
