#include "markerfiles/MarkerOpen.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "markerfiles/Mk1Converter.h"
#include "markerfiles/MrkFile.h"

namespace {

constexpr float kLayerWidth = 120.0f;
constexpr float kLayerLength = 1000.0f;
constexpr int kOldLayers = 10;

bool EndsWith(const char* path, const char* ending) {
  const size_t n = std::strlen(path), m = std::strlen(ending);
  if (n < m) return false;
  for (size_t k = 0; k < m; ++k)
    if (std::toupper(static_cast<unsigned char>(path[n - m + k])) != ending[k]) return false;
  return true;
}

void Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
}

// A converted old marker takes the program's 50 layers, its own first and the rest
// unused, as a saved ".pxm" of it opens again: through its own file form, so that the
// opened marker is the one its file keeps. 0, or 1 (marker empty) when that fails.
int SettleIntoMarkerLayers(CMarkerFile& marker, std::string* error) {
  CFileStream out;
  if (!out.OpenMemory() || marker.Save(out) != 0) {
    marker.Reset();
    return Fail(error, "the converted marker cannot be kept"), 1;
  }
  const auto bytes = out.Writer()->Bytes();
  const std::vector<uint8_t> kept(bytes.begin(), bytes.end());
  marker.Reset();
  marker.CreateLayers(CMarkerFile::kMaxLayers, kLayerWidth, kLayerLength);
  CFileStream in;
  if (!in.OpenBytes(kept.data(), kept.size()) || marker.Load(in) != 0) {
    marker.Reset();
    return Fail(error, "the converted marker cannot be kept"), 1;
  }
  return 0;
}

}  // namespace

MarkerFileKind MarkerKindOf(const char* path) {
  if (path == nullptr) return MarkerFileKind::kOther;
  if (EndsWith(path, ".PXM")) return MarkerFileKind::kPxm;
  if (EndsWith(path, ".MRK")) return MarkerFileKind::kMrk;
  if (EndsWith(path, ".MK1")) return MarkerFileKind::kMk1;
  return MarkerFileKind::kOther;
}

namespace {

int ReadAnyKind(const char* path, CMarkerFile& marker, std::string* error, COldMarkerReport* report) {
  // The header texts and label height are the marker's own: none of the one before.
  marker.Reset();
  for (int which = 1; which <= 3; ++which) marker.SetHeaderText(which, "");
  marker.SetDefaultValue(CMarkerFile::kDefaultLabelHeight);
  switch (MarkerKindOf(path)) {
    case MarkerFileKind::kPxm: {
      marker.CreateLayers(CMarkerFile::kMaxLayers, kLayerWidth, kLayerLength);
      CFileStream stream;
      if (!stream.Open(path, 0, false)) {
        marker.Reset();
        return Fail(error, "the file cannot be read"), 1;
      }
      if (marker.Load(stream) != 0) {
        marker.Reset();
        return Fail(error, stream.LastReadError().Describe()), 1;
      }
      return 0;
    }
    case MarkerFileKind::kMrk: {
      CMrkFile old;
      if (old.Load(path) != 0) {
        const CReadError& e = old.Error();
        return Fail(error, e.Ok() ? "the file cannot be read" : e.Describe()), 1;
      }
      const COldMarkerReport dropped = ConvertOldMarker(old, marker);
      if (report != nullptr) *report = dropped;
      // An old marker without layers opens as the pair form's ten empty ones.
      if (marker.GetLayerCount() == 0) marker.CreateLayers(kOldLayers, kLayerWidth, kLayerLength);
      return SettleIntoMarkerLayers(marker, error);
    }
    case MarkerFileKind::kMk1: {
      CMk1Converter old;
      if (old.LoadAndConvert(path) != 0) return Fail(error, old.ConvertError().Describe()), 1;
      marker.CreateLayers(kOldLayers, kLayerWidth, kLayerLength);
      const COldMarkerReport dropped = ConvertOldMarkerMk1(old, marker);
      if (report != nullptr) *report = dropped;
      return SettleIntoMarkerLayers(marker, error);
    }
    case MarkerFileKind::kOther:
      break;
  }
  return Fail(error, "only .Pxm, .mrk and .mk1 markers open here"), 1;
}

}  // namespace

int ReadMarkerFile(const char* path, CMarkerFile& marker, std::string* error, COldMarkerReport* report) {
  if (report != nullptr) *report = {};
  if (ReadAnyKind(path, marker, error, report) != 0) return 1;
  // The file keeps no match records: every layer's pieces are aligned to its placement
  // grid afresh, whatever kind of file they came from.
  marker.RebuildAllMatchRecords();
  return 0;
}
