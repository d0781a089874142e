// Stream records of the geometry primitives: round trips of every type, the older
// forms, and damaged records.
#include <gtest/gtest.h>

#include <set>

#include "base/Memory.h"
#include "base/FileStream.h"
#include "testkit/GeomSamples.h"
#include "pattern/tests/GeomTestKit.h"

namespace {

// Every listed kind has a sample here, so no kind's reader or writer goes untried.
TEST(ShapeGeomStream, EveryTypeReadsBackEqualAndWritesTheSameBytes) {
  // Collects the type codes met in the samples, to be compared with the full list of kinds at the
  // end.
  std::set<int> tried;
  for (const GeomSample& sample : AllSamples()) {
    SCOPED_TRACE(sample.name);
    tried.insert(sample.type);
    auto original = sample.Make();
    ASSERT_TRUE(original->IsValid());
    int16_t written = -1;
    std::string bytes = WriteGeom(*original, &written);
    ASSERT_EQ(written, 0);
    int16_t result = -1;
    long left = -1;
    // A version argument of 0 means none is given, so the reader goes by the version in force on
    // the stream.
    auto copy = ReadGeom(original->GetType(), bytes, 0, &result, &left);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(left, 0) << "the reader must take the whole record";
    EXPECT_EQ(Snapshot(*copy), Snapshot(*original));
    // Writing the copy again also catches a field that the snapshot does not compare but the
    // record holds.
    EXPECT_EQ(WriteGeom(*copy), bytes);
  }
  for (const KindInfo& kind : kElementKinds) EXPECT_TRUE(tried.count(kind.code)) << kind.name << " has no sample";
}

TEST(ShapeGeomStream, WholeRecordIsReadWithTheCurrentVersionAsArgument) {
  // The symbol libraries read with an explicit version; 280 is the form as written.
  for (const GeomSample& sample : AllSamples()) {
    SCOPED_TRACE(sample.name);
    auto original = sample.Make();
    int16_t result = -1;
    // A nonzero argument takes the place of the stream's version in choosing the form to read.
    auto copy = ReadGeom(original->GetType(), WriteGeom(*original), GeomVersion::kCurrent, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Snapshot(*copy), Snapshot(*original));
  }
}

TEST(ShapeGeomStream, EmptyPrimitivesWritePresenceZeroAndReadBackEmpty) {
  auto arc = CreateShapeGeom(kGeomArc);
  // The third value, 0.0005, is too small for a usable arc, so this arc has had its points set and
  // is still not valid. It covers the case of an empty primitive that is not freshly created.
  const float tiny[5] = {0, 0, 0.0005f, 0, 90};
  arc->SetPoints(tiny, nullptr);
  EXPECT_FALSE(arc->IsValid());
  for (const KindInfo& kind : kElementKinds) {
    const int type = kind.code;
    if (type == kGeomEmpty) continue;  // a placeholder: it writes nothing (below)
    SCOPED_TRACE(kind.name);
    // The arc made above is moved out when its kind comes up, so this relies on kGeomArc standing
    // in the list only once; a second visit would find a null pointer.
    auto g = type == kGeomArc ? std::move(arc) : CreateShapeGeom(int16_t(type));
    std::string bytes = WriteGeom(*g);
    // The presence word 0 is the whole record: no coordinates and no link kind follow it.
    EXPECT_EQ(bytes, ByteWriter().I16(0).b);
    int16_t result = -1;
    auto back = ReadGeom(int16_t(type), bytes, 0, &result);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(back->IsValid());
  }
}

TEST(ShapeGeomStream, EmptyPlaceholderWritesAndReadsNothing) {
  auto g = CreateShapeGeom(kGeomEmpty);
  EXPECT_EQ(WriteGeom(*g), "");
  int16_t result = -1;
  long left = -1;
  // The length is given because the literal holds a zero byte. The two bytes would be a presence
  // word of 1 to the other kinds; the placeholder must leave both for whatever follows it in the
  // stream.
  auto back = ReadGeom(kGeomEmpty, std::string("\x01\x00", 2), 0, &result, &left);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(left, 2);
  // Unlike the other kinds without data, the placeholder counts as valid.
  EXPECT_TRUE(back->IsValid());
}

TEST(ShapeGeomStream, LinkKindWithoutItsRecordCannotBeWritten) {
  for (int16_t kind : {kLinkAttach, kLinkOutline}) {
    auto line = MakeCounted(kGeomLine, {0, 0, 1, 1}, 2);
    // Setting the kind does not supply the link record. A writer that put out the kind alone would
    // leave a stream whose reader takes the following bytes for the link, so the write has to
    // fail.
    ASSERT_EQ(line->SetLinkKind(kind), 0);
    int16_t result = 0;
    WriteGeom(*line, &result);
    EXPECT_EQ(result, 1) << kind;
  }
}

// ---------------------------------------------------------------------------
// Older forms.

// A line record body up to its link kind.
ByteWriter LineBody() { return std::move(ByteWriter().F32(0).F32(0).F32(10).F32(0)); }

// The old 48-byte kind-38 record: bytes 0..33 as now, amount at 36, id at 44.
Block OldLink38(int16_t startKind, int16_t endKind) {
  // The counting bytes 1 to 30 reveal a shifted copy, while the 0xEE pair and the 99.0 mark places
  // whose old content must not reach the new record.
  Block old(LinkRec::kOldSize38, 0);
  for (size_t i = 0; i < 30; ++i) old[i] = uint8_t(i + 1);
  RecSetI16(old.data(), LinkRec::kStartKind, startKind);
  RecSetI16(old.data(), LinkRec::kEndKind, endKind);
  old[34] = old[35] = 0xEE;  // dropped
  RecSetF32(old.data(), LinkRec::kOldAmount, 2.5f);
  RecSetF32(old.data(), 40, 99.0f);  // dropped
  RecSetI32(old.data(), LinkRec::kOldLastId, 0x12345);
  return old;
}

TEST(ShapeGeomStream, OldKind38LinkBecomesTheLongRecord) {
  struct Row {
    const char* name;
    int streamVersion;  // geometry version in effect
    int argument;       // version argument (0: none)
    bool oldForm;
  };
  // The limit depends on where the version comes from: a stream's own version uses the old form
  // below 120, an explicit argument below 200. So 150 is old as an argument although a stream of
  // 120 is already new.
  static const Row rows[] = {
      {"stream 100", 100, 0, true},
      {"stream 119", 119, 0, true},
      {"stream 120", 120, 0, false},
      {"argument 100", 280, 100, true},
      {"argument 150 (below 200)", 280, 150, true},
      {"argument 200", 100, 200, false},
  };
  const Block old = OldLink38(4, 7);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The version that governs the presence word is the argument if there is one, otherwise the
    // stream's. The test has to follow the same choice, or its bytes would be off by two.
    const int v = row.argument ? row.argument : row.streamVersion;
    ByteWriter w;
    if (v >= GeomVersion::kPresenceWord) w.I16(1);
    w.b += LineBody().b;
    w.I16(kLinkAttach);
    if (row.oldForm)
      w.Raw(old.data(), old.size());
    else
      w.Raw(MakeLink38().data(), LinkRec::kSize38);
    int16_t result = -1;
    long left = -1;
    auto line = ReadGeom(kGeomLine, w.b, row.argument, &result, &left, row.streamVersion);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(left, 0);
    // The holder takes the block that GetLink hands out and releases it at the end of the row.
    HeapBlock<void> link;
    ASSERT_EQ(line->GetLink(link.out()), kLinkAttach);
    const uint8_t* rec = static_cast<const uint8_t*>(link.get());
    if (row.oldForm) {
      EXPECT_EQ(0, std::memcmp(rec, old.data(), LinkRec::kOldKept));
      // The source had 0xEE in both of these bytes, so zero shows that they were cleared and not
      // copied.
      EXPECT_EQ(RecI16(rec + 34, 0), 0);
      // One stored amount serves both ends, and being a line the shape gets 1.0 for both factors
      // whatever its end kinds are, here 4 and 7.
      EXPECT_EQ(RecF32(rec, LinkRec::kStartAmount), 2.5f);
      EXPECT_EQ(RecF32(rec, LinkRec::kEndAmount), 2.5f);
      EXPECT_EQ(RecF32(rec, LinkRec::kStartFactor), 1.0f);
      EXPECT_EQ(RecF32(rec, LinkRec::kEndFactor), 1.0f);
      EXPECT_EQ(RecI32(rec, LinkRec::kLastId), 0x12345);
    } else {
      EXPECT_EQ(0, std::memcmp(rec, MakeLink38().data(), LinkRec::kSize38));
    }
  }
}

TEST(ShapeGeomStream, OldCurveLinkFactorsFollowTheEndKinds) {
  // A curve's factor is 1.0 only where the kind of its end is 4.
  struct Row {
    int16_t startKind, endKind;
    float startFactor, endFactor;
  };
  // Kinds 4 and 7 give 1 and 0, and 13 and 4 give 0 and 1, so the ends are judged separately. The
  // last row shows that 0 and the unlisted kind 99 both fall to 0.
  static const Row rows[] = {
      {4, 7, 1.0f, 0.0f}, {13, 4, 0.0f, 1.0f}, {4, 4, 1.0f, 1.0f}, {0, 99, 0.0f, 0.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.startKind << "/" << row.endKind);
    const Block old = OldLink38(row.startKind, row.endKind);
    ByteWriter w;
    // A curve of n points carries 2n + 2 floats, so 3 points take 8: six coordinates and two more.
    // At version 100 there is no presence word and the count comes first.
    w.I16(3).F32(0).F32(0).F32(1).F32(2).F32(3).F32(0).F32(0).F32(0).I16(kLinkAttach).Raw(old.data(), old.size());
    int16_t result = -1;
    auto curve = ReadGeom(kGeomSmoothCurve, w.b, 100, &result);
    ASSERT_EQ(result, 0);
    HeapBlock<void> link;
    ASSERT_EQ(curve->GetLink(link.out()), kLinkAttach);
    EXPECT_EQ(RecF32(static_cast<uint8_t*>(link.get()), LinkRec::kStartFactor), row.startFactor);
    EXPECT_EQ(RecF32(static_cast<uint8_t*>(link.get()), LinkRec::kEndFactor), row.endFactor);
  }
}

// The piece record body of a given version, from the sample record.
std::string PieceBody(int v, bool shortValues, bool entryCounts) {
  using namespace PieceRec;
  // The values come from the same sample record that the test later expects, so the body and the
  // expectation cannot drift apart.
  const Block rec = MakePieceRecord();
  const uint8_t* p = rec.data();
  ByteWriter w;
  for (float f : {0.0f, 0.0f, 0.0f, 20.0f, 0.5f, 19.0f}) w.F32(f);
  w.I16(3).Raw(p + kValues, shortValues ? kValuesOld : 24);
  w.I16(RecI16(p, kGrainType)).I16(RecI16(p, kLengthRule)).F32(RecF32(p, kLength)).I16(RecI16(p, kDirection));
  w.Str("Front").Str("M").Str("Cut 2 on fold");
  // The three newer fields sit in the middle of the body, not at its end. A wrong version limit
  // would therefore shift the reading of everything after them: version 230, for example, has the
  // placement and option but no grain offset.
  if (v >= 240) w.F32(RecF32(p, kGrainOffset));
  if (v >= 230) w.U8(p[kPlacement]);
  if (v >= 210) w.I16(RecI16(p, kOption));
  w.F32(RecF32(p, kLength2)).F32(RecF32(p, kAngle));
  w.I16(2).I16(-1).F32(2.5f).Str("Fabric").I16(-2).F32(-1.0f).Str("Lining");
  w.I32(534).I32(-538);
  w.I16(2);
  // The newer form puts an id count and that many ids before each entry's two numbers and text;
  // the older one has exactly one id and no count. The first entry has three ids only in the newer
  // form.
  if (entryCounts) {
    w.I16(3).I32(0x100000).I32(0x100001).I32(0x100002).I32(10).I32(20).Str("notch");
    w.I16(1).I32(0x100000).I32(11).I32(21).Str("drill");
  } else {
    w.I32(0x100000).I32(10).I32(20).Str("notch");
    w.I32(0x100000).I32(11).I32(21).Str("drill");
  }
  return w.b;
}

TEST(ShapeGeomStream, OldPieceInformationReadsWithDefaults) {
  using namespace PieceRec;
  struct Row {
    const char* name;
    int stream, argument;
    bool shortValues, entryCounts;
  };
  // The short value block goes by the stream's version alone: stream 120 has it, while an argument
  // of 120 on a current stream does not. Entry counts are missing at stream 121 and argument 120,
  // and present at stream 160 and argument 200.
  static const Row rows[] = {
      {"stream 100", 100, 0, true, false},      {"stream 120", 120, 0, true, false},
      {"stream 121", 121, 0, false, false},     {"stream 160", 160, 0, false, true},
      {"argument 120", 280, 120, false, false}, {"argument 200", 280, 200, false, true},
      {"stream 210", 210, 0, false, true},      {"stream 230", 230, 0, false, true},
      {"stream 240", 240, 0, false, true},      {"stream 280", 280, 0, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int v = row.argument ? row.argument : row.stream;
    std::string bytes = PieceBody(v, row.shortValues, row.entryCounts);
    if (v >= GeomVersion::kPresenceWord) bytes = ByteWriter().I16(1).b + bytes;
    int16_t result = -1;
    long left = -1;
    auto g = ReadGeom(kGeomPieceInfo, bytes, row.argument, &result, &left, row.stream);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(left, 0);
    Block expected = MakePieceRecord();
    uint8_t* e = expected.data();
    // The sample is turned into what an old stream can still tell: whatever the stream does not
    // carry must read as zero, including the end of the 24-byte value block.
    if (row.shortValues) std::memset(e + kValues + kValuesOld, 0, 24 - kValuesOld);
    if (v < 240) RecSetF32(e, kGrainOffset, 0);
    if (v < 230) e[kPlacement] = 0;
    if (v < 210) RecSetI16(e, kOption, 0);
    // Without counts the reader must set the count to 1 itself and leave the first entry's other
    // two id slots at zero. The second entry has one id in either form and needs no change.
    if (!row.entryCounts) {  // one id per entry
      RecSetI16(e, kEntryIdCounts, 1);
      RecSetI32(e, kEntryIds + 4, 0);
      RecSetI32(e, kEntryIds + 8, 0);
    }
    const uint8_t* got = static_cast<const uint8_t*>(g->GetDataPtr());
    ASSERT_NE(got, nullptr);
    // Comparing byte by byte names the offset of the first difference, which memcmp would not.
    for (size_t i = 0; i < kSize; ++i) ASSERT_EQ(got[i], e[i]) << "byte " << i;
  }
}

TEST(ShapeGeomStream, SymbolStyle3BeforeVersion260IsNotUsable) {
  struct Row {
    int style, version;
    int16_t result;
  };
  // The answer 2 is kept apart from the 1 given for damaged data. Style 0 gets it too, so at 259
  // the reader accepts 1 and 2, and from 260 also 3.
  static const Row rows[] = {{1, 259, 0}, {2, 259, 0}, {3, 259, 2}, {0, 259, 2}, {3, 260, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "style " << row.style << " version " << row.version);
    ByteWriter w;
    // These versions have no presence word, so the position opens the record.
    w.F32(1).F32(2).I16(1).F32(2.5f).F32(-1).U8(row.style).U8(11).F32(0.8f);
    if (row.style == 1)
      w.I16(1).I16(10).U8(1).I32(1000).Zero(8);
    else if (row.style == 2 || (row.style == 3 && row.version >= 260))
      w.I16(1).U8(7).U8(9).I16(1).F32(0).F32(0);
    else
      w.I16(0);
    int16_t result = -1;
    auto g = ReadGeom(kGeomSymbol, w.b, row.version, &result);
    EXPECT_EQ(result, row.result);
  }
}

TEST(ShapeGeomStream, OldFillReadsNumbersAsFormulasAndLacksNewerFields) {
  using namespace FillRec;
  struct Row {
    const char* name;
    int stream, argument;
    bool spacing, textFormulas, seed;
  };
  // The fields arrived at different versions. Stream 120 is the mixed case, with a seed text but
  // formulas still stored as floats, and an argument of 200 has text formulas and a seed but not
  // yet the spacing mode.
  static const Row rows[] = {
      {"stream 110", 110, 0, false, false, false},   {"stream 120", 120, 0, false, false, true},
      {"stream 130", 130, 0, false, true, true},     {"argument 150", 280, 150, false, false, false},
      {"argument 200", 100, 200, false, true, true}, {"stream 210", 210, 0, true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ByteWriter w;
    w.F32(5).F32(6).I16(1).I16(1).I32(0x200000).I16(3).I16(1);
    if (row.spacing) w.I16(2);
    w.F32(12.5f).F32(45).F32(135);
    if (row.textFormulas)
      w.Str("0.5").Str("L1/4");
    else
      w.F32(0.5f).F32(-12.25f);
    if (row.seed) w.Str("P7");
    w.I32(0xFF);
    int16_t result = -1;
    long left = -1;
    auto g = ReadGeom(kGeomFill, w.b, row.argument, &result, &left, row.stream);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(left, 0);
    const uint8_t* f = static_cast<const uint8_t*>(g->GetDataPtr());
    EXPECT_EQ(RecI16(f, kSpacingMode), row.spacing ? 2 : 0);
    // Stored numbers are turned into text with four decimals, padded to seven characters: 0.5
    // gains a leading space, while -12.25 already needs eight. A text formula such as L1/4 passes
    // through as it is.
    EXPECT_STREQ(reinterpret_cast<const char*>(f + kFamilyText0), row.textFormulas ? "0.5" : " 0.5000");
    EXPECT_STREQ(reinterpret_cast<const char*>(f + kFamilyText1), row.textFormulas ? "L1/4" : "-12.2500");
    EXPECT_STREQ(reinterpret_cast<const char*>(f + kSeedText), row.seed ? "P7" : "");
    EXPECT_EQ(RecI32(f, kColour), 0xFF);
  }
}

TEST(ShapeGeomStream, OldPictureFrameIsFittedToThePicture) {
  struct Row {
    const char* name;
    std::string file;
    float x1, y1, x2, y2;      // as stored
    float fx1, fy1, fx2, fy2;  // after fitting
  };
  // Where no usable pixel size can be had, from plain bytes or a width of 0, the stored frame must
  // stay as it is; scaling by it would divide by zero or distort the frame.
  static const Row rows[] = {
      // 20 x 10 pixels into a 10 x 10 frame: the width stays, the height halves about the middle.
      {"wide picture", GifBytes(20, 10), 0, 0, 10, 10, 0, 2.5f, 10, 7.5f},
      // 10 x 40 pixels into a 10 x 10 frame: the height stays, the width quarters.
      {"tall picture", GifBytes(10, 40), 0, 0, 10, 10, 3.75f, 0, 6.25f, 10},
      {"not a picture", "plain bytes", 0, 0, 10, 10, 0, 0, 10, 10},
      {"zero width", GifBytes(0, 10), 0, 0, 10, 10, 0, 0, 10, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Version 270 stores two corners, 16 bytes, where the current form has 24 bytes before the
    // file size.
    ByteWriter w;
    w.I16(1)
        .F32(row.x1)
        .F32(row.y1)
        .F32(row.x2)
        .F32(row.y2)
        .I32(int32_t(row.file.size()))
        .Raw(row.file.data(), row.file.size());
    int16_t result = -1;
    long left = -1;
    auto g = ReadGeom(kGeomPicture, w.b, 270, &result, &left);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(left, 0);
    GeomSnapshot s = Snapshot(*g);
    // The third point is x2 with y1, and must come from the corners after fitting. For the wide
    // picture that is 10 and 2.5, not the stored 10 and 0.
    const std::vector<float> expected = {row.fx1, row.fy1, row.fx2, row.fy2, row.fx2, row.fy1};
    EXPECT_EQ(s.points, expected);
    EXPECT_EQ(s.second, MakePictureBlock(row.file));
  }
}

TEST(ShapeGeomStream, DrawingBlockBefore200HasNoLineStyleData) {
  using namespace DrawBlock;
  ByteWriter w;
  w.F32(0).F32(0).F32(10).F32(8).I32(77).I32(2).I16(0).F32(0);
  // In the current form, style 99 brings a dash table and 9901 a file name. Here the next
  // sub-record follows directly, so a reader that looked for either would lose its place; that no
  // bytes are left over proves it did not.
  w.I16(2).F32(0).F32(0).F32(1).F32(1).I32(5).I16(99).I16(3).I16(1);  // no dash table
  w.I16(1).F32(4).F32(4).I32(6).I16(9901).I16(12).I16(1).F32(0.25f);  // mark size, no file name
  int16_t result = -1;
  long left = -1;
  auto g = ReadGeom(kGeomDrawBlock, w.b, 199, &result, &left);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(left, 0);
  const uint8_t* b = static_cast<const uint8_t*>(g->GetDataPtr());
  // In memory the sub-records have a fixed size and are found by multiplication, although their
  // length in the stream varies with their type.
  const uint8_t* second = b + kHeaderSize + kSubSize;
  EXPECT_EQ(RecI16(b + kHeaderSize, kSubLineStyle), 99);
  EXPECT_EQ(RecI16(second, kSubLineStyle), 9901);
  EXPECT_EQ(RecF32(second, kSubMarkSize), 0.25f);
}

// Polylines of no points are the shortest sub-records (14 bytes): a block of them
// that a save writes must read back.
TEST(ShapeGeomStream, DrawingBlockOfEmptyPolylinesReadsBack) {
  using namespace DrawBlock;
  // An empty polyline takes 2 bytes for its type, 2 for its count, 4 for the id and 6 for three
  // short fields, 14 in all. Three take 42, so a check of the count against the bytes left must
  // not assume the 20 bytes of a point, which would demand 60.
  const int32_t m = 3;
  Block block(kHeaderSize + size_t(m) * kSubSize, 0);
  RecSetI32(block.data(), kCount, m);
  for (int32_t i = 0; i < m; ++i) RecSetI16(block.data() + kHeaderSize + size_t(i) * kSubSize, kSubType, kGeomPolyline);
  auto original = MakeGeom(kGeomDrawBlock, {0, 0, 10, 8}, block.data());
  int16_t written = -1;
  const std::string bytes = WriteGeom(*original, &written);
  ASSERT_EQ(written, 0);
  int16_t result = -1;
  long left = -1;
  auto copy = ReadGeom(kGeomDrawBlock, bytes, 0, &result, &left);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(Snapshot(*copy), Snapshot(*original));
}

// ---------------------------------------------------------------------------
// Damaged records.

TEST(ShapeGeomStream, TruncatedRecordsFailCleanly) {
  for (const GeomSample& sample : AllSamples()) {
    auto g = sample.Make();
    // The placeholder writes no bytes and reads back from none, so it cannot be cut short.
    if (g->GetType() == kGeomEmpty) continue;
    SCOPED_TRACE(sample.name);
    const std::string bytes = WriteGeom(*g);
    // A spread of cuts, and every one of the last bytes.
    const size_t step = bytes.size() < 32 ? 1 : bytes.size() / 24;
    // Cut 0 leaves an empty stream, and a record under 32 bytes is cut at each possible length.
    for (size_t cut = 0; cut < bytes.size(); cut += (bytes.size() - cut <= 8 ? 1 : step)) {
      int16_t result = -1;
      ReadGeom(g->GetType(), bytes.substr(0, cut), 0, &result);
      ASSERT_EQ(result, 1) << "cut at " << cut << " of " << bytes.size();
    }
  }
}

// Piece information up to its item count (all fields empty), at the current version.
ByteWriter PieceHead() {
  ByteWriter w;
  // The 24 bytes are six floats. The 36 are a short, the 24-byte value block and 10 bytes for
  // grain type, length rule, length and direction, in the order PieceBody writes them.
  w.I16(1).Zero(24).Zero(36).Str("").Str("").Str("").F32(0).U8(0).I16(0).F32(0).F32(0);
  return w;
}

// A symbol up to its marks or elements.
ByteWriter SymbolHead(int style, int count) {
  ByteWriter w;
  w.I16(1).F32(0).F32(0).I16(1).Zero(8).U8(style).U8(0).F32(1).I16(count);
  // Styles other than 1 have two further bytes between the count and the first element.
  if (style != 1) w.U8(0).U8(0);
  return w;
}

// A fill of `style` up to its boundary ids, and the fields that follow them up to
// the formulas.
ByteWriter FillHead(int ids) { return std::move(ByteWriter().I16(1).F32(0).F32(0).I16(1).I16(ids)); }
// The 12 bytes are three floats. The writer passed in is extended in place and returned, so a
// caller can chain on or ignore the result.
ByteWriter& FillMiddle(ByteWriter& w, int style) { return w.I16(style).I16(0).I16(0).Zero(12); }

// A drawing block up to its first sub-record, and a line sub-record up to its style.
ByteWriter DrawHead(int m) { return std::move(ByteWriter().I16(1).Zero(16).I32(0).I32(m).I16(0).F32(0)); }
// The code is the line style, which decides what extra data the reader expects next.
ByteWriter& SubLine(ByteWriter& w, int code) { return w.I16(2).Zero(16).I32(0).I16(code).I16(0).I16(0); }

// n point sub-records of a drawing block, each as short as a stream allows.
std::string PointSubRecords(int n) {
  ByteWriter w;
  // A point takes 20 bytes here, so 100 of them are 2000, far short of the 4000 sub-records that
  // one row below announces.
  for (int i = 0; i < n; ++i) w.I16(1).F32(0).F32(0).I32(0).I16(0).I16(0).I16(0);
  return w.b;
}

// Each row would read without error, or write beyond its record, were its count or
// length not checked: the records are complete and followed by spare zero bytes.
TEST(ShapeGeomStream, MalformedRecordsAreRefused) {
  struct Row {
    const char* name;
    int16_t type;
    std::string bytes;
  };
  // The zero padding keeps a reader without limits from failing merely because the stream ended,
  // which would hide a missing check.
  const std::string pad(4096, '\0');
  ByteWriter sixMarks = SymbolHead(1, 6), manyElements = SymbolHead(2, 65);
  // Each mark is 15 bytes and all six are really there, so only the limit on their number can
  // refuse the symbol.
  for (int i = 0; i < 6; ++i) sixMarks.I16(1).U8(0).I32(0).Zero(8);
  for (int i = 0; i < 65; ++i) manyElements.I16(1).F32(0).F32(0);
  ByteWriter elevenItems = PieceHead();
  elevenItems.I16(11);
  for (int i = 0; i < 11; ++i) elevenItems.I16(0).F32(0).Str("");
  elevenItems.I32(0).I32(0).I16(0);
  ByteWriter sixEntries = PieceHead();
  sixEntries.I16(0).I32(0).I32(0).I16(6);
  for (int i = 0; i < 6; ++i) sixEntries.I16(1).I32(0).I32(0).I32(0).Str("");
  ByteWriter elevenIds = PieceHead();
  // The 44 zero bytes are the eleven ids at 4 bytes each, followed by the entry's two numbers and
  // its text.
  elevenIds.I16(0).I32(0).I32(0).I16(1).I16(11).Zero(44).I32(0).I32(0).Str("");
  ByteWriter manyIds = FillHead(1025), longFormula = FillHead(0), bigTail = FillHead(0),
             fillMarks = FillHead(0);
  FillMiddle(manyIds.Zero(4100), 0);
  FillMiddle(longFormula, 0).Str(std::string(256, 'f'));
  // The tail claims 2 to the power of 30 bytes with only the padding behind it, so the length has
  // to be compared with what the stream still holds.
  FillMiddle(bigTail, 4).Str("").Str("").Str("").Str("").F32(1).I32(1 << 30);
  // A symbol inside a fill has its float before the two bytes, whereas a symbol of its own has it
  // after them, so SymbolHead cannot build this part.
  FillMiddle(fillMarks, 1).Str("").Str("").Str("").Str("").I16(1).Zero(8).F32(1).U8(1).U8(0).I16(6);
  for (int i = 0; i < 6; ++i) fillMarks.I16(1).U8(0).I32(0).Zero(8);
  ByteWriter dashes = DrawHead(1), userType = DrawHead(1);
  SubLine(dashes, 99).I16(0).I16(0).I16(22).Zero(22 * 16);
  SubLine(userType, 9901).Str(std::string(256, 'u'));

  // Several sizes sit just where a buffer would overflow. A symbol curve of 28 points and a
  // polyline of 29 both need 58 floats; in a drawing block 32 and 33 points both need 66. A curve
  // of 5 needs 48 bytes and finds 40 before the link kind. A chain has a fixed 160 bytes of points
  // whatever its count, so 21 points do not fit, and its cut point count lies in the last four
  // bytes of the 1848 that follow.
  const Row rows[] = {
      {"presence word 2", kGeomPoint, ByteWriter().I16(2).F32(0).F32(0).b},
      {"presence word -1", kGeomLine, ByteWriter().I16(-1).Zero(16).I16(-1).b},
      {"polyline count negative", kGeomPolyline, ByteWriter().I16(1).I16(-2).I16(-1).b + pad},
      {"polyline count beyond the stream", kGeomPolyline, ByteWriter().I16(1).I16(30000).Zero(8).I16(-1).b},
      {"curve count beyond the stream", kGeomSmoothCurve, ByteWriter().I16(1).I16(5).Zero(40).I16(-1).b},
      {"text longer than 255", kGeomText, ByteWriter().I16(1).Zero(28).Str(std::string(256, 'a')).b},
      {"text length negative", kGeomText, ByteWriter().I16(1).Zero(28).I16(-1).b + pad},
      {"piece name of 32", kGeomPieceInfo, ByteWriter().I16(1).Zero(60).Str(std::string(32, 'n')).b + pad},
      {"piece text of 37", kGeomPieceInfo,
       ByteWriter().I16(1).Zero(60).Str("").Str("").Str(std::string(37, 't')).b + pad},
      {"piece with 11 items", kGeomPieceInfo, elevenItems.b + pad},
      {"piece with 6 entries", kGeomPieceInfo, sixEntries.b + pad},
      {"piece entry with 11 ids", kGeomPieceInfo, elevenIds.b + pad},
      {"piece entry text of 80", kGeomPieceInfo,
       PieceHead().I16(0).I32(0).I32(0).I16(1).I16(1).Zero(12).Str(std::string(80, 'e')).b + pad},
      {"symbol with 6 marks", kGeomSymbol, sixMarks.b + pad},
      {"symbol with 65 elements", kGeomSymbol, manyElements.b + pad},
      {"symbol element of type 5", kGeomSymbol, SymbolHead(2, 1).I16(5).b + pad},
      {"symbol curve of 28 points", kGeomSymbol, SymbolHead(2, 1).I16(7).I16(28).Zero(58 * 4).b + pad},
      {"symbol polyline of 29 points", kGeomSymbol, SymbolHead(3, 1).I16(8).I16(29).Zero(58 * 4).b + pad},
      {"fill with 1025 boundary ids", kGeomFill, manyIds.b + pad},
      {"fill formula of 256", kGeomFill, longFormula.b + pad},
      {"fill tail beyond the stream", kGeomFill, bigTail.b + pad},
      {"fill symbol with 6 marks", kGeomFill, fillMarks.b + pad},
      {"picture size beyond the stream", kGeomPicture, ByteWriter().I16(1).Zero(24).I32(1 << 20).b + pad},
      {"picture size negative", kGeomPicture, ByteWriter().I16(1).Zero(24).I32(-4).b + pad},
      {"drawing block count negative", kGeomDrawBlock, DrawHead(-1).b + pad},
      {"drawing block count beyond the limit", kGeomDrawBlock,
       DrawHead(DrawBlock::kMaxSubRecords + 1).b + PointSubRecords(DrawBlock::kMaxSubRecords + 1)},
      {"drawing block count beyond the stream", kGeomDrawBlock, DrawHead(4000).b + PointSubRecords(100)},
      {"sub-record of type 9", kGeomDrawBlock, DrawHead(1).I16(9).b + pad},
      {"sub-record curve of 32 points", kGeomDrawBlock, DrawHead(1).I16(7).I16(32).Zero(66 * 4 + 10).b + pad},
      {"sub-record polyline of 33 points", kGeomDrawBlock, DrawHead(1).I16(8).I16(33).Zero(66 * 4 + 10).b + pad},
      {"sub-record dash table of 22", kGeomDrawBlock, dashes.b + pad},
      {"sub-record user line type of 256", kGeomDrawBlock, userType.b + pad},
      {"chain of 21 points", kGeomMarkChain, ByteWriter().I16(1).I16(21).Zero(160 + 1848).b + pad},
      {"chain count negative", kGeomMarkChain, ByteWriter().I16(1).I16(-1).Zero(160 + 1848).b + pad},
      {"chain with 21 cut points", kGeomMarkChain,
       ByteWriter().I16(1).I16(3).Zero(160).I16(3).Zero(1842).I16(21).Zero(2).b + pad},
      {"link 38 cut short", kGeomLine, ByteWriter().I16(1).Zero(16).I16(kLinkAttach).Zero(50).b},
      {"link 39 cut short", kGeomArc, ByteWriter().I16(1).Zero(20).I16(kLinkOutline).Zero(30).b},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starting at -1 separates a reader that never answers from one that refuses with 1.
    int16_t result = -1;
    ReadGeom(row.type, row.bytes, 0, &result);
    EXPECT_EQ(result, 1);
  }
}

TEST(ShapeGeomStream, GeometryVersionIsWrittenAndReadBack) {
  TempFolder dir;
  const std::string path = dir / "v.bin";
  {
    // The inner scope closes the stream, so the bytes have reached the file before it is read
    // back.
    CFileStream s;
    ASSERT_TRUE(s.Open(path.c_str(), 1));
    EXPECT_EQ(WriteGeometryVersion(1, s), 0);
  }
  EXPECT_EQ(dir.Read("v.bin"), ByteWriter().I32(280).b);
  dir.Write("old.bin", ByteWriter().I32(150).b);
  CFileStream s;
  ASSERT_TRUE(s.Open((dir / "old.bin").c_str(), 0));
  EXPECT_EQ(GetGeometryVersion(s), 280) << "until the header says otherwise";
  // Mode 0 makes the same function read: it takes the number from the stream and puts it in force
  // there. The getter then answers 150 in place of the current 280.
  EXPECT_EQ(WriteGeometryVersion(0, s), 0);
  EXPECT_EQ(GetGeometryVersion(s), 150);
  EXPECT_EQ(WriteGeometryVersion(0, s), 1);  // nothing left to read
  EXPECT_EQ(GetGeometryVersion(s), 150) << "a failed read keeps the version";
  EXPECT_EQ(s.LastReadError().kind, ReadErrorKind::kTruncated);
  EXPECT_STREQ(s.LastReadError().field, "geometry version");
  // Another stream starts afresh: one read's version never reaches the next.
  CFileStream other;
  // The first stream is still open on this file with 150 in force, so a version shared between
  // streams would show up here.
  ASSERT_TRUE(other.Open((dir / "old.bin").c_str(), 0));
  EXPECT_EQ(GetGeometryVersion(other), 280);
}

}  // namespace
