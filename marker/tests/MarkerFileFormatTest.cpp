// The marker file and the fabric file: exact bytes of a new marker, round trips of a
// full marker in every version form, links after loading, the summary for previews,
// malformed files refused with the document cleared, and saves that fail safely.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStream.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "testkit/MarkerSamples.h"
#include "testkit/TempProgramFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Offsets of the fixed head of every marker file.
constexpr size_t kFileVersionAt = 0;
constexpr size_t kReservedAt = 4;  // the word and 40 bytes
constexpr size_t kStylePieceVersionAt = 46;
constexpr size_t kPlacedVersionAt = 50;
constexpr size_t kShapeVersionsAt = 94;  // records 14 to 16
constexpr size_t kSummaryAt = 106;
constexpr size_t kStyleCountAt = kSummaryAt + 84;

int32_t GetI32(const Bytes& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void PutI32(Bytes& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void Erase(Bytes& b, size_t at, size_t n) {
  b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
}
// Where `part` first occurs in `whole` at or after `from`; npos when nowhere.
size_t Find(const Bytes& whole, const Bytes& part, size_t from = 0) {
  auto it = std::search(whole.begin() + std::ptrdiff_t(from), whole.end(), part.begin(), part.end());
  return it == whole.end() ? std::string::npos : size_t(it - whole.begin());
}

Bytes Written(const std::function<int(CFileStream&)>& write) {
  CFileStream out;
  out.OpenMemory();
  EXPECT_EQ(write(out), 0);
  const auto span = out.Writer()->Bytes();
  return Bytes(span.begin(), span.end());
}

Bytes Saved(const CMarkerFile& file) {
  return Written([&](CFileStream& s) { return file.Save(s); });
}

// Opens a file as the marker program does: reset, 50 layers, load.
int Load(CMarkerFile& file, const Bytes& bytes, CReadError* error = nullptr) {
  file.Reset();
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  const int result = file.Load(in);
  if (error) *error = in.LastReadError();
  return result;
}

Bytes NewMarkerBytes() {
  CMarkerFile file;
  file.Reset();
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  return Saved(file);
}

Bytes SampleBytes(int extra = 0) {
  CMarkerFile file;
  BuildSampleMarker(file, extra);
  return Saved(file);
}

TEST(MarkerFileFormatTest, NewMarkerHasTheStatedBytes) {
  const Bytes bytes = NewMarkerBytes();
  ASSERT_EQ(bytes.size(), 13214u);
  EXPECT_EQ(GetI32(bytes, kFileVersionAt), 280);
  // The reserved block: the word 0 and 40 zero bytes.
  EXPECT_TRUE(std::all_of(bytes.begin() + kReservedAt, bytes.begin() + kReservedAt + 42,
                          [](uint8_t b) { return b == 0; }));
  const int32_t records[15] = {110, 280, 100, 280, 100, 100, 100, 100, 100, 100, 100, 100, 200, 280, 280};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(GetI32(bytes, kStylePieceVersionAt + 4 * size_t(i)), records[i]) << i;
  // Summary: no styles and no used layer, so no name width; label height 5.
  EXPECT_EQ(GetI32(bytes, kStyleCountAt), 0);
  EXPECT_EQ(GetI32(bytes, kStyleCountAt + 4), 0);
  float label;
  std::memcpy(&label, bytes.data() + kStyleCountAt + 12, 4);
  EXPECT_EQ(label, 5.0f);
  EXPECT_EQ(GetI32(bytes, kStyleCountAt + 16), 0);   // styles
  EXPECT_EQ(GetI32(bytes, kStyleCountAt + 20), 50);  // layers

  CMarkerFile back;
  ASSERT_EQ(Load(back, bytes), 0);
  EXPECT_EQ(Saved(back), bytes);
  EXPECT_EQ(back.GetLayer(49)->GetLayerNumber(), 50);
  EXPECT_EQ(back.GetLayer(49)->GetWidth(), 120.0f);
}

TEST(MarkerFileFormatTest, FullMarkerRoundTripsAndLinksItsPieces) {
  CMarkerFile original;
  BuildSampleMarker(original);
  const Bytes bytes = Saved(original);
  CMarkerFile back;
  ASSERT_EQ(Load(back, bytes), 0);
  EXPECT_EQ(Saved(back), bytes);

  EXPECT_STREQ(back.GetHeaderText(2), "Cutting room 3");
  EXPECT_EQ(back.GetDefaultValue(), 4.5f);
  EXPECT_EQ(back.GetLastSerialNumber(), original.GetLastSerialNumber());
  ASSERT_EQ(back.GetStyleCount(), 2);
  const CMarkerStyle* shirt = back.FindStyle(1);
  ASSERT_NE(shirt, nullptr);
  EXPECT_STREQ(shirt->GetFilePath(), "C:\\styles\\Shirt01.pac");
  CString size;
  shirt->GetSizeName(3, size);
  EXPECT_STREQ(size.GetString(), "L");
  EXPECT_EQ(shirt->GetSetFlag(1, 1, 2), 1);
  EXPECT_EQ(back.FindStyle(2)->GetSetList(1, 1)->GetCount(), -1);  // a size without sets there

  const CMarkerLayer& layer = *back.GetLayer(0);
  CString name;
  layer.GetName(name);
  EXPECT_STREQ(name.GetString(), "Denim");
  EXPECT_EQ(const_cast<CMarkerLayer&>(layer).GetLengthMarks().GetCount(), 2);
  EXPECT_EQ(const_cast<CMarkerLayer&>(layer).GetPolylines().GetCount(), 2);
  float repeat;
  EXPECT_EQ(const_cast<CMarkerLayer&>(layer).GetRules().GetListValue(&repeat), 2);
  EXPECT_EQ(repeat, 10.0f);

  // Every placed piece is linked: parts of the cut by their style-piece id, the
  // others by piece and size number.
  const CPlacedPieceList& pieces = layer.GetPieces();
  ASSERT_EQ(pieces.GetCount(), original.GetLayer(0)->GetPieceCount());
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CPlacedPiece* p = pieces.GetAt(i);
    SCOPED_TRACE(p->GetSerialNumber());
    ASSERT_NE(p->GetStylePiece(), nullptr);
    if (p->GetPairNumber() != 0) {
      EXPECT_EQ(p->GetStylePiece()->GetId(), p->GetStylePieceId());
    } else {
      EXPECT_EQ(p->GetStylePiece()->GetPieceNumber(), p->GetPieceNumber());
      EXPECT_EQ(p->GetStylePiece()->GetSizeNumber(), p->GetSizeNumber());
    }
  }
  EXPECT_EQ(back.GetHighestPairNumber(), 12);
}

// A file of each older version form, made from the current bytes by taking out what
// that version lacks: the reader must take each in and give the same marker. (A
// file below 110 also holds its shapes in their old forms; HandBuiltVersion100FileReads
// covers that version without shapes.)
TEST(MarkerFileFormatTest, OlderVersionFormsRead) {
  struct Row {
    const char* name;
    std::function<Bytes(const CMarkerFile&, Bytes)> make;
    bool numbersKept;  // the placed pieces' number lists and spares are in the file
  };
  // Each placed piece's record is found whole in the file; its last 8 bytes are the
  // number list's count (empty or not) and the spare integer.
  const auto dropPieceNumbers = [](const CMarkerFile& file, Bytes b) {
    const CPlacedPieceList& pieces = file.GetLayer(0)->GetPieces();
    for (int i = 0; i < pieces.GetCount(); ++i) {
      CPlacedPiece* p = pieces.GetAt(i);
      const Bytes record = Written([&](CFileStream& s) { return p->Write(s); });
      const size_t at = Find(b, record);
      if (at == std::string::npos) continue;                          // a piece the file does not keep
      const size_t tail = 4 * size_t(2 + p->NumberList().GetSize());  // count, entries, spare
      Erase(b, at + record.size() - tail, tail);
    }
    PutI32(b, kPlacedVersionAt, 100);
    return b;
  };
  const Row rows[] = {
      {"file 119: no reserved word",
       [](const CMarkerFile&, Bytes b) {
         Erase(b, kReservedAt, 2);
         PutI32(b, kFileVersionAt, 119);
         return b;
       },
       true},
      {"placed piece 100: plain group, no number list nor spare", dropPieceNumbers, false},
      {"style piece 100: plain group",
       [](const CMarkerFile&, Bytes b) {
         PutI32(b, kStylePieceVersionAt, 100);
         return b;
       },
       true},
  };
  CMarkerFile original;
  BuildSampleMarker(original);
  const Bytes current = Saved(original);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes old = row.make(original, current);
    ASSERT_NE(old, current);
    CMarkerFile back;
    CReadError error;
    ASSERT_EQ(Load(back, old, &error), 0) << error.Describe();
    const Bytes again = Saved(back);
    if (row.numbersKept) {
      EXPECT_EQ(again, current);
      continue;
    }
    // The old form had no number lists: they come back empty, the spare 0, and the
    // current form written from them reads back to the same bytes.
    ASSERT_EQ(back.GetLayer(0)->GetPieceCount(), original.GetLayer(0)->GetPieceCount());
    CPlacedPiece* p = back.GetLayer(0)->GetPieces().GetAt(0);
    EXPECT_EQ(p->GetSpare(), 0);
    EXPECT_EQ(p->NumberList().GetSize(), 0);
    EXPECT_NE(p->GetStylePiece(), nullptr);
    CMarkerFile third;
    ASSERT_EQ(Load(third, again), 0);
    EXPECT_EQ(Saved(third), again);
  }
}

TEST(MarkerFileFormatTest, NoFlipBeyondLayer25IsKeptInTheAllLayerForm) {
  CMarkerFile file;
  BuildSampleMarker(file);
  EXPECT_EQ(GetI32(Saved(file), kStylePieceVersionAt), 110);
  CStylePiece* piece = file.FindStyle(1)->GetPiece(0);
  piece->SetLayerNoFlip(30, 1);
  piece->SetLayerNoTurn(50, 0);
  const Bytes bytes = Saved(file);
  EXPECT_EQ(GetI32(bytes, kStylePieceVersionAt), 111);
  CMarkerFile back;
  ASSERT_EQ(Load(back, bytes), 0);
  EXPECT_EQ(Saved(back), bytes);
  const CStylePiece* read = back.FindStyle(1)->GetPiece(0);
  EXPECT_EQ(read->GetLayerNoFlip(30), 1);
  EXPECT_EQ(read->GetLayerNoTurn(50), 0);
  EXPECT_EQ(read->GetLayerNoFlip(1), 1);
}

TEST(MarkerFileFormatTest, AllEmptySizeNamesStoreWidthOneAndNoBytes) {
  CMarkerFile file;
  file.Reset();
  file.CreateLayers(CMarkerFile::kMaxLayers, 120, 1000);
  auto* style = new CMarkerStyle;
  style->SetStyleNumber(3);
  style->SetSizeNames({CString(), CString(), CString()});
  file.AddStyle(std::unique_ptr<CMarkerStyle>(style));
  const Bytes bytes = Saved(file);
  // The style record after the summary's one name: number, flag and filler, path,
  // name, notch-cut flag, option, then size count 3 and width 1 with no names.
  const size_t style0 = kStyleCountAt + 4 + 64 + 4 + 8 + 4;
  EXPECT_EQ(GetI32(bytes, style0), 3);
  const size_t sizes = style0 + 4 + 4 + 256 + 64 + 2 + 4;
  EXPECT_EQ(GetI32(bytes, sizes), 3);
  EXPECT_EQ(GetI32(bytes, sizes + 4), 1);
  EXPECT_EQ(GetI32(bytes, sizes + 8), 0);  // layer 1's set-list count follows at once
  CMarkerFile back;
  ASSERT_EQ(Load(back, bytes), 0);
  EXPECT_EQ(back.FindStyle(3)->GetSizeCount(), 3);
  EXPECT_EQ(Saved(back), bytes);
}

TEST(MarkerFileFormatTest, EmptyPolylinesAndNegativeMarksAreDropped) {
  CMarkerFile file;
  file.Reset();
  file.CreateLayers(CMarkerFile::kMaxLayers, 120, 1000);
  CMarkerLayer* layer = file.GetLayer(0);
  const FPoint one[1] = {{1, 2}};
  layer->GetPolylines().Add(5, one, 1);
  auto* mark = new CLengthMark;
  mark->m_position = -1;
  layer->GetLengthMarks().Insert(-1, std::unique_ptr<CLengthMark>(mark));
  Bytes bytes = Saved(file);
  // Layer 1 starts after the styles and the layer count: rules flag, mark count...
  const size_t layer0 = kStyleCountAt + 16 + 8;
  ASSERT_EQ(GetI32(bytes, layer0 + 4), 1);
  // The polyline's point count becomes 0 with its point taken out: stored, not read.
  const size_t polylines = layer0 + 8 + 4 + 4 + 8 + 0;  // the mark: kind, position, two empty texts
  ASSERT_EQ(GetI32(bytes, polylines), 1);
  ASSERT_EQ(GetI32(bytes, polylines + 8), 1);
  PutI32(bytes, polylines + 8, 0);
  Erase(bytes, polylines + 12, 8);
  CMarkerFile back;
  ASSERT_EQ(Load(back, bytes), 0);
  EXPECT_EQ(back.GetLayer(0)->GetPolylines().GetCount(), 0);
  EXPECT_EQ(back.GetLayer(0)->GetLengthMarks().GetCount(), 0);
}

// Each row spoils one field of a valid file; the load answers 1, names the fault and
// leaves the document cleared with its 50 layers.
TEST(MarkerFileFormatTest, MalformedFilesAreRefused) {
  const Bytes plain = NewMarkerBytes();
  CMarkerFile sampleFile;
  BuildSampleMarker(sampleFile);
  const Bytes sample = Saved(sampleFile);
  const size_t layer0 = kStyleCountAt + 24;  // in the plain file
  // The first placed piece's record; its shape group's 16-bit shape count follows the
  // box, two empty names and two empty id lists.
  const CPlacedPiece* first = sampleFile.GetLayer(0)->GetPieces().GetAt(0);
  const size_t piece0 = Find(sample, Written([&](CFileStream& s) { return first->Write(s); }));
  ASSERT_NE(piece0, std::string::npos);
  struct Row {
    const char* name;
    const Bytes& base;
    std::function<void(Bytes&)> spoil;
    ReadErrorKind kind;
  };
  const Row rows[] = {
      {"file version 281", plain, [](Bytes& b) { PutI32(b, kFileVersionAt, 281); }, ReadErrorKind::kNewerVersion},
      {"file version 0", plain, [](Bytes& b) { PutI32(b, kFileVersionAt, 0); }, ReadErrorKind::kOutOfRange},
      {"style version 101", plain, [](Bytes& b) { PutI32(b, kPlacedVersionAt + 4, 101); },
       ReadErrorKind::kNewerVersion},
      {"shape version 0", plain, [](Bytes& b) { PutI32(b, kShapeVersionsAt + 4, 0); }, ReadErrorKind::kOutOfRange},
      {"primitive version 281", plain, [](Bytes& b) { PutI32(b, kShapeVersionsAt + 8, 281); },
       ReadErrorKind::kNewerVersion},
      {"reserved word 1", plain, [](Bytes& b) { b[kReservedAt] = 1; }, ReadErrorKind::kDamaged},
      {"negative style count", plain, [](Bytes& b) { PutI32(b, kStyleCountAt, -1); }, ReadErrorKind::kOutOfRange},
      {"style count beyond the file", plain, [](Bytes& b) { PutI32(b, kStyleCountAt, 1 << 28); },
       ReadErrorKind::kTruncated},
      {"51 used layers", plain, [](Bytes& b) { PutI32(b, kStyleCountAt + 4, 51); }, ReadErrorKind::kOutOfRange},
      {"name width 257", sample, [](Bytes& b) { PutI32(b, kStyleCountAt + 4 + 128 + 4, 257); },
       ReadErrorKind::kOutOfRange},
      {"51 layer records", plain, [](Bytes& b) { PutI32(b, kStyleCountAt + 20, 51); }, ReadErrorKind::kOutOfRange},
      {"negative layer count", plain, [](Bytes& b) { PutI32(b, kStyleCountAt + 20, -2); },
       ReadErrorKind::kOutOfRange},
      {"bed count 11", plain, [&](Bytes& b) { PutI32(b, layer0 + 32, 11); }, ReadErrorKind::kOutOfRange},
      {"negative piece count", plain, [&](Bytes& b) { PutI32(b, layer0 + 32 + 4 + 160 + 20 + 4 + 12, -1); },
       ReadErrorKind::kOutOfRange},
      {"negative layer name length", plain,
       [&](Bytes& b) { PutI32(b, layer0 + 32 + 4 + 160 + 20 + 4 + 12 + 4 + 4 + 4, -3); },
       ReadErrorKind::kOutOfRange},
      {"negative shape count in a piece", sample,
       [&](Bytes& b) {
         b[piece0 + 32] = 0xFF;
         b[piece0 + 33] = 0xFF;
       },
       ReadErrorKind::kDamaged},
      {"cut in the last layer", plain, [](Bytes& b) { b.resize(b.size() - 3); }, ReadErrorKind::kTruncated},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes bytes = row.base;
    row.spoil(bytes);
    CMarkerFile file;
    CReadError error;
    EXPECT_EQ(Load(file, bytes, &error), 1);
    EXPECT_EQ(error.kind, row.kind) << error.Describe();
    EXPECT_EQ(file.GetLayerCount(), 50);
    EXPECT_EQ(file.GetStyleCount(), 0);
    EXPECT_EQ(file.GetLayer(0)->GetPieceCount(), 0);
  }
}

// Another program cuts the file short in place while it is loaded: the load fails as
// damaged and leaves the document cleared, and the program goes on.
TEST(MarkerFileFormatTest, FileCutShortWhileLoadedIsRefusedAsDamaged) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  const std::string path = folder.Path() + "/cut.pxm";
  CMarkerFile original;
  BuildSampleMarker(original, 2000);
  ASSERT_EQ(original.SaveFile(path.c_str()), 0);
  const size_t size = Saved(original).size();
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  ASSERT_GT(size, 8 * page);
  CMarkerFile file;
  file.Reset();
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  CFileStream in;
  ASSERT_TRUE(in.Open(path.c_str(), 0));
  int32_t version = 0;
  ASSERT_TRUE(in.Reader()->ReadI32(version));
  ASSERT_TRUE(in.Reader()->Seek(0));
  // At a page's start, so the first byte read past the cut is one the file lacks.
  ASSERT_EQ(::truncate(path.c_str(), off_t(size / 2 / page * page)), 0);
  EXPECT_EQ(file.Load(in), 1);
  EXPECT_EQ(in.LastReadError().kind, ReadErrorKind::kDamaged) << in.LastReadError().Describe();
  EXPECT_EQ(file.GetLayerCount(), 50);
  EXPECT_EQ(file.GetStyleCount(), 0);
  EXPECT_EQ(file.GetLayer(0)->GetPieceCount(), 0);
}

// Placed-piece keys that cannot be are refused; the style piece's key is taken as is.
TEST(MarkerFileFormatTest, PlacedPieceKeysAreTested) {
  CMarkerFile file;
  BuildSampleMarker(file);
  const Bytes bytes = Saved(file);
  const CPlacedPiece* piece = file.GetLayer(0)->GetPieces().GetAt(0);
  const Bytes record = Written([&](CFileStream& s) { return piece->Write(s); });
  const Bytes group = Written([&](CFileStream& s) { return piece->WriteWithFillItems(s); });
  const size_t key = Find(bytes, record) + group.size();
  struct Row {
    const char* name;
    size_t field;  // 0 style, 1 piece, 2 size, 3 side
    int32_t value;
    int expected;
  };
  const Row rows[] = {{"style 0", 0, 0, 1},
                      {"size 0", 2, 0, 1},
                      {"side 3", 3, 3, 1},
                      {"side 0", 3, 0, 1},
                      {"piece 0 is not tested", 1, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes spoiled = bytes;
    PutI32(spoiled, key + 4 * row.field, row.value);
    CMarkerFile back;
    EXPECT_EQ(Load(back, spoiled), row.expected);
  }
}

TEST(MarkerFileFormatTest, HandBuiltVersion100FileReads) {
  // Version 100: the version records, 40 reserved bytes without a word, records 2
  // to 13, then straight the summary.
  const Bytes current = NewMarkerBytes();
  Bytes old;
  const auto append32 = [&old](int32_t v) {
    old.insert(old.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  };
  append32(100);
  old.insert(old.end(), 40, 0);
  for (int32_t v : {110, 280, 100, 280, 100, 100, 100, 100, 100, 100, 100, 100}) append32(v);
  old.insert(old.end(), current.begin() + kSummaryAt, current.end());
  CMarkerFile file;
  CReadError error;
  ASSERT_EQ(Load(file, old, &error), 0) << error.Describe();
  EXPECT_EQ(Saved(file), current);
}

TEST(MarkerFileFormatTest, SummaryOnlyHandsBackTextsAndNames) {
  CMarkerFile file;
  BuildSampleMarker(file);
  file.GetLayer(2)->SetName(CString("A longer fabric name"));
  const Bytes bytes = Saved(file);
  CMarkerFile preview;
  preview.CreateLayers(50, 100, 100);
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  char h1[32], h2[20], h3[32];
  int32_t styles = -1, used = -1, stride = -1;
  HeapBlock<char> heldStyles(static_cast<char*>(AllocMem(8)));  // an earlier block, freed by the call
  HeapBlock<char> heldLayers;
  ASSERT_EQ(preview.ReadSummaryOnly(in, h1, h2, h3, &styles, heldStyles.slot(), &used, &stride, heldLayers.slot()), 0);
  const char* styleNames = heldStyles.get();
  const char* layerNames = heldLayers.get();
  EXPECT_EQ(preview.GetLayerCount(), 0);  // it resets the document
  EXPECT_EQ(std::string(h1), "Spring order 17");
  EXPECT_EQ(std::string(h3), "Checked");
  ASSERT_EQ(styles, 2);
  EXPECT_STREQ(styleNames + 64, "Skirt02");
  ASSERT_EQ(used, 1);
  EXPECT_EQ(stride, 21);
  EXPECT_STREQ(layerNames, "Denim");
}

TEST(MarkerFileFormatTest, SummaryOnlyRefusesBadCounts) {
  struct Row {
    const char* name;
    size_t at;
    int32_t value;
  };
  const Row rows[] = {{"negative style count", kStyleCountAt, -1},
                      {"style count beyond the file", kStyleCountAt, 1 << 30},
                      {"51 used layers", kStyleCountAt + 4 + 128, 51},
                      {"name width 257", kStyleCountAt + 4 + 128 + 4, 257},
                      {"negative name width", kStyleCountAt + 4 + 128 + 4, -1}};
  const Bytes sample = SampleBytes();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes bytes = sample;
    PutI32(bytes, row.at, row.value);
    CMarkerFile preview;
    CFileStream in;
    in.OpenBytes(bytes.data(), bytes.size());
    char h1[32], h2[20], h3[32];
    int32_t styles = 0, used = 0, stride = 0;
    char* styleNames = nullptr;
    char* layerNames = nullptr;
    EXPECT_EQ(preview.ReadSummaryOnly(in, h1, h2, h3, &styles, &styleNames, &used, &stride, &layerNames), 1);
    EXPECT_EQ(styleNames, nullptr);
    EXPECT_EQ(layerNames, nullptr);
  }
}

TEST(MarkerFileFormatTest, FabricFilesRoundTripInBothForms) {
  CMarkerFile file;
  BuildSampleMarker(file);
  const CMarkerLayer& layer = *file.GetLayer(0);
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    const Bytes bytes = Written([&](CFileStream& s) { return layer.WriteStandalone(s, flag); });
    if (flag == 0) {
      EXPECT_EQ(GetI32(bytes, 0), 280);
      EXPECT_EQ(GetI32(bytes, 4), 100);
    } else {
      EXPECT_EQ(bytes.size(), 7u * 4 + 4 + 6);  // the settings and "Denim" with its NUL
    }
    CMarkerLayer back;
    CFileStream in;
    in.OpenBytes(bytes.data(), bytes.size());
    ASSERT_EQ(back.ReadStandalone(in, flag), 0) << in.LastReadError().Describe();
    EXPECT_TRUE(in.Reader()->AtEnd());
    EXPECT_EQ(Written([&](CFileStream& s) { return back.WriteStandalone(s, flag); }), bytes);
    EXPECT_EQ(back.GetBedCount(), 2);
    EXPECT_EQ(back.GetPieceCount(), flag == 0 ? layer.GetPieceCount() : 0);
  }
  // A fabric file names newer versions than this program reads: refused.
  Bytes bytes = Written([&](CFileStream& s) { return layer.WriteStandalone(s, 0); });
  PutI32(bytes, 4, 101);
  CMarkerLayer back;
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  EXPECT_EQ(back.ReadStandalone(in, 0), 1);
  EXPECT_EQ(in.LastReadError().kind, ReadErrorKind::kNewerVersion);
}

// One file's versions never change how the next is read: a version-100 file read
// first leaves the next, current file read with its own shape-data versions.
TEST(MarkerFileFormatTest, VersionsStayWithTheirStream) {
  const Bytes current = SampleBytes();
  Bytes old = NewMarkerBytes();
  Erase(old, kShapeVersionsAt, 12);
  Erase(old, kReservedAt, 2);
  PutI32(old, kFileVersionAt, 100);
  CMarkerFile first, second;
  ASSERT_EQ(Load(first, old), 0);
  ASSERT_EQ(Load(second, current), 0);
  EXPECT_EQ(Saved(second), current);
  ASSERT_EQ(Load(first, current), 0);
  EXPECT_EQ(Saved(first), current);
}

TEST(MarkerFileFormatTest, FailedSaveKeepsThePreviousFile) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  const std::string path = folder.Path() + "/order.pxm";
  CMarkerFile file;
  BuildSampleMarker(file);
  ASSERT_EQ(file.SaveFile(path.c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  const Bytes before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(before, Saved(file));
  // A size name too long for any reader makes the save fail midway.
  file.FindStyle(2)->SetSizeNames({CString(std::string(5000, 'x').c_str()), CString("M"), CString("L")});
  EXPECT_EQ(file.SaveFile(path.c_str()), 1);
  std::ifstream again(path, std::ios::binary);
  const Bytes after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, before);
}

}  // namespace
