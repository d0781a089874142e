// libFuzzer entry for the layout file reader: any bytes as a whole layout file (the
// pattern section first) and as the layout sections alone. What reads whole must
// write again, read back to the same sections and write the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/FileStream.h"
#include "fuzz/FuzzStartUp.h"
#include "layout/LayoutFile.h"
#include "pattern/PatternData.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "layout_file_fuzz: %s\n", what);
  std::abort();
}

LayoutFileContents ContentsOf(const LayoutFileSections& file) {
  LayoutFileContents contents;
  for (const auto& pattern : file.patterns) contents.patterns.push_back(pattern.get());
  contents.pieces = file.pieces;
  contents.choices = file.choices;
  for (const LayoutImportEntry& entry : file.imports) contents.imports.emplace_back(entry.pattern, entry.groups.get());
  return contents;
}

// The sections written to memory; false when a pattern that was read cannot be saved
// (as a pattern without its current piece among its pieces).
bool Written(const LayoutFileSections& file, std::vector<uint8_t>* bytes) {
  CFileStream out;
  out.OpenMemory();
  if (!WriteLayoutSections(out, ContentsOf(file))) return false;
  const auto written = out.Writer()->Bytes();
  bytes->assign(written.begin(), written.end());
  return true;
}

void Check(const LayoutFileSections& file, size_t size) {
  // Nothing is taken that the bytes could not hold.
  if (file.pieces.size() * PlacedPieceRecord::kBytes > size) Fault("more records than bytes");
  if (file.choices.size() > file.patterns.size() + 1) Fault("a choice without its pattern");
  for (const LayoutImportEntry& entry : file.imports)
    if (entry.pattern < 1 || entry.pattern > static_cast<int32_t>(file.patterns.size()))
      Fault("plot strokes without their pattern");
}

void RoundTrip(const LayoutFileSections& file) {
  std::vector<uint8_t> first;
  if (!Written(file, &first)) return;
  CFileStream in;
  in.OpenBytes(first.data(), first.size());
  LayoutFileSections back;
  if (ReadLayoutSections(in, back) != LayoutFileDamage::kNone) Fault("written sections do not read back");
  if (back.patterns.size() != file.patterns.size() || back.pieces.size() != file.pieces.size() ||
      back.choices.size() != file.choices.size() || back.imports.size() != file.imports.size())
    Fault("sections read back hold other counts");
  for (size_t i = 0; i < file.pieces.size(); ++i) {
    uint8_t a[PlacedPieceRecord::kBytes], b[PlacedPieceRecord::kBytes];
    PackPlacedPieceRecord(file.pieces[i], a);
    PackPlacedPieceRecord(back.pieces[i], b);
    if (std::memcmp(a, b, sizeof a) != 0) Fault("a record reads back other");
  }
  for (size_t i = 0; i < file.choices.size(); ++i)
    if (back.choices[i].name != file.choices[i].name || back.choices[i].present != file.choices[i].present ||
        back.choices[i].chosen != file.choices[i].chosen)
      Fault("a layer choice reads back other");
  std::vector<uint8_t> second;
  if (!Written(back, &second)) Fault("sections read back cannot be written");
  if (second != first) Fault("sections read back write other bytes");
}

// A damaged file gives nothing, and says where it stopped.
void RefusedWhole(LayoutFileDamage damage, const LayoutFileSections& file, const CFileStream& in) {
  if (damage == LayoutFileDamage::kNone) return;
  if (!file.patterns.empty() || !file.pieces.empty() || !file.choices.empty() || !file.imports.empty())
    Fault("a damaged file gave sections");
  if (in.LastReadError().Ok()) Fault("a damaged file without its error");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The pattern section's embedded files are written out into a program folder.
  if (StartFuzzProgramFolder()[0] == '\0') Fault("no program folder");
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::Reset();
  {
    CFileStream in;
    in.OpenBytes(data, size);
    LayoutFileSections file;
    const LayoutFileDamage damage = ReadLayoutFile(in, file);
    Check(file, size);
    RefusedWhole(damage, file, in);
    if (damage == LayoutFileDamage::kNone) RoundTrip(file);
  }
  CFileStream in;
  in.OpenBytes(data, size);
  LayoutFileSections file;
  const LayoutFileDamage damage = ReadLayoutSections(in, file);
  Check(file, size);
  RefusedWhole(damage, file, in);
  if (damage == LayoutFileDamage::kNone) RoundTrip(file);
  return 0;
}
