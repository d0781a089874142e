// Symbols: files of versions 1 to 4 read and brought up to 4, refused files, paths,
// the library's load and exit save, bounds, scaling, copies and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/ByteSpan.h"
#include "base/Folders.h"
#include "draw/SymbolLibrary.h"
#include "draw/tests/PainterKit.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "testkit/ScopedProgramFolder.h"
#include "testkit/TwoSizePattern.h"

namespace {

std::string Str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
// Built from pointer and length, so zero bytes inside the data stay in the string and whole files
// can be compared with EXPECT_EQ.
std::string Str(const CByteWriter& w) { return std::string(reinterpret_cast<const char*>(w.Data()), w.Size()); }

// The body every fixture holds: a line, a text "A" at (1, 2), then a polyline whose
// points show whether the text took the bytes its version gives it.
void Body(CByteWriter& w, int version) {
  // Every primitive starts with its 16-bit kind: 2 for the line, 32 for the text, 8 for the
  // polyline. The line and the polyline follow it with a 16-bit point count, the text with its
  // fixed-size block.
  w.WriteI16(2);
  w.WriteI16(2);
  for (float v : {0.0f, 0.0f, 2.0f, 1.0f}) w.WriteF32(v);
  w.WriteI16(32);
  uint8_t text[TextRec::kSize] = {};
  RecSetI16(text, 0, 1);
  text[TextRec::kText] = 'A';
  w.WriteBytes(text, sizeof text);
  w.WriteF32(1);
  w.WriteF32(2);
  // The anchor above already took 8 bytes, so 28 more make up the 36. A reader that skipped them
  // wrongly would find zeros where the polyline's kind 8 should be.
  if (version == 1) w.WriteZeros(28);  // 36 bytes of text coordinates
  w.WriteI16(8);
  w.WriteI16(2);
  for (float v : {5.0f, 6.0f, 7.0f, 8.0f}) w.WriteF32(v);
}

// Writes the header in the layout of the given version, then the shared body. The layouts differ
// in which fields they hold and how wide those are, so a change to the reader for one version must
// leave the other three cases passing.
std::string Fixture(int version) {
  CByteWriter w;
  w.WriteI16(int16_t(version));
  switch (version) {
    case 4:
      // Version 4 alone stores the value. The header runs: version at byte 0, value at 2, origin
      // and scale at 4 to 15, kind at 16, attributes at 17 to 19, count at 20.
      w.WriteI16(9);
      w.WriteF32(0.5f), w.WriteF32(0.25f), w.WriteF32(2);
      w.WriteU8(2), w.WriteU8(11), w.WriteU8(12), w.WriteU8(13);
      w.WriteI16(3);
      break;
    case 3:
      w.WriteF32(0.5f), w.WriteF32(0.25f), w.WriteF32(2);
      w.WriteU8(11), w.WriteU8(12), w.WriteU8(13);
      // The count is a single byte in version 3 and 16 bits wide in the other versions.
      w.WriteU8(3);
      break;
    case 2:
      w.WriteF32(0.5f), w.WriteF32(0.25f);
      // 0x10B, 0x20C and 0x30D have the low bytes 11, 12 and 13, the same attributes that versions
      // 3 and 4 store as single bytes. The high bytes differ from zero so that a reader keeping
      // them would be noticed.
      w.WriteU16(0x10B), w.WriteU16(0x20C), w.WriteU16(0x30D);  // the low bytes count
      w.WriteI16(3);
      break;
    default:
      w.WriteZeros(36);
      // Version 1 has two attributes only, which is why the test expects 0 for the third.
      w.WriteU16(0x10B), w.WriteU16(0x20C);
      w.WriteI16(3);
      w.WriteZeros(4);
      break;
  }
  Body(w, version);
  return Str(w);
}

// The span points into the string and copies nothing, so the string must outlive every use of it.
std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(SymbolFile, EveryVersionReadsAndSavesAsTheCurrentOne) {
  struct Row {
    int version;
    int16_t value;
    float origin[2];
    float scale;
    uint8_t attribute3;
  };
  // Fields that a version does not store are expected at their defaults: value 1 before version 4,
  // scale 1 before version 3, and origin (0, 0) for version 1.
  const Row rows[] = {
      {1, 1, {0, 0}, 1, 0},
      {2, 1, {0.5f, 0.25f}, 1, 13},
      {3, 1, {0.5f, 0.25f}, 2, 13},
      {4, 9, {0.5f, 0.25f}, 2, 13},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    const std::string bytes = Fixture(row.version);
    CSymbolItem item;
    CReadError error;
    ASSERT_EQ(item.ReadBytes(Span(bytes), &error), 0) << error.Describe();
    EXPECT_EQ(item.m_value, row.value);
    EXPECT_EQ(item.m_origin[0], row.origin[0]);
    EXPECT_EQ(item.m_origin[1], row.origin[1]);
    EXPECT_EQ(item.m_scale, row.scale);
    EXPECT_EQ(item.m_kind, CSymbolItem::kKindUser);
    EXPECT_EQ(item.m_attributes[0], 11);
    EXPECT_EQ(item.m_attributes[1], 12);
    EXPECT_EQ(item.m_attributes[2], row.attribute3);
    // An ASSERT, since the checks below index primitives 1 and 2 and mean nothing if fewer were
    // read.
    ASSERT_EQ(item.m_count, 3);
    EXPECT_EQ(item.m_primitives[1].kind, 32);
    EXPECT_EQ(item.m_primitives[1].block[TextRec::kText], 'A');
    // The polyline after the text reads right only if the text took its bytes.
    EXPECT_EQ(item.m_primitives[2].kind, 8);
    EXPECT_EQ(item.m_primitives[2].Count(), 2);
    EXPECT_EQ(item.m_primitives[2].values[3], 8);

    const std::vector<uint8_t> current = item.ToBytes();
    EXPECT_EQ(RecI16(current.data(), 0), 4);
    CSymbolItem again;
    ASSERT_EQ(again.ReadBytes(current, &error), 0);
    EXPECT_EQ(again.ToBytes(), current);  // a version 4 file re-saves byte for byte
    // Only the version 4 fixture can equal the saved bytes; the older ones come back in another
    // header layout.
    if (row.version == 4) {
      EXPECT_EQ(Str(current), bytes);
    }
    EXPECT_EQ(again.m_primitives[1].values[1], 2);
  }
}

TEST(SymbolFile, RefusedFilesLeaveTheItemAsItWas) {
  std::string tooMany = Fixture(4);
  // Byte 20 is the low byte of the count, after the version, the value, three floats, and the kind
  // with its three attributes. The body still holds three primitives, so the error must come from
  // the count itself and not from running out of bytes.
  tooMany[2 + 2 + 12 + 4] = 65;  // the count: 65 primitives do not fit
  CByteWriter longCurve;
  longCurve.WriteI16(3);
  longCurve.WriteF32(0), longCurve.WriteF32(0), longCurve.WriteF32(1);
  longCurve.WriteU8(0), longCurve.WriteU8(0), longCurve.WriteU8(0), longCurve.WriteU8(1);
  longCurve.WriteI16(7);
  longCurve.WriteI16(40);  // 41 pairs: more than a primitive holds
  // All the points are really there, so the expected out-of-range error can only come from the
  // limit on a primitive's size, not from a truncated file.
  longCurve.WriteZeros(41 * 8);
  CByteWriter negative;
  negative.WriteI16(4);
  negative.WriteZeros(14);
  negative.WriteU8(2), negative.WriteU8(0), negative.WriteU8(0), negative.WriteU8(0);
  negative.WriteI16(1);
  negative.WriteI16(8);
  // Nothing follows the count. The reader has to refuse -3 before it tries to read points, or the
  // error would be of another kind.
  negative.WriteI16(-3);
  CByteWriter system;
  system.WriteI16(4);
  system.WriteZeros(14);
  // Kind 1 makes the count below one of 16-byte records instead of primitives; 6 * 16 gives the 96
  // bytes that follow.
  system.WriteU8(1), system.WriteU8(0), system.WriteU8(0), system.WriteU8(0);
  system.WriteI16(6);  // six 16-byte records; a symbol keeps five
  system.WriteZeros(96);
  const std::string v4 = Fixture(4);
  struct Row {
    const char* name;
    std::string bytes;
    ReadErrorKind kind;
  };
  // The version prefixes are built with an explicit length of 2, because a plain literal would end
  // at its zero byte. Of the cut files, one loses the last 5 bytes, all of the final coordinate
  // and one byte of the one before; the other stops after 7 bytes, inside the origin's first
  // float.
  const Row rows[] = {
      {"made by a newer version", std::string("\x05\0", 2) + v4.substr(2), ReadErrorKind::kNewerVersion},
      {"version 0", std::string("\0\0", 2) + v4.substr(2), ReadErrorKind::kDamaged},
      {"65 primitives", tooMany, ReadErrorKind::kOutOfRange},
      {"a curve longer than a primitive", Str(longCurve), ReadErrorKind::kOutOfRange},
      {"a negative point count", Str(negative), ReadErrorKind::kOutOfRange},
      {"six system records", Str(system), ReadErrorKind::kOutOfRange},
      {"ends in the body", v4.substr(0, v4.size() - 5), ReadErrorKind::kTruncated},
      {"ends in the header", v4.substr(0, 7), ReadErrorKind::kTruncated},
      {"empty", "", ReadErrorKind::kTruncated},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CSymbolItem item;
    item.m_count = 1;
    // No row's header holds 42, so a reader that filled in the item before the whole file had
    // passed would be caught here.
    item.m_value = 42;
    CReadError error;
    EXPECT_EQ(item.ReadBytes(Span(row.bytes), &error), 1);
    EXPECT_EQ(error.kind, row.kind) << error.Describe();
    EXPECT_EQ(item.m_count, 1);
    EXPECT_EQ(item.m_value, 42);
  }
}

TEST(SymbolFile, PathsByNameAndKind) {
  // The program folder is replaced for the test, so the expected paths are built from g_folders
  // and the saves below land in a temporary place.
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  const std::string symbols = g_folders.Path(CDataFolders::kSymbol);
  struct Row {
    const char* name;
    int kind;
    std::string path;
  };
  const Row rows[] = {
      {"Star", 1, symbols + "/SysDef/Star.sdf"},
      {"Star", 2, symbols + "/UserDef/Star.sym"},
      {"Star", 3, symbols + "/UserDef/Star.sym"},
      {"/tmp/own.sym", 1, "/tmp/own.sym"},  // a path is used as it stands, whatever the kind
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.kind));
    CSymbolItem item;
    item.SetName(row.name);
    char path[256];
    item.BuildPath(row.kind, path);
    EXPECT_EQ(path, row.path);
  }
  // Save goes by the item's own kind; a missing folder is not made.
  CSymbolItem item;
  item.SetName("Star");
  item.m_kind = CSymbolItem::kKindSystem;
  // Symbol/SysDef does not exist yet, so this save must fail; the same call succeeds once the
  // directory is made.
  EXPECT_EQ(item.Save(), 1);
  ASSERT_TRUE(std::filesystem::create_directories(folder / "Symbol/SysDef"));
  ASSERT_EQ(item.Save(), 0);
  EXPECT_TRUE(folder.Has("Symbol/SysDef/Star.sdf"));
  CSymbolItem read;
  read.SetName("Star");
  EXPECT_EQ(read.LoadSymbolLibrary(1), 0);
  EXPECT_EQ(read.m_kind, CSymbolItem::kKindSystem);
  // A file that is not there leaves the item as it was, and marks it failed.
  CSymbolItem missing;
  missing.SetName("Nothing");
  // A count set by hand, to show that the failed load does not clear the item.
  missing.m_count = 2;
  EXPECT_EQ(missing.LoadSymbolLibrary(2), 1);
  EXPECT_EQ(missing.m_count, 2);
  EXPECT_EQ(missing.GetLoadState(), LibraryLoadState::kFailed);
}

TEST(SymbolLibrary, LoadsUserSymbolsAndWritesBackOnlyWhatNeedsIt) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  // Saving writes only what was read, so a rewritten file would lose its tail. That makes the tail
  // the proof, after SaveAll, that this file was not touched.
  const std::string v4WithTail = Fixture(4) + "tail";  // bytes after the body are not read
  // A complete version 4 body under version number 5, so the failure expected is kNewerVersion,
  // not kDamaged.
  const std::string damaged = std::string("\x05\0", 2) + Fixture(4).substr(2);
  ASSERT_TRUE(folder.Write("Symbol/UserDef/a-old.sym", Fixture(1)));
  ASSERT_TRUE(folder.Write("Symbol/UserDef/b-current.sym", v4WithTail));
  ASSERT_TRUE(folder.Write("Symbol/UserDef/c-newer.sym", damaged));
  ASSERT_TRUE(folder.Write("Symbol/UserDef/d-other.txt", "x"));
  CSymbolLibrary library;
  library.Load(2);
  // The .txt file is passed over, but the file that could not be read still takes a place in the
  // list. The checks below rely on the items standing in order of file name.
  ASSERT_EQ(library.GetSize(), 3);
  ASSERT_EQ(library.GetItem(0)->m_count, 3);
  EXPECT_TRUE(library.GetItem(0)->IsChanged());   // version 1: to be brought up to 4
  EXPECT_FALSE(library.GetItem(1)->IsChanged());
  EXPECT_EQ(library.GetItem(2)->GetLoadState(), LibraryLoadState::kFailed);
  EXPECT_EQ(library.GetItem(2)->GetReadError().kind, ReadErrorKind::kNewerVersion);
  library.SaveAll();
  EXPECT_EQ(folder.Read("Symbol/UserDef/a-old.sym"), Str(library.GetItem(0)->ToBytes()));
  EXPECT_EQ(folder.Read("Symbol/UserDef/b-current.sym"), v4WithTail);  // unchanged: not rewritten
  EXPECT_EQ(folder.Read("Symbol/UserDef/c-newer.sym"), damaged);        // failed: never overwritten
  // A copy has no path: the exit save does not write it.
  CSymbolItem* copy = library.AddCopy(*library.GetItem(0));
  EXPECT_EQ(copy->m_count, 3);
  EXPECT_TRUE(copy->GetName().IsEmpty());
  // The copy is not counted among the loaded items, so their indices stay as they were.
  EXPECT_EQ(library.GetSize(), 3);
}

// Turns s into a symbol of one two-point line, given as x0, y0, x1, y1. Only the kind, the count
// and the first primitive are set; other fields keep what they had.
CSymbolItem& LineSymbol(CSymbolItem& s, uint8_t kind, std::initializer_list<float> line) {
  s.m_kind = kind;
  s.m_count = 1;
  s.m_primitives[0].kind = kGeomLine;
  RecSetI16(s.m_primitives[0].block, 0, 2);
  std::copy(line.begin(), line.end(), s.m_primitives[0].values);
  return s;
}

TEST(SymbolItem, BoundsOfArcsSampleTheQuarterPoints) {
  CSymbolItem s;
  s.m_kind = CSymbolItem::kKindUser;
  s.m_count = 1;
  s.m_primitives[0].kind = kGeomArc;
  // Centre (0, 0), radius 1, from 350 to 10 degrees. The end is smaller than the start, so the arc
  // runs through 360. Its two ends alone would give an xmax of cos 10, about 0.985, instead of 1.
  const float arc[5] = {0, 0, 1, 350, 10};
  std::copy(arc, arc + 5, s.m_primitives[0].values);
  CBoundBox box = s.GetBounds();
  EXPECT_NEAR(box.xmin, std::cos(10 * 3.14159265f / 180), 1e-5);
  EXPECT_NEAR(box.xmax, 1, 1e-5);  // the 360-degree point
  EXPECT_NEAR(box.ymax, std::sin(10 * 3.14159265f / 180), 1e-5);
  EXPECT_NEAR(box.ymin, -box.ymax, 1e-5);
  s.m_count = 0;
  EXPECT_TRUE(s.GetBounds().IsEmpty());
}

TEST(SymbolItem, ScaleToSizeByTheLargerSideOrTheHeight) {
  struct Row {
    const char* name;
    uint8_t kind;
    float factor;
  };
  // The line is 2 wide and 1 high. Brought to size 10, its height asks for 10 / 1 = 10 and its
  // larger side for 10 / 2 = 5. By height, x runs from 1 - 10 = -9 to 11 and y from -4.5 to 5.5.
  for (const Row& row : {Row{"kind 3 by its height", CSymbolItem::kKindByHeight, 10},
                         Row{"kind 2 by its larger side", CSymbolItem::kKindUser, 5}}) {
    SCOPED_TRACE(row.name);
    CSymbolItem s;
    LineSymbol(s, row.kind, {0, 0, 2, 1});
    ASSERT_EQ(s.ScaleToSize(10), 0);
    const float* v = s.m_primitives[0].values;
    // About the box's centre (1, 0.5).
    EXPECT_NEAR(v[0], 1 - row.factor, 1e-4);
    EXPECT_NEAR(v[1], 0.5f - 0.5f * row.factor, 1e-4);
    EXPECT_NEAR(v[2], 1 + row.factor, 1e-4);
    EXPECT_NEAR(v[3], 0.5f + 0.5f * row.factor, 1e-4);
  }
  CSymbolItem flat;
  LineSymbol(flat, CSymbolItem::kKindByHeight, {0, 1, 2, 1});
  EXPECT_EQ(flat.ScaleToSize(10), 1);  // no height to measure
  // The refused scaling leaves the coordinates alone.
  EXPECT_EQ(flat.m_primitives[0].values[2], 2);
}

TEST(SymbolItem, CopyFromTakesAllButTheName) {
  CSymbolItem a, b;
  LineSymbol(a, CSymbolItem::kKindUser, {0, 0, 2, 1});
  // m_records[4][15] is the last byte of the last of the five 16-byte records, so a copy that
  // stopped short would miss it.
  a.m_value = 5, a.m_scale = 3, a.m_attributes[2] = 7, a.m_records[4][15] = 9;
  a.SetName("a.sym");
  b.SetName("b.sym");
  b.CopyFrom(a);
  EXPECT_EQ(b.ToBytes(), a.ToBytes());
  // Checked apart from the bytes, since a user symbol's file form holds its primitives and not its
  // records.
  EXPECT_EQ(b.m_records[4][15], 9);
  EXPECT_STREQ(b.GetName(), "b.sym");
}

TEST(SymbolItem, DrawsEveryPrimitivePlainAndRestoresThePainter) {
  PainterFixture f;
  f.painter.m_lineHook = 1;
  CSymbolItem s;
  LineSymbol(s, CSymbolItem::kKindUser, {1, 1, 3, 1});
  s.m_count = 2;
  COutputPrimitive& text = s.m_primitives[1];
  text.kind = kGeomText;
  const std::vector<uint8_t> record = TextRecord("S", 1);
  std::memcpy(text.block, record.data(), record.size());
  text.values[0] = 5, text.values[1] = 5;
  // The line style and mark kind are set before drawing so that the checks at the end can tell
  // whether Draw put them back.
  f.painter.SetLineStyleCode(1);
  f.painter.SetMarkKind(12);
  EXPECT_EQ(s.Draw(f.painter), kClassInside);
  ASSERT_EQ(f.painter.lines.size(), 1u);  // solid, not dashed
  EXPECT_EQ(f.painter.lines[0][2], 3);
  ASSERT_EQ(f.painter.texts.size(), 1u);
  EXPECT_EQ(f.painter.texts[0].text, "S");
  EXPECT_EQ(f.painter.GetLineStyleCode(), 1);
  EXPECT_EQ(f.painter.GetMarkKind(), 12);
  // A system symbol has records, not primitives: nothing is drawn.
  s.m_kind = CSymbolItem::kKindSystem;
  // The count is still 2 and the primitives are still filled in, so it is the kind alone that
  // stops the drawing.
  EXPECT_EQ(s.Draw(f.painter), kClassOutside);
}

TEST(SymbolItem, BuildsFromTheMasterPiecesElementsUpToWhatItHolds) {
  TwoSizePattern t;
  const int32_t master = t.data.GetMasterPiece();
  // Either of the two pieces may be the master, so the other one is found by comparison.
  const int32_t other = master == t.a ? t.b : t.a;
  CPoolScope scope(g_geometry);
  const int32_t handle = GetPatternHandle(&t.data);
  const FPoint p{};
  // The point itself lies at (0, 0); what matters is its tag, the pattern handle with the packed
  // element number and piece. Coordinates found in the symbol later can therefore only come from
  // the elements stored in the pattern.
  auto tagged = [&](int32_t number, int32_t piece) {
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, handle, PackElementId(number, piece, 0), nullptr);
  };
  auto composite = [&](const std::vector<CGeoRef>& list) {
    return g_geometry.MakeComposite(CGeoRef{}, list.data(), int16_t(list.size()));
  };
  t.data.Place(1, master, 1, *LineGeom(0, 0, 4, 2));
  t.data.Place(2, other, 1, *LineGeom(9, 9, 8, 8));
  const float arc[5] = {1, 1, 2, 0, 90};
  const int16_t one = 1;
  t.data.Place(3, master, 1, kGeomArc, arc, &one);
  CSymbolItem s;
  ASSERT_EQ(s.BuildFromGeometry(composite({tagged(1, master), tagged(2, other), tagged(3, master)})), 0);
  // Elements 1 and 3 are taken and close up, so the arc lands at index 1 without a gap for the
  // skipped one.
  ASSERT_EQ(s.m_count, 2);  // the other piece's element is not taken
  EXPECT_EQ(s.m_primitives[0].kind, kGeomLine);
  EXPECT_NEAR(s.m_primitives[0].values[2], 4, 1e-4);  // the end worked out from the stored line
  EXPECT_NEAR(s.m_primitives[0].values[3], 2, 1e-4);
  EXPECT_EQ(s.m_primitives[1].kind, kGeomArc);
  EXPECT_EQ(s.m_primitives[1].values[4], 90);

  // More than a symbol holds: the first 64 are taken and the rest refused, however
  // many there are (a count cut to 8 bits would have dropped 256 of them unseen).
  std::vector<CGeoRef> many;
  // The same element each time: repeats are not merged, so each reference takes a place. Cut to 8
  // bits, 300 would become 44, which fits in 64 and would be reported as success.
  for (int i = 0; i < 300; ++i) many.push_back(tagged(1, master));
  EXPECT_EQ(s.BuildFromGeometry(composite(many)), 1);
  EXPECT_EQ(s.m_count, CSymbolItem::kMaxPrimitives);
  // Index 63 is the last place, so the symbol was filled to its limit before the rest was refused.
  EXPECT_EQ(s.m_primitives[63].kind, kGeomLine);
}

}  // namespace
