// Writes the seed corpora of marker_file_fuzz and fabric_file_fuzz: make_marker_corpus
// <corpus folder> fills marker_file/ and fabric_file/ with markers made in code and
// their first layers as fabric files in both forms.
#include <cstdio>
#include <span>
#include <memory>
#include <string>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "testkit/MarkerSamples.h"

namespace {

bool Put(const std::string& path, std::span<const uint8_t> bytes, const char* prefix = nullptr) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = prefix == nullptr || std::fwrite(prefix, 1, 1, f) == 1;
  ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && ok;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_marker_corpus <corpus folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  CMarkerFile file;
  file.Reset();
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  ok = file.SaveFile((folder + "/marker_file/new-marker.pxm").c_str()) == 0 && ok;
  // One style of two sizes with one style piece, and one placed piece of it.
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(1);
  style->SetSizeNames({CString("S"), CString("M")});
  auto template_ = std::make_unique<CStylePiece>();
  CPieceKey key;
  key.Set(1, 1, 2, 1);
  template_->SetKey(key);
  style->AddPiece(std::move(template_));
  file.AddStyle(std::move(style));
  auto piece = std::make_unique<CPlacedPiece>();
  piece->SetKey(key);
  piece->SetPlaced(true);
  piece->SetBedNumber(1);
  const FPoint outline[3] = {{0, 0}, {10, 0}, {0, 10}};
  piece->SetOutline(3, outline);
  file.GetLayer(0)->AddPiece(std::move(piece));
  ok = file.SaveFile((folder + "/marker_file/one-piece.pxm").c_str()) == 0 && ok;
  BuildSampleMarker(file);
  ok = file.SaveFile((folder + "/marker_file/two-styles-cut-family.pxm").c_str()) == 0 && ok;
  // The style-piece form that keeps no-flip beyond layer 25.
  file.FindStyle(1)->GetPiece(0)->SetLayerNoFlip(40, 1);
  ok = file.SaveFile((folder + "/marker_file/all-layer-flags.pxm").c_str()) == 0 && ok;
  const char forms[2] = {0, 1};
  const char* names[2] = {"/fabric_file/whole-layer.stf", "/fabric_file/settings.stf"};
  for (int flag : {0, 1}) {
    CFileStream out;
    out.OpenMemory();
    ok = file.GetLayer(0)->WriteStandalone(out, flag) == 0 && ok;
    ok = Put(folder + names[flag], out.Writer()->Bytes(), &forms[flag]) && ok;
  }
  if (!ok) std::fprintf(stderr, "make_marker_corpus: a seed could not be written\n");
  return ok ? 0 : 1;
}
