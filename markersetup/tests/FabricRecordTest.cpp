// Fabric files: the record file's sizes and round trip, its reader against damaged
// files, the whole-layer file, and the file choice.
#include "markersetup/FabricRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "marker/MarkerLayer.h"
#include "markersetup/tests/FabricDialogKit.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The paired fields hold different values (origins 1.5 and 0.25, angles 0 and 90), so a reader or
// writer that swaps them fails the comparison. index and inUse are left alone because the file
// does not hold them.
CFabricRecord Sample(const char* name, std::vector<float> cells1, std::vector<float> cells2) {
  CFabricRecord r;
  r.SetName(name);
  r.width = 150.0f;
  r.length = 800.0f;
  r.bedCount = 3;
  r.shape = 1;
  r.kind = 2;
  r.skewAngle = 60.0f;
  r.origin1 = 1.5f;
  r.origin2 = 0.25f;
  r.angle1 = 0.0f;
  r.angle2 = 90.0f;
  r.cells1 = std::move(cells1);
  r.cells2 = std::move(cells2);
  return r;
}

// Copies the bytes instead of casting the pointer, so the position needs no alignment. The caller
// makes sure that four bytes exist there.
int32_t I32At(const Bytes& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Overwrites four bytes in place and never grows the buffer, so the field must already be there.
void PutI32(Bytes& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The floats are compared exactly, since the file should return the very same values. index and
// inUse are left out; the round trip test checks them separately.
bool SameFields(const CFabricRecord& a, const CFabricRecord& b) {
  return a.Name() == b.Name().GetString() && a.width == b.width && a.length == b.length &&
         a.bedCount == b.bedCount && a.shape == b.shape && a.kind == b.kind && a.skewAngle == b.skewAngle &&
         a.origin1 == b.origin1 && a.origin2 == b.origin2 && a.angle1 == b.angle1 && a.angle2 == b.angle2 &&
         a.cells1 == b.cells1 && a.cells2 == b.cells2;
}

TEST(FabricRecordFile, SizesFollowTheNameAndTheCells) {
  // 52 bytes are ten fixed fields, two cell counts and the name size, four bytes each. Each cell
  // adds 4, and a name adds its length plus a closing zero: Denim with five cells is 52 + 20 + 6 =
  // 78.
  struct Case {
    const char* name;
    std::vector<float> cells1, cells2;
    size_t size;
  } cases[] = {
      {"A", {}, {}, 54},
      {"", {}, {}, 52},
      {"Denim", {2.5f, 3.0f}, {1.0f, 1.0f, 2.0f}, 72 + 6},
      {"", {2.5f, 3.0f}, {1.0f, 1.0f, 2.0f}, 72},
  };
  for (const Case& c : cases) {
    const Bytes b = BuildFabricRecordBytes(Sample(c.name, c.cells1, c.cells2));
    EXPECT_EQ(b.size(), c.size) << c.name;
    // 48 is the 40 bytes of fixed fields plus the two cell counts.
    const size_t nameSizeAt = 48 + 4 * (c.cells1.size() + c.cells2.size());
    const int32_t len = static_cast<int32_t>(std::strlen(c.name));
    // The stored size includes the closing zero, except that an empty name is stored as 0 with no
    // bytes after it.
    EXPECT_EQ(I32At(b, nameSizeAt), len == 0 ? 0 : len + 1) << c.name;
    if (len > 0) EXPECT_EQ(b.back(), 0) << c.name;
  }
}

TEST(FabricRecordFile, WriteReadWriteGivesTheSameBytesAndFields) {
  // The first name has 20 characters and is stored with size 21, one below the 22 that the damage
  // test expects to be refused.
  const CFabricRecord cases[] = {
      Sample("Check 20 bytes long!", {2.5f, 3.0f, 0.125f}, {4.0f}),
      Sample("", {}, {}),
      Sample("x", {}, {7.0f, 7.0f}),
  };
  for (const CFabricRecord& written : cases) {
    const Bytes first = BuildFabricRecordBytes(written);
    CFabricRecord read;
    // Set before reading, so that a reader that resets the whole row would be noticed.
    read.index = 7;
    read.inUse = 1;
    ASSERT_EQ(ParseFabricRecord(first, read), kFabricFileOk) << written.Name().GetString();
    EXPECT_TRUE(SameFields(written, read)) << written.Name().GetString();
    EXPECT_EQ(read.index, 7);  // not stored: the row keeps its own
    EXPECT_EQ(read.inUse, 1);
    // Writing the read record again also covers what SameFields might miss in the layout.
    EXPECT_EQ(BuildFabricRecordBytes(read), first);
  }
}

TEST(FabricRecordFile, ReadingReplacesNameAndCellsEvenWhenEmpty) {
  // The row starts with a longer name and more cells than the file, so anything left over from it
  // would show.
  CFabricRecord row = Sample("Old name", {1, 2, 3}, {4, 5});
  ASSERT_EQ(ParseFabricRecord(BuildFabricRecordBytes(Sample("", {}, {})), row), kFabricFileOk);
  EXPECT_EQ(row.Name(), "");
  // The whole buffer is checked, because comparing the name as text stops at the first zero and
  // would not see the old characters behind it.
  for (char c : row.name) EXPECT_EQ(c, 0);
  EXPECT_TRUE(row.cells1.empty());
  EXPECT_TRUE(row.cells2.empty());
}

// Every way a record file can be damaged is refused with where and what, and the row
// keeps every value it had.
TEST(FabricRecordFile, DamagedFilesAreRefusedAndTheRowIsUnchanged) {
  const Bytes good = BuildFabricRecordBytes(Sample("Plaid", {2.5f, 3.0f}, {1, 1, 2}));
  // The first count follows the 40 bytes of fixed fields, the second follows two cells at 52, and
  // the name size follows three cells at 68; the whole file is 78 bytes.
  const size_t cells1At = 40, cells2At = 40 + 4 + 8, nameAt = cells2At + 4 + 12;
  struct Case {
    std::string what;
    Bytes bytes;
    ReadErrorKind kind;
    const char* field;
  };
  std::vector<Case> cases;
  // Cut at the start of every field and inside the name.
  const struct {
    // The number of bytes kept, so the field that starts there is the first one missing: a cut at
    // 8 leaves width and length and must name the bed count. Missing cells are reported under
    // their count.
    size_t at;
    const char* field;
  } cuts[] = {{0, "width"},
              {4, "length"},
              {8, "bed count"},
              {20, "skew angle"},
              {36, "width-family angle"},
              {cells1At, "length cell count"},
              {cells1At + 4, "length cell count"},  // two cells announced, none there
              {cells2At, "width cell count"},
              {cells2At + 8, "width cell count"},
              {nameAt, "name size"},
              {nameAt + 2, "name size"},
              {nameAt + 4, "name"},
              {good.size() - 1, "name"}};
  for (const auto& cut : cuts)
    cases.push_back({"cut at " + std::to_string(cut.at), Bytes(good.begin(), good.begin() + long(cut.at)),
                     ReadErrorKind::kTruncated, cut.field});
  Bytes many = good;
  PutI32(many, cells1At, 100);  // within the limit, beyond the bytes
  cases.push_back({"length cells beyond the bytes", many, ReadErrorKind::kTruncated, "length cell count"});
  Bytes huge = good;
  // At four bytes a cell this count would overflow 32 bits, so the count itself has to be refused
  // as out of range, not reported as missing bytes.
  PutI32(huge, cells2At, 0x7fffffff);
  cases.push_back({"width cells beyond the limit", huge, ReadErrorKind::kOutOfRange, "width cell count"});
  Bytes negative = good;
  PutI32(negative, cells1At, -1);
  cases.push_back({"negative cell count", negative, ReadErrorKind::kOutOfRange, "length cell count"});
  // 22 is just over the longest name accepted above, and 1000 is far over it.
  for (int32_t size : {22, 1000}) {
    Bytes longName = good;
    longName.resize(nameAt);
    // As many bytes follow as the size announces, so the limit is the only reason left to refuse
    // the file.
    longName.resize(nameAt + 4 + size_t(size), 'n');
    PutI32(longName, nameAt, size);
    cases.push_back({"name size " + std::to_string(size), longName, ReadErrorKind::kOutOfRange, "name size"});
  }
  Bytes trailing = good;
  // The record is complete without this zero; the reader must also insist that the file ends after
  // the name.
  trailing.push_back(0);
  cases.push_back({"a byte after the name", trailing, ReadErrorKind::kDamaged, "bytes after the name"});

  for (const Case& c : cases) {
    CFabricRecord row = Sample("Row", {9.0f}, {});
    // The row's own bytes serve as a snapshot that covers all the stored fields at once, including
    // the name and the cells.
    const Bytes before = BuildFabricRecordBytes(row);
    CReadError error;
    EXPECT_EQ(ParseFabricRecord(c.bytes, row, &error), kFabricFileFailed) << c.what;
    EXPECT_EQ(error.kind, c.kind) << c.what << ": " << error.Describe();
    EXPECT_STREQ(error.field, c.field) << c.what;
    // The message has to say where in the file the reader stopped, not only which field it was
    // reading.
    EXPECT_NE(error.Describe().find("offset"), std::string::npos) << c.what;
    EXPECT_EQ(BuildFabricRecordBytes(row), before) << c.what;
  }
}

TEST(FabricRecordFile, ANegativeNameSizeIsTheThirdResultAndChangesNothing) {
  Bytes b = BuildFabricRecordBytes(Sample("", {5.0f}, {}));
  // With an empty name the name size is the last field, so it sits in the final four bytes.
  PutI32(b, b.size() - 4, -3);
  CFabricRecord row = Sample("Row", {9.0f}, {});
  const Bytes before = BuildFabricRecordBytes(row);
  // A result of its own, apart from the general failure, so callers can tell the two cases from
  // each other.
  EXPECT_EQ(ParseFabricRecord(b, row), kFabricFileNegativeName);
  EXPECT_EQ(BuildFabricRecordBytes(row), before);
}

// The file choice and the files, on a private program folder.
using FabricFiles = FabricDialogTest;

TEST_F(FabricFiles, ASavedRecordOpensIntoAnotherRow) {
  const CFabricRecord saved = Sample("Stripe", {1.0f, 2.0f}, {});
  const std::string path = folder / "Data/fabric";
  // The hook answers the file dialog in place of a user, so the queued path has to be pushed
  // before the call.
  CommonDialogHook::PushFiles({CString(path.c_str())});
  ASSERT_EQ(SaveFabricRecord(saved, nullptr), kFabricFileOk);
  ASSERT_TRUE(folder.Has("Data/fabric.stf"));  // the extension added
  // The fixed part of 52, two cells of 4 bytes, and the six letters of Stripe with a closing zero.
  EXPECT_EQ(folder.Read("Data/fabric.stf").size(), 52u + 8u + 7u);

  CFabricRecord row;
  CommonDialogHook::PushFiles({CString((path + ".stf").c_str())});
  ASSERT_EQ(LoadFabricRecord(row, nullptr), kFabricFileOk);
  EXPECT_TRUE(SameFields(saved, row));
  // A cancelled choice is success and leaves the row alone.
  CommonDialogHook::PushCancel();
  CFabricRecord untouched = Sample("Keep", {}, {});
  EXPECT_EQ(LoadFabricRecord(untouched, nullptr), kFabricFileOk);
  EXPECT_EQ(untouched.Name(), "Keep");
}

TEST_F(FabricFiles, ASaveOverAnExistingFileAsksFirst) {
  const std::string path = folder / "Data/Old.STF";  // already ends in the extension
  ASSERT_TRUE(folder.Write("Data/Old.STF", "previous"));
  CommonDialogHook::PushFiles({CString(path.c_str())});
  // Answering No is no failure: the call still reports success, but the old content must remain.
  MessageBoxHook::PushAnswer(IDNO);
  EXPECT_EQ(SaveFabricRecord(Sample("New", {}, {}), nullptr), kFabricFileOk);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(folder.Read("Data/Old.STF"), "previous");
  CommonDialogHook::PushFiles({CString(path.c_str())});
  MessageBoxHook::PushAnswer(IDYES);
  EXPECT_EQ(SaveFabricRecord(Sample("New", {}, {}), nullptr), kFabricFileOk);
  // The upper-case extension counts as present, so no second one is added.
  EXPECT_FALSE(folder.Has("Data/Old.STF.stf"));
  // 52 bytes plus New and its closing zero; the old content is replaced, not appended to.
  EXPECT_EQ(folder.Read("Data/Old.STF").size(), 56u);
}

TEST_F(FabricFiles, AWholeLayerFileReplacesTheLayerOnlyWhenItReadsWhole) {
  CMarkerLayer source;
  source.SetName("Tartan");
  source.SetWidth(140.0f);
  source.SetLength(900.0f);
  const float cells[] = {2.0f, 3.0f};
  source.GetRules().SetSpacings(2, cells);
  const std::string path = folder / "Data/layer.stf";
  ASSERT_EQ(SaveLayerFile(path.c_str(), source), 0);
  const std::string bytes = folder.Read("Data/layer.stf");
  // Stops the test here if the file is too short to hold the eight bytes compared next.
  ASSERT_GE(bytes.size(), 8u);
  // The length is passed explicitly because the literal contains zero bytes and would otherwise
  // end at the first of them.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x18\x01\x00\x00\x64\x00\x00\x00", 8));

  CMarkerLayer target;
  // The target starts with another name and width, so a load that changes nothing cannot pass.
  target.SetName("Plain");
  target.SetWidth(100.0f);
  ASSERT_EQ(LoadLayerFile(path.c_str(), target), 0);
  CString name;
  target.GetName(name);
  EXPECT_EQ(name, "Tartan");
  EXPECT_EQ(target.GetWidth(), 140.0f);
  EXPECT_EQ(target.GetRules().GetSpacingCount(), 2);
  CFileStream a, b;
  a.OpenMemory();
  b.OpenMemory();
  // Comparing the written form of both layers covers whatever it holds beyond the name, width and
  // spacings checked above.
  source.WriteStandalone(a, 0);
  target.WriteStandalone(b, 0);
  const auto x = a.Writer()->Bytes(), y = b.Writer()->Bytes();
  EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end()));

  // Cut short: refused with the reader's error, the layer as it was.
  ASSERT_TRUE(folder.Write("Data/cut.stf", bytes.substr(0, bytes.size() / 2)));
  // The layer gets a name and spacings of its own, so a load that fills it in before noticing the
  // cut would be seen.
  CMarkerLayer kept;
  kept.SetName("Kept");
  kept.GetRules().SetSpacings(2, cells);
  CReadError error;
  EXPECT_EQ(LoadLayerFile((folder / "Data/cut.stf").c_str(), kept, &error), 1);
  EXPECT_FALSE(error.Ok());
  kept.GetName(name);
  EXPECT_EQ(name, "Kept");
  EXPECT_EQ(kept.GetRules().GetSpacingCount(), 2);
}

}  // namespace
