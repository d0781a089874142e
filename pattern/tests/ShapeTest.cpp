// Shapes: the record in its current and older forms, malformed records, the factory,
// copying, the mirror flag rule, filter bits, line-style data and the drawing cache.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "pattern/ShapeGroup.h"
#include "testkit/GeomSamples.h"
#include "pattern/tests/RecordStream.h"
#include "testkit/RecordingPainter.h"

namespace {

using Style = std::vector<uint8_t>;

// Points go in as a flat run of x, y floats; for points, lines and curves the untyped second
// argument is the address of the point count. A failed ASSERT in these helpers ends the helper
// alone, and the calling test runs on.
void SetPoint(CShape& s, float x, float y) {
  const float p[] = {x, y};
  const int16_t n = 1;
  ASSERT_EQ(s.SetGeometry(kGeomPoint, p, &n), 0);
}

void SetLine(CShape& s, float x1, float y1, float x2, float y2) {
  const float p[] = {x1, y1, x2, y2};
  const int16_t n = 2;
  ASSERT_EQ(s.SetGeometry(kGeomLine, p, &n), 0);
}

// The count is 4 though the array holds five pairs. The last pair belongs to the curve without
// being one of its points, so it has to lie directly behind them.
void SetCurve(CShape& s) {
  const float p[] = {0, 0, 2, 1, 4, 0, 6, 2, /* trim cell */ 0.5f, 0.25f};
  const int16_t n = 4;
  ASSERT_EQ(s.SetGeometry(kGeomSmoothCurve, p, &n), 0);
}

// Text geometry takes one anchor point and a whole text record in place of a count. The record
// starts as zeros because the copy leaves out the terminator: the zero behind the last character
// ends the text, which must be shorter than the room after kText.
void SetText(CShape& s, const char* text) {
  std::vector<uint8_t> rec(TextRec::kSize, 0);
  RecSetF32(rec.data(), TextRec::kHeight, 1.5f);
  std::memcpy(rec.data() + TextRec::kText, text, std::strlen(text));
  const float anchor[] = {3, 4};
  ASSERT_EQ(s.SetGeometry(kGeomText, anchor, rec.data()), 0);
}

// Dash bytes count up from 1, so a shifted or swapped byte shows when two blocks are compared. A
// dash takes 16 bytes: 3 dashes fill 48 bytes with 1 to 48, and 21 fill 336, where the value wraps
// to 0 at the 256th byte. Bytes behind the last dash stay zero.
Style DashTable(int16_t count) {
  Style d(CShape::kStyleDataSize, 0);
  RecSetI16(d.data(), StyleData::kWord0, 7);
  RecSetI16(d.data(), StyleData::kWord1, -3);
  RecSetI16(d.data(), StyleData::kDashCount, count);
  for (int i = 0; i < count * 16; ++i) d[StyleData::kDashes + size_t(i)] = uint8_t(i + 1);
  return d;
}

// The loaded user line types the tests pretend: "wave" and "zigzag" in Line/UserDef.
std::string UserLineTypePath(const char* name) {
  char folder[kPathBufferSize], path[kPathBufferSize];
  BuildFilePath("UserDef", g_folders.Path(CDataFolders::kLine), "", folder);
  BuildFilePath(name, folder, ".lin", path);
  return path;
}

// The answer is an index that reading adds to 9901: zigzag at 0 becomes code 9901 and wave at 2
// becomes 9903. An answer of -1 says that the type is not loaded, and the stored code is kept.
struct TestLineTypes : CUserLineTypeFinder {
  int FindUserLineType(const char* path) const override {
    if (UserLineTypePath("zigzag") == path) return 0;
    if (UserLineTypePath("wave") == path) return 2;
    return -1;
  }
};

struct FinderGuard {
  // Registers the address of its own member. The member is built before this body runs and
  // destroyed after the destructor body, so the pointer is withdrawn while the finder still
  // exists.
  FinderGuard() { SetUserLineTypeFinder(&types); }
  ~FinderGuard() { SetUserLineTypeFinder(nullptr); }
  TestLineTypes types;
};

class ShapeRecord : public ::testing::Test {
 protected:
  std::string Write(const CShape& s) {
    return WriteRecord(dir, [&](CFileStream& f) { return s.Write(f); });
  }
  // `streamVersion`: the shape and geometry versions the stream's header declared.
  int Read(const std::string& bytes, CShape& s, int version, long* left = nullptr,
           int streamVersion = ShapeVersion::kCurrent) {
    // Shape and geometry versions move together; the others stay current. With a `version` of 0
    // the shape takes its version from the stream, while another value is handed to it directly.
    CStreamVersions versions = CurrentStreamVersions();
    versions.shape = versions.geometry = streamVersion;
    return ReadRecord(dir, bytes, [&](CFileStream& f) { return s.Read(f, version); }, left, versions);
  }
  TempFolder dir;
  FinderGuard finder;
};

// Compares attributes but not geometry, which callers check through the written bytes or the data
// itself. Style data that is not held reads as a block of zeros, so the memcmp also works for
// shapes with a plain line.
void ExpectSameAttributes(const CShape& a, const CShape& b) {
  EXPECT_EQ(a.GetType(), b.GetType());
  EXPECT_EQ(a.m_id, b.m_id);
  EXPECT_EQ(a.m_colour, b.m_colour);
  EXPECT_EQ(a.m_lineStyle, b.m_lineStyle);
  EXPECT_EQ(a.m_markKind, b.m_markKind);
  EXPECT_EQ(a.m_penWidth, b.m_penWidth);
  EXPECT_EQ(a.m_markSize, b.m_markSize);
  EXPECT_STREQ(a.m_name.c_str(), b.m_name.c_str());
  EXPECT_EQ(a.GetFlags(), b.GetFlags());
  EXPECT_EQ(std::memcmp(a.m_styleData.Get(), b.m_styleData.Get(), CShape::kStyleDataSize), 0);
}

TEST_F(ShapeRecord, CurrentFormRoundTripsEveryVariant) {
  struct Row {
    const char* name;
    std::function<void(CShape&)> make;
  };
  const std::string longName(255, 'n');
  const std::string wavePath = UserLineTypePath("wave");
  const Row kRows[] = {
      {"point with a sized mark and a double-byte name",
       [](CShape& s) {
         SetPoint(s, 1.5f, -2);
         s.m_id = 0x12345;
         s.m_colour = 5;
         s.m_markKind = 12;
         s.m_markSize = 0.4f;
         s.m_penWidth = 2;
         s.m_name.Set("\xb5\xe3 P1");
         s.SetFlags(0x8000);
       }},
      {"line with a name of 255 and side flags",
       [&](CShape& s) {
         SetLine(s, 0, 0, 10, 5);
         s.m_colour = -1;
         s.m_lineStyle = 3;
         s.m_name.Set(longName.c_str());
         s.SetFlags(0x40000 | 0x100000 | 0x1);
       }},
      {"dash table",
       [](CShape& s) {
         SetLine(s, 1, 1, 2, 3);
         ASSERT_EQ(s.SetLineStyle(99, DashTable(3).data()), 0);
       }},
      {"dash table at its room of 21",
       [](CShape& s) {
         SetCurve(s);
         s.SetLineStyle(99, DashTable(21).data());
       }},
      {"user line type",
       [&](CShape& s) {
         SetCurve(s);
         Style d(CShape::kStyleDataSize, 0);
         std::memcpy(d.data() + StyleData::kUserPath, wavePath.data(), wavePath.size());
         // The code has to agree with the finder: wave answers 2, and the read makes 9901 + 2 =
         // 9903 of it. With another code here the shape would come back with a changed line style.
         s.SetLineStyle(9903, d.data());
       }},
      {"text", [](CShape& s) { SetText(s, "Front"); s.m_colour = 7; }},
      {"empty primitive", [](CShape& s) { s.MakeEmpty(); s.m_id = 9; }},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    CShape shape;
    row.make(shape);
    const std::string bytes = Write(shape);
    // A shape without usable geometry writes a lone two-byte zero, so more than two bytes shows
    // that a full record was written.
    ASSERT_GT(bytes.size(), 2u);
    for (int version : {0, ShapeVersion::kCurrent}) {  // the stream's, and an argument
      CShape back;
      // Starts at -1, so the 0 expected below has to be filled in by the read. It shows that the
      // record was consumed to its end.
      long left = -1;
      ASSERT_EQ(Read(bytes, back, version, &left), 0);
      EXPECT_EQ(left, 0);
      ExpectSameAttributes(shape, back);
      EXPECT_EQ(Write(back), bytes);
    }
  }
}

// Every primitive type, as a shape: its record round-trips, a copy writes the same
// bytes (a link kind other than 38 and 39 is not copied), and a group of all of
// them round-trips.
TEST_F(ShapeRecord, EveryPrimitiveTypeRoundTripsAsAShape) {
  CShapeGroup group;
  for (const GeomSample& sample : AllSamples()) {
    SCOPED_TRACE(sample.name);
    auto owned = std::make_unique<CShape>();
    CShape* shape = owned.get();
    // The group takes ownership here and keeps the shape alive, so the raw pointer stays usable.
    // The shape is filled in after it has joined, which is why the group is written after the
    // loop.
    group.AddShape(std::move(owned));
    // A sample with a record passes that record, and one without passes the address of its point
    // count. Both go through the same untyped argument, so the choice has to fit the geometry
    // type.
    const void* second = sample.record.empty() ? static_cast<const void*>(&sample.count)
                                               : sample.record.data();
    ASSERT_EQ(shape->SetGeometry(sample.type, sample.points.data(), second), 0);
    if (sample.linkKind != -1)
      shape->SetLink(sample.linkKind, sample.link.empty() ? nullptr : sample.link.data());
    shape->m_colour = 6;
    shape->m_name.Set(sample.name);
    const std::string bytes = Write(*shape);
    CShape back;
    ASSERT_EQ(Read(bytes, back, 0), 0);
    EXPECT_EQ(Write(back), bytes);
    CShape copy;
    EXPECT_EQ(copy.CopyFrom(*shape), 0);
    // Another link kind is dropped by the copy, so the bytes cannot be compared and the absence of
    // the link is checked instead.
    if (sample.linkKind == -1 || sample.linkKind == kLinkAttach || sample.linkKind == kLinkOutline) {
      EXPECT_EQ(Write(copy), bytes);
    } else {
      EXPECT_EQ(copy.GetLinkKind(), -1);
    }
  }
  const std::string groupBytes = WriteRecord(dir, [&](CFileStream& f) { return group.Write(f); });
  CShapeGroup back;
  ASSERT_EQ(ReadRecord(dir, groupBytes, [&](CFileStream& f) { return back.Read(f); }), 0);
  EXPECT_EQ(back.GetShapeCount(), int(AllSamples().size()));
  EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return back.Write(f); }), groupBytes);
}

TEST_F(ShapeRecord, ShapesWithoutUsableGeometryWriteOneWord) {
  CShape none;
  EXPECT_EQ(none.GetType(), -1);
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.GetFilterBit(), 0);
  EXPECT_EQ(Write(none), I16(0));

  CShape refused;  // a line too short to make leaves an empty line primitive
  // The points lie 0.005 apart, from legs of 0.004 and 0.003.
  const float p[] = {0, 0, 0.004f, 0.003f};
  const int16_t n = 2;
  EXPECT_EQ(refused.SetGeometry(kGeomLine, p, &n), 1);
  EXPECT_EQ(refused.GetType(), kGeomLine);
  EXPECT_EQ(Write(refused), I16(0));

  CShape back;
  SetPoint(back, 1, 1);
  back.m_id = 4;
  EXPECT_EQ(Read(I16(0), back, ShapeVersion::kCurrent), 0);
  EXPECT_EQ(back.GetType(), -1);
  EXPECT_EQ(back.m_id, 4);  // Clear keeps the attributes
}

// A hand-made record of version v: point (type 1) or line (type 2) geometry.
std::string OldRecord(int v, int16_t type, int16_t markKind, int32_t flags, bool withSize,
                      bool withName) {
  std::string s;
  // From kPresenceWord on, one word precedes the shape and another its primitive. Whether size and
  // name are written is the caller's choice, which has to follow the rules of version v, or the
  // fields behind them shift. At version 270 a line with size and name takes 2 + 20 + 4 + 6 + 2 +
  // 18 = 52 bytes.
  if (v >= ShapeVersion::kPresenceWord) s += I16(1);
  s += I32(77) + I16(type) + I32(flags) + I32(3) + I16(0) + I16(markKind) + I16(1);
  if (withSize) s += F32(0.75f);
  if (withName) s += I16(4) + "Back";
  if (v >= ShapeVersion::kPresenceWord) s += I16(1);  // the primitive's presence word
  if (type == 1) return s + F32(5) + F32(6);
  return s + F32(0) + F32(0) + F32(5) + F32(6) + I16(-1);  // line without link
}

TEST_F(ShapeRecord, OlderFormsReadWithTheirDefaults) {
  struct Row {
    const char* name;
    int version;
    int16_t type, markKind;
    int32_t flags;
    bool sizeStored, nameStored;
    const char* nameBefore;  // what the shape held before reading
    uint32_t flagsAfter;
    float sizeAfter;
    const char* nameAfter;
  };
  // In the rows from 210 to 219 the read subtracts 0x200000 when 0x400000 is set: 0x600000 becomes
  // 0x400000, which a swap of the two bits would not give. At 200 and 220 the flags stay as
  // stored. A name held before is left alone at 200 and cleared at 210; from 220 on it comes from
  // the record.
  static const Row kRows[] = {
      {"100: size of a plus mark", 100, 1, 12, 0, true, false, "", 0, 0.75f, ""},
      {"100: no size for mark 99", 100, 1, 99, 0, false, false, "", 0, 0, ""},
      {"101: size for mark 99", 101, 1, 99, 0, true, false, "", 0, 0.75f, ""},
      {"209: no size for a line", 209, 2, 12, 0, false, false, "", 0, 0, ""},
      {"200: flags and an old name stay", 200, 1, 5, 0x400000, false, false, "old", 0x400000, 0, "old"},
      {"210: size always, name cleared", 210, 2, 0, 0x400000, true, false, "old", 0x200000, 0.75f, ""},
      {"215: flag fix-up", 215, 1, 0, 0x400000 | 0x1, true, false, "", 0x200001, 0.75f, ""},
      {"219: fix-up subtracts", 219, 1, 0, 0x600000, true, false, "", 0x400000, 0.75f, ""},
      {"219: no fix-up without 0x400000", 219, 1, 0, 0x200000, true, false, "", 0x200000, 0.75f, ""},
      {"220: name, no fix-up", 220, 2, 0, 0x400000, true, true, "", 0x400000, 0.75f, "Back"},
      {"269: no presence words", 269, 1, 0, 0, true, true, "", 0, 0.75f, "Back"},
      {"270: presence words", 270, 2, 0, 0, true, true, "", 0, 0.75f, "Back"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string bytes =
        OldRecord(row.version, row.type, row.markKind, row.flags, row.sizeStored, row.nameStored);
    // The stream declares the row's version in both passes. The first also passes it as an
    // argument; the second passes 0, so the shape has to take it from the stream.
    for (bool asArgument : {true, false}) {
      SCOPED_TRACE(asArgument ? "version argument" : "stream versions");
      CShape back;
      back.m_name.Set(row.nameBefore);
      long left = -1;
      ASSERT_EQ(Read(bytes, back, asArgument ? row.version : 0, &left, row.version), 0);
      EXPECT_EQ(left, 0);
      EXPECT_EQ(back.GetType(), row.type);
      EXPECT_EQ(back.m_id, 77);
      EXPECT_EQ(back.m_colour, 3);
      EXPECT_EQ(back.m_markKind, row.markKind);
      EXPECT_EQ(back.GetFlags(), row.flagsAfter);
      EXPECT_EQ(back.m_markSize, row.sizeAfter);
      EXPECT_STREQ(back.m_name.c_str(), row.nameAfter);
      float pts[4] = {};
      ASSERT_GE(back.GetPoints(pts), 1);
      // The 5 is the x of the point, at index 0, or of the line's second point, at index 2. A size
      // or name read where none is stored would shift it.
      EXPECT_EQ(pts[row.type == 1 ? 0 : 2], 5.0f);
    }
  }
}

TEST_F(ShapeRecord, UserLineTypesAreLookedUpByTheirFileName) {
  struct Row {
    const char* stored;  // the file name the record carries
    int16_t code;
    std::string path;
  };
  // Folder and extension of the stored name do not count: its last part is put into the UserDef
  // folder with .lin, and that path is looked up. The full path in the third row thus finds wave
  // and gets 9903, although the record carries 9950. An empty name gives an empty path.
  const Row kRows[] = {
      {"wave.lin", 9903, UserLineTypePath("wave")},
      {"zigzag", 9901, UserLineTypePath("zigzag")},
      {"D:\\Old\\Line\\UserDef\\wave.lin", 9903, UserLineTypePath("wave")},
      // A line type that is not loaded keeps its code and path, so that the pattern
      // saves as it was read (it used to become a plain line with no path).
      {"missing.lin", 9950, UserLineTypePath("missing")},
      {"", 9950, ""},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.stored);
    const std::string bytes = I16(1) + I32(1) + I16(2) + I32(0) + I32(0) + I16(9950) + I16(0) +
                              I16(1) + F32(0) + I16(0) + I16(int16_t(std::strlen(row.stored))) +
                              row.stored + I16(1) + F32(0) + F32(0) + F32(1) + F32(1) + I16(-1);
    CShape back;
    ASSERT_EQ(Read(bytes, back, ShapeVersion::kCurrent), 0);
    EXPECT_EQ(back.m_lineStyle, row.code);
    EXPECT_STREQ(reinterpret_cast<const char*>(back.m_styleData.Get() + StyleData::kUserPath),
                 row.path.c_str());
    // Not loaded: the record saves byte for byte as it was read.
    if (row.code == 9950) {
      EXPECT_EQ(Write(back), bytes);
    }
  }
}

TEST_F(ShapeRecord, MalformedRecordsAreRefused) {
  // The head stops before the line style, so rows that use it go on from there with their own
  // fields. The line starts with the primitive's presence word and ends with -1 for no link.
  const std::string head = I32(1) + I16(2) + I32(0) + I32(0);  // id, type, flags, colour
  const std::string line = I16(1) + F32(0) + F32(0) + F32(1) + F32(1) + I16(-1);
  struct Row {
    const char* name;
    std::string bytes;
    int result;
  };
  // Result 2 is for a shape presence word that is neither 0 nor 1; damage behind that word gives
  // 1, and so does a stream without bytes. The row with 22 dashes brings its 22 * 16 = 352 bytes
  // and a complete line, so the count gets it refused and not an early end.
  const Row kRows[] = {
      {"nothing", "", 1},
      {"presence 2", I16(2), 2},
      {"presence -1", I16(-1), 2},
      {"type without a class", I16(1) + I32(1) + I16(99) + I32(0) + I32(0) + I16(0) + I16(0) +
                                   I16(0) + F32(0) + I16(0) + line, 1},
      {"name of 256", I16(1) + head + I16(0) + I16(0) + I16(0) + F32(0) + I16(256) +
                          std::string(256, 'a') + line, 1},
      {"negative name length", I16(1) + head + I16(0) + I16(0) + I16(0) + F32(0) + I16(-2) + line, 1},
      {"name beyond the stream", I16(1) + head + I16(0) + I16(0) + I16(0) + F32(0) + I16(200) + "ab", 1},
      {"22 dashes", I16(1) + head + I16(99) + I16(0) + I16(0) + F32(0) + I16(0) + I16(1) + I16(1) +
                        I16(22) + std::string(22 * 16, 'd') + line, 1},
      {"negative dash count", I16(1) + head + I16(99) + I16(0) + I16(0) + F32(0) + I16(0) + I16(1) +
                                  I16(1) + I16(-1) + line, 1},
      {"line-type name of 300", I16(1) + head + I16(9901) + I16(0) + I16(0) + F32(0) + I16(0) +
                                    I16(300) + std::string(300, 'w') + line, 1},
      {"bad primitive presence", I16(1) + head + I16(0) + I16(0) + I16(0) + F32(0) + I16(0) + I16(3), 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    CShape back;
    EXPECT_EQ(Read(row.bytes, back, ShapeVersion::kCurrent), row.result);
  }
}

TEST_F(ShapeRecord, TruncatedRecordsFail) {
  CShape shape;
  SetCurve(shape);
  shape.m_name.Set("Side seam");
  shape.SetLineStyle(99, DashTable(2).data());
  const std::string bytes = Write(shape);
  // Cuts the record at each length below the full one. With 0 or 1 byte the presence word is
  // incomplete, which is a failed read, 1, and not a bad word, 2. The name and dash table make
  // cuts fall inside parts of variable length too.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    CShape back;
    EXPECT_EQ(Read(bytes.substr(0, n), back, ShapeVersion::kCurrent), 1);
  }
}

TEST(ShapeVersionRecord, WritesTheCurrentVersionAndReadsAny) {
  TempFolder dir;
  // The first argument picks the direction, 1 to write and 2 to read. The version takes four
  // bytes, so the two-byte stream below is too short.
  EXPECT_EQ(WriteRecord(dir, [](CFileStream& f) { return WriteShapeVersion(1, f); }), I32(280));
  const CStreamVersions fresh;  // as a stream opens
  int inForce = 0;
  auto readVersion = [&](CFileStream& f) {
    const int16_t r = WriteShapeVersion(2, f);
    inForce = GetShapeVersion(f);
    return r;
  };
  EXPECT_EQ(ReadRecord(dir, I32(215), readVersion, nullptr, fresh), 0);
  EXPECT_EQ(inForce, 215);
  EXPECT_EQ(ReadRecord(dir, I16(1), readVersion, nullptr, fresh), 1);
  EXPECT_EQ(inForce, ShapeVersion::kAtStart) << "a failed read keeps the version in force, on its own stream only";
}

TEST(Shape, SetGeometryKeepsLinkAndFlagsAcrossTypes) {
  CShape shape;
  SetLine(shape, 0, 0, 4, 0);
  uint8_t link[LinkRec::kSize38];
  for (size_t i = 0; i < sizeof link; ++i) link[i] = uint8_t(i * 3);
  ASSERT_EQ(shape.SetLink(kLinkAttach, link), 0);
  shape.SetFlags(0x80000 | 0x10);

  // Four pairs for a count of three: the smooth curve takes one more pair behind its points, here
  // zeros.
  const float p[] = {0, 0, 1, 1, 2, 0, 0, 0};
  const int16_t three = 3;
  ASSERT_EQ(shape.SetGeometry(kGeomSmoothCurve, p, &three), 0);
  EXPECT_EQ(shape.GetType(), kGeomSmoothCurve);
  EXPECT_EQ(shape.GetFlags(), 0x80010u);
  HeapBlock<void> back;
  EXPECT_EQ(shape.GetLink(back.out()), kLinkAttach);
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(std::memcmp(back.get(), link, sizeof link), 0);

  EXPECT_EQ(shape.SetGeometry(99, p, &three), 1);  // no such primitive: nothing changes
  EXPECT_EQ(shape.GetType(), kGeomSmoothCurve);
  EXPECT_EQ(shape.GetFlags(), 0x80010u);

  // Both points are the same, so there is no line to make. A shape that already has geometry keeps
  // it after such a refusal, whereas one without geometry is left with an empty line primitive.
  const float dot[] = {1, 1, 1, 1};
  const int16_t two = 2;
  EXPECT_EQ(shape.SetGeometry(kGeomLine, dot, &two), 1);  // refused points lose nothing
  EXPECT_EQ(shape.GetType(), kGeomSmoothCurve);
  EXPECT_TRUE(shape.IsValid());
  EXPECT_EQ(shape.GetFlags(), 0x80010u);
  EXPECT_EQ(shape.GetLink(back.out()), kLinkAttach);
}

TEST(Shape, MirrorTogglesTheStyledLineDirectionAndSwapsMarkSides) {
  struct Row {
    int16_t lineStyle;
    uint32_t flags, afterOnce;
  };
  // Two rules are combined. Line styles 99 and 9901 toggle 0x100000, while 9900 and 5 leave it
  // alone. Independently, 0x40000 and 0x80000 change places, and when both are set 0x80000
  // remains. So style 99 with 0x40001 gives 0x80000, the untouched 0x1 and the toggled 0x100000,
  // together 0x180001.
  static const Row kRows[] = {
      {99, 0, 0x100000},         {99, 0x100000, 0},          {9901, 0, 0x100000},
      {9900, 0, 0},              {5, 0x100000, 0x100000},    {0, 0x40000, 0x80000},
      {0, 0x80000, 0x40000},     {0, 0xC0000, 0x80000},      {99, 0x40001, 0x180001},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(testing::Message() << row.lineStyle << " " << std::hex << row.flags);
    // Flags and cache mark have to change even when the shape has no primitive to mirror.
    for (bool withPrimitive : {true, false}) {
      CShape shape;
      if (withPrimitive) SetLine(shape, 1, 0, 3, 0);
      shape.m_lineStyle = row.lineStyle;
      shape.SetFlags(row.flags);
      shape.m_cacheCurrent = 1;
      shape.Mirror(2, FPoint{0, 0}, FPoint{0, 1});  // the vertical axis through 0
      EXPECT_EQ(shape.GetFlags(), row.afterOnce);
      EXPECT_EQ(shape.m_cacheCurrent, 0);
      if (withPrimitive) {
        float pts[4];
        ASSERT_EQ(shape.GetPoints(pts), 2);
        EXPECT_FLOAT_EQ(pts[0], -1);
      }
    }
  }
  CShape twice;
  SetLine(twice, 1, 0, 3, 0);
  twice.m_lineStyle = 99;
  twice.Mirror(2, FPoint{0, 0}, FPoint{0, 1});
  twice.Mirror(2, FPoint{0, 0}, FPoint{0, 1});
  EXPECT_EQ(twice.GetFlags(), 0u);
}

TEST(Shape, FilterBitByTypeAndLink) {
  struct Row {
    const char* name;
    std::function<void(CShape&)> make;
    int32_t bit;
  };
  // A link changes the bit: a plain line gives 1, a line with kLinkAttach 2, and a curve with
  // kLinkOutline 4. An empty primitive still gives 1, unlike a shape with no primitive, which
  // gives 0.
  const Row kRows[] = {
      {"line", [](CShape& s) { SetLine(s, 0, 0, 1, 0); }, 1},
      {"line, kind 38", [](CShape& s) { SetLine(s, 0, 0, 1, 0); s.SetLinkKind(kLinkAttach); }, 2},
      {"curve, kind 39", [](CShape& s) { SetCurve(s); s.SetLinkKind(kLinkOutline); }, 4},
      {"point", [](CShape& s) { SetPoint(s, 0, 0); }, 64},
      {"text", [](CShape& s) { SetText(s, "t"); }, 16},
      {"empty primitive", [](CShape& s) { s.MakeEmpty(); }, 1},
      {"no primitive", [](CShape&) {}, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    CShape shape;
    row.make(shape);
    EXPECT_EQ(shape.GetFilterBit(), row.bit);
  }
  CShape polyline;  // a polyline's link does not count
  const float p[] = {0, 0, 1, 0, 1, 1};
  const int16_t n = 3;
  ASSERT_EQ(polyline.SetGeometry(kGeomPolyline, p, &n), 0);
  polyline.SetLinkKind(kLinkOutline);
  EXPECT_EQ(polyline.GetFilterBit(), 1);
}

TEST(Shape, LineStyleDataFollowsTheCode) {
  const Style dashes = DashTable(4);
  CShape shape;
  SetLine(shape, 0, 0, 1, 1);
  shape.m_cacheCurrent = 1;
  shape.SetLineStyle(0, dashes.data());
  EXPECT_EQ(shape.m_cacheCurrent, 1);  // same code: the cache stays current
  Style out(CShape::kStyleDataSize, 0xEE);
  EXPECT_EQ(shape.GetLineStyleData(out.data()), 1);
  EXPECT_EQ(out, Style(CShape::kStyleDataSize, 0));  // plain codes keep no data

  shape.SetLineStyle(99, dashes.data());
  EXPECT_EQ(shape.m_cacheCurrent, 0);
  EXPECT_EQ(shape.GetLineStyleData(out.data()), 99);
  EXPECT_EQ(out, dashes);

  shape.SetLineStyle(5, dashes.data());
  EXPECT_EQ(Style(shape.m_styleData.Get(), shape.m_styleData.Get() + CShape::kStyleDataSize),
            Style(CShape::kStyleDataSize, 0));

  CShape none;  // without a valid primitive there is nothing to give
  // The buffer still holds the dashes from above, so the zeros checked below are written by the
  // next call. Its answer is 1, as for a plain line, although style 99 was asked for.
  none.SetLineStyle(99, dashes.data());
  EXPECT_EQ(none.GetLineStyleData(out.data()), 1);
  EXPECT_EQ(out, Style(CShape::kStyleDataSize, 0));
}

// Style data and names are held out of line: none held must read as zeros and an
// empty name, whatever was held before, and a name stays a terminated text of 255.
TEST(Shape, OutOfLineStyleDataAndNameReadAsTheFixedFieldsDid) {
  CShapeStyleData style;
  EXPECT_FALSE(style.IsHeld());
  for (int i = 0; i < CShapeStyleData::kSize; ++i) ASSERT_EQ(style.Get()[i], 0);
  uint8_t data[CShapeStyleData::kSize] = {};
  data[CShapeStyleData::kSize - 1] = 7;
  style.Assign(data);
  ASSERT_TRUE(style.IsHeld());
  EXPECT_EQ(style.Get()[CShapeStyleData::kSize - 1], 7);
  data[CShapeStyleData::kSize - 1] = 0;
  style.Assign(data);  // all zeros: nothing need be held
  EXPECT_FALSE(style.IsHeld());
  EXPECT_EQ(style.Get()[CShapeStyleData::kSize - 1], 0);
  // Nothing is held at this point, so Mutable has to supply a zeroed block to write into.
  style.Mutable()[3] = 1;
  CShapeStyleData copy;
  copy.CopyFrom(style);
  style.Mutable()[3] = 2;  // the copy is its own
  EXPECT_EQ(copy.Get()[3], 1);

  CShapeName name;
  EXPECT_STREQ(name.c_str(), "");
  const std::string overlong(300, 'n');
  name.Set(overlong.c_str());
  EXPECT_EQ(std::strlen(name.c_str()), 255u);
  char field[CShapeName::kNameSize];
  // Filled with x, so the zeros behind the name must come from CopyTo: seam takes indexes 0 to 3,
  // and the rest must be 0.
  std::memset(field, 'x', sizeof field);
  name.Set("seam");
  name.CopyTo(field);
  EXPECT_STREQ(field, "seam");
  for (size_t i = 4; i < sizeof field; ++i) ASSERT_EQ(field[i], 0) << i;  // zero-padded as records keep it
  name.Set(nullptr);
  EXPECT_STREQ(name.c_str(), "");
}

TEST(Shape, CopyFromMakesAnEqualIndependentCopy) {
  CShape source;
  SetText(source, "Collar");
  source.m_id = 31;
  source.m_colour = 4;
  source.m_markKind = 3;
  source.m_penWidth = 2;
  source.m_markSize = 0.5f;
  source.m_name.Set("label");
  source.SetLineStyle(99, DashTable(1).data());
  source.SetFlags(0x20);
  source.m_cacheCurrent = 1;
  CRecordingPainter painter;
  const float seg[] = {0, 0, 1, 1};
  painter.recorded.Add(2, seg, nullptr);
  source.TakeCache(painter);

  CShape copy;
  SetLine(copy, 0, 0, 9, 9);  // another type: replaced
  ASSERT_EQ(copy.CopyFrom(source), 0);
  ExpectSameAttributes(source, copy);
  EXPECT_EQ(copy.m_cacheCurrent, 1);
  EXPECT_EQ(copy.GetCache().GetCount(), 1);
  const uint8_t* text = static_cast<const uint8_t*>(copy.GetGeomDataPtr());
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(text + TextRec::kText), "Collar");
  // Equal text at a different address shows that the copy has its own block, so changing or
  // destroying one shape leaves the other's text alone.
  EXPECT_NE(text, source.GetGeomDataPtr());

  CShape empty;
  EXPECT_NE(copy.CopyFrom(empty), 0);  // a source without primitive leaves a cleared shape
  EXPECT_EQ(copy.GetType(), -1);
  EXPECT_EQ(copy.GetFlags(), 0u);
}

TEST(Shape, DrawingCacheIsTakenFromThePainterAndReplayed) {
  CRecordingPainter recorder;
  const float seg[] = {0, 0, 2, 2};
  const float pt[] = {5, 5};
  recorder.recorded.Add(-102, seg, nullptr);
  recorder.recorded.Add(1, pt, nullptr);

  CShape shape;
  SetLine(shape, 0, 0, 2, 2);
  shape.TakeCache(recorder);
  recorder.recorded.Clear();  // the shape keeps its own copy

  CRecordingPainter painter;
  // With the answers 2 and then 1 the replay returns 1, and both pieces reach the painter. The
  // piece recorded as type -102 arrives as type 2. An empty cache returns 2 without a call.
  painter.answers = {2, 1};
  EXPECT_EQ(shape.DrawCache(painter), 1);
  ASSERT_EQ(painter.calls.size(), 2u);
  EXPECT_EQ(painter.calls[0].type, 2);
  EXPECT_EQ(painter.calls[1].points, std::vector<float>({5, 5}));

  shape.Clear();
  CRecordingPainter after;
  EXPECT_EQ(shape.DrawCache(after), 2);
  EXPECT_TRUE(after.calls.empty());
}

}  // namespace

// A dash table the shape record cannot store is refused when it is set, so the
// shape keeps what it had and stays writable.
TEST_F(ShapeRecord, OverlongDashTableIsRefused) {
  CShape shape;
  SetLine(shape, 0, 0, 10, 0);
  ASSERT_EQ(shape.SetLineStyle(99, DashTable(3).data()), 0);
  Style overlong = DashTable(3);
  // Raises the count alone, one past kMaxDashes, while the block still has dash bytes for three.
  // The refusal therefore has to rest on the count.
  RecSetI16(overlong.data(), StyleData::kDashCount, static_cast<int16_t>(StyleData::kMaxDashes + 1));
  EXPECT_EQ(shape.SetLineStyle(99, overlong.data()), 1);
  uint8_t data[CShape::kStyleDataSize];
  shape.GetLineStyleData(data);
  EXPECT_EQ(RecI16(data, StyleData::kDashCount), 3);
  EXPECT_GT(Write(shape).size(), 2u);
}
