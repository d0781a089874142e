// libFuzzer entry for the marker file (".pxm") reader. A refused file names its
// fault and leaves the document cleared with its 50 layers; whatever reads must save,
// read back and save the same bytes, and its summary must read for previews too.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "marker_file_fuzz: %s\n", what);
  std::abort();
}

// Resets the document and gives it its full set of layers before reading, so every load starts
// from the same state, even in an object used before. The stream is local, so its error is copied
// out before it goes; each call overwrites the caller's earlier one.
int Load(CMarkerFile& file, const uint8_t* data, size_t size, CReadError* error) {
  file.Reset();
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  CFileStream in;
  in.OpenBytes(data, size);
  const int result = file.Load(in);
  *error = in.LastReadError();
  return result;
}

// Returns a copy, since the written bytes are reached through a stream that ends with this call.
Bytes Saved(const CMarkerFile& file) {
  CFileStream out;
  out.OpenMemory();
  if (file.Save(out) != 0) Fault("a marker that was read cannot be saved");
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return Bytes(bytes.begin(), bytes.end());
}

// Reads into a document of its own, so the full load that follows sees nothing of it. The name
// pointers start null and are freed whatever the result.
bool SummaryReads(const uint8_t* data, size_t size) {
  CMarkerFile preview;
  CFileStream in;
  in.OpenBytes(data, size);
  char h1[32], h2[20], h3[32];
  int32_t styles = 0, used = 0, stride = 0;
  char* styleNames = nullptr;
  char* layerNames = nullptr;
  const int result = preview.ReadSummaryOnly(in, h1, h2, h3, &styles, &styleNames, &used, &stride, &layerNames);
  FreeMem(styleNames);
  FreeMem(layerNames);
  return result == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMarkerFile first;
  CReadError error;
  const bool summary = SummaryReads(data, size);
  if (Load(first, data, size, &error) != 0) {
    if (error.Ok()) Fault("a refused marker names no error");
    if (first.GetLayerCount() != CMarkerFile::kMaxLayers || first.GetStyleCount() != 0 || first.HasPieces())
      Fault("a refused marker leaves the document not cleared");
    return 0;
  }
  // Checked one way only: a summary may read from a file whose full load is refused.
  if (!summary) Fault("a marker that loads has a summary that does not");
  const Bytes bytes = Saved(first);
  CMarkerFile second;
  if (Load(second, bytes.data(), bytes.size(), &error) != 0) Fault("a saved marker does not read back");
  const Bytes again = Saved(second);
  CMarkerFile third;
  if (Load(third, again.data(), again.size(), &error) != 0) Fault("a marker read back does not read again");
  // Compares the second save with the third; the first has only to read back, so its bytes may
  // differ from theirs.
  if (Saved(third) != again) Fault("a marker read back writes other bytes");
  return 0;
}
