/*
 * Checks how a pattern is saved to and read from a byte stream. Patterns built in memory through
 * the fixture are saved into a temporary folder, loaded into a fresh container and compared by
 * bytes and by content. Streams of old versions and damaged streams are put together by hand from
 * little record builders, so one field can be set wrong while the rest stays valid. BuildPieces
 * sets the two piece ids the fixture holds and must run before the contents and tables are built,
 * which BuildAll does in that order. A load gives 0 on success and 1 on failure, and the reason is
 * then asked of the container.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "pattern/Element.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "testkit/GeomSamples.h"
#include "testkit/InstanceSamples.h"
#include "testkit/PatternSamples.h"
#include "pattern/tests/RecordStream.h"

namespace {


// The bytes come from the table's own writer, so the handmade streams follow its layout without
// repeating it here.
std::string EmptyTable(const TempFolder& dir) {
  return WriteRecord(dir, [](CFileStream& f) {
    CLabeledTable t;
    return t.Write(f);
  });
}

// A text is stored as a 16-bit byte count and the bytes, with no terminating zero: "S" takes 3
// bytes and an empty text 2. The count is cast, so the text must stay below 32768 bytes.
std::string Text(const std::string& t) { return I16(static_cast<int16_t>(t.size())) + t; }

// The header's record versions after the block, the geometry version when present.
std::string RecordVersions(bool geometry) {
  // Seven 32-bit versions take 28 bytes and the geometry version makes them 32. With the 4-byte
  // pattern version and a 42-byte block in front, the information block then starts at 4 + 42 + 32
  // = 78, the offset several tests count on. The order of the slots matters too: a test replaces
  // single versions by their position.
  std::string s = I32(200) + I32(210) + I32(200) + I32(200) + I32(200) + I32(200) + I32(280);
  return geometry ? s + I32(280) : s;
}

// An information block of style "Old" with size 1 "S" 1.5; the last-piece flag
// only from version 240.
std::string InfoBlock(int32_t version, int16_t lastPiece = 0, const std::string& style = "Old") {
  // The season is a plain 16-bit number between texts, so the order here must match the reader's
  // exactly: with no tags or separators, one field too many or too few shifts all that follows.
  std::string s = Text(style) + Text("Ann") + I16(2) + Text("") + Text("") + Text("C:\\p\\old.pac");
  // All size slots are stored, used or not. An empty slot still takes 6 bytes, 2 for the text's
  // length and 4 for the value.
  for (int i = 0; i < kSizeSlots; ++i) s += (i == 0 ? Text("S") : Text("")) + F32(i == 0 ? 1.5f : 0.0f);
  return version >= PatternVersion::kLastPieceFlag ? s + I16(lastPiece) : s;
}

// A piece section: n main pieces named "P1".."Pn", the second current.
std::string PieceSection(int32_t n) {
  // The data go column by column: first a row of three numbers for each piece, then all names, all
  // colours and all checked flags. The pieces have parent 0, which makes them main pieces, and are
  // all checked, so a read lists n extra ids.
  std::string s = I32(n >= 2 ? 2 : 1) + I32(0) + I32(0) + I32(n);
  for (int32_t i = 1; i <= n; ++i) s += I32(i) + I32(0) + I32(-1);
  // The stored name width of 2 leaves out the terminating zero, while the names below carry it:
  // "P1" takes 3 bytes. The width fits "P1" to "P9" only, so n must stay below 10.
  s += I32(2);
  for (int32_t i = 1; i <= n; ++i) s += "P" + std::to_string(i) + '\0';
  for (int32_t i = 1; i <= n; ++i) s += I32(0x100 * i);
  s += I32(n);
  for (int32_t i = 1; i <= n; ++i) s += I32(1);
  return s;
}

// The parts of a contents section that the old-version rows vary.
struct ContentsParts {
  std::string gradeRules;    // entries; the two value tables are added
  std::string elementRules;  // count and records; the value table is added
  std::string labels;        // for version 280 and above
};

// An empty part stands for a count of zero, so a caller fills in only what its case is about. A
// part that is given must bring its own count in front of its records.
std::string Contents(const TempFolder& dir, int32_t pieces, const ContentsParts& parts) {
  const std::string table = EmptyTable(dir);
  // These three counts are the first 12 bytes. A test that brings its own elements and layers cuts
  // them off by that number, so a field added here must be followed there.
  return I32(pieces) + I32(0) + I32(0)                // no element, no layer
         + I32(0) + I32(0) + I32(0)                   // points, attached points, history
         + I32(0) + table                             // special elements
         + (parts.gradeRules.empty() ? I32(0) : parts.gradeRules) + table + table +
         table                                        // named rules
         + (parts.elementRules.empty() ? I32(0) : parts.elementRules) + table +
         I32(1) + I32(77)                             // extra ids, passed over
         + parts.labels;
}

// A whole stream of an old version around the given header block.
std::string OldStream(const TempFolder& dir, int32_t version, const std::string& block,
                      const ContentsParts& parts = {}, int32_t pieces = 2, int16_t lastPiece = 0) {
  // The block must be one that the given version can have, since nothing here checks it. The
  // geometry version and the last-piece flag are left out or put in by version: 109 gets neither,
  // 239 the geometry version only, 240 both.
  ContentsParts p = parts;
  // From the version that brought the labels on, the reader expects at least their count. In older
  // streams the same four bytes would be taken for the start of the size table, so nothing is
  // added there.
  if (version >= PatternVersion::kGradingLabels && p.labels.empty()) p.labels = I32(0);
  // The named values end the stream. Finding exactly this one entry after a read therefore also
  // shows that the sections before it were taken at their right lengths.
  const std::string namedValues = WriteRecord(dir, [](CFileStream& f) {
    CNamedValueList list;
    list.Add({"blue", 0xFF0000});
    return list.Write(f);
  });
  return I32(version) + block + RecordVersions(version > PatternVersion::kNoGeometryVersion) +
         InfoBlock(version, lastPiece) + PieceSection(pieces) + Contents(dir, pieces, p) + EmptyTable(dir) +
         namedValues;
}

// The block is 2 + 40 = 42 bytes long, kind number included.
std::string CurrentBlock() { return I16(0) + std::string(40, '\0'); }

// Grading rule fields after the piece id, as both forms store them.
std::string RuleTail(int16_t code, const std::string& text, int32_t stamp) {
  // The text is padded with zeros to its fixed size, so the stamp after it lies at the same
  // distance whatever the text. It is copied without a length check and must not be longer than
  // the text size; to end in a zero it must be shorter.
  std::string t(kGradeRuleTextSize, '\0');
  std::memcpy(t.data(), text.data(), text.size());
  return I16(code) + t + I32(stamp) + F32(0.5f) + I16(0);
}

class PatternFileTest : public ::testing::Test {
 protected:
  // Piece 0 saves the whole pattern, another id the single-piece form. The expected result is a
  // parameter because a save can write its file and still give a code other than 0. A wrong result
  // is only noted, and the bytes found in the folder are returned all the same.
  std::string Save(CPatternData& data, const std::string& name, int32_t piece = 0, int16_t result = 0) {
    EXPECT_EQ(data.SaveFile((m_dir / name).c_str(), piece), result) << name;
    return m_dir.Read(name);
  }

  // Reads as a freshly opened file does; `after` gets the versions the read left in force.
  int Load(CPatternData& data, const std::string& bytes, CStreamVersions* after = nullptr) {
    auto read = [&](CFileStream& f) {
      const int result = data.Read(f);
      // Taken inside the callback, while the stream is still at hand, and after a failed read as
      // well.
      if (after != nullptr) *after = f.Versions();
      return result;
    };
    // Passing new versions keeps an earlier load in the same test from deciding how this one reads
    // its records.
    return ReadRecord(m_dir, bytes, read, nullptr, CStreamVersions());
  }

  // Three pieces of "Front" in sizes 1 to 3 (base size 2) and one "Back".
  void BuildPieces(TestPattern& p) {
    // The size range in force decides how many pieces one name gets: 3 makes three, while the
    // range of 0 set before "Back" makes a single piece. It is put back afterwards because the
    // range is itself saved and compared.
    p.GetPieceTable().SetSizeRange(3, 2);
    // The id kept is that of the base size, which stands at position 2 of the three. It becomes
    // the current piece, so the saved current position is 2.
    m_front = p.GetPieceTable().AddPiece("Front");
    p.GetPieceTable().SetSizeRange(0, 0);
    m_back = p.GetPieceTable().AddPiece("Back");
    p.GetPieceTable().SetSizeRange(3, 2);
    p.GetPieceTable().SetCurrentPiece(m_front);
    // The colour is worked out from the position, so a colour that lands on the wrong piece shows:
    // position 2 has 0x20, position 4 has 0x40.
    for (int i = 1; i <= p.GetPieceTable().GetPieceCount(); ++i) p.GetPieceTable().SetPieceColor(p.GetPieceTable().GetPieceIdAt(i), 0x10 * i);
    // With "Back" unchecked, the list of checked main pieces holds one entry although there are
    // two main pieces.
    p.GetPieceTable().SetPieceChecked(m_back, 0);
  }

  // Every sample primitive in every Front size, layer 1 for the first half and 2
  // for the rest; lines in Back; points where the lines end. `light` leaves out
  // the symbols, fills and drawing blocks, whose records are large in memory.
  void BuildContents(TestPattern& p, bool light = false) {
    const auto& samples = AllSamples();
    for (size_t i = 0; i < samples.size(); ++i) {
      const int16_t type = samples[i].type;
      // A sample that is left out leaves a gap in the element numbers, since the number follows
      // from the sample's place in the full list and not from how many were placed.
      if (light && (type == kGeomSymbol || type == kGeomFill || type == kGeomDrawBlock)) continue;
      const int32_t number = static_cast<int32_t>(i) + 1;
      for (int k = 1; k <= 3; ++k) {
        auto geom = samples[i].Make();
        p.Place(number, p.GetPieceTable().GetPieceIdAt(k), i < samples.size() / 2 ? 1 : 2, *geom);
      }
    }
    auto line = CreateShapeGeom(kGeomLine);
    const float ends[4] = {0, 0, 10, 5};
    const int16_t two = 2;
    line->SetPoints(ends, &two);
    // The two points lie exactly where the line ends, and their numbers become the line's links,
    // so points and links can be checked against each other after a read. Element 100 is the only
    // one on layer 3 and has no instance in another piece: dropping "Back" must take both the
    // element and the layer along.
    const int32_t links[2] = {p.Point(m_back, 1, 0, 0, 3, 100), p.Point(m_back, 2, 10, 5, 3, 100)};
    p.Place(100, m_back, 3, *line)->SetLinks(2, links);
    // The coordinates are binary fractions, which a float holds exactly, so looking the point up
    // by the same numbers does not depend on rounding.
    for (int k = 1; k <= 3; ++k) p.Point(p.GetPieceTable().GetPieceIdAt(k), 1, 1.5f, -2.25f, 1, 1);
  }

  void BuildTables(TestPattern& p) {
    // The entry gets one rule of kind 0 for the base size and three of kind 1, one per Front size.
    // Different counts for the two kinds make it visible when they are mixed up.
    CGradeRuleTable& rules = p.GetGradeRules();
    const int entry = rules.AddEntry(1);
    rules.GetAt(entry)->AddRule(0, m_front, 3, "dx 0.5", 1);
    for (int k = 1; k <= 3; ++k) rules.GetAt(entry)->AddRule(1, p.GetPieceTable().GetPieceIdAt(k), 4, "dy", 2);
    rules.GetValueTable(0).AppendColumn(2, "g0");
    rules.GetValueTable(0).AppendRow(1, "1");
    rules.GetValueTable(0).SetCell(1, 1, 0.25f);
    p.GetElementRules().Set(5, nullptr, 2, 1, 7, 11, 12);
    p.GetNamedRules().GetTable().AppendColumn(6, "r\n1+2");
    p.GetNamedValues().Add({"red", 0xFF});
    p.GetNamedValues().Add({"green", 0xFF00});
    // The size table gets one row per piece, in the order of the positions, and the value is 80
    // plus the position. A value read back thus tells whose row it is: 82 belongs to position 2
    // and 84 to "Back".
    CLabeledTable& sizes = p.SizeTable();
    sizes.Reset(0, 0, 16, 16);
    sizes.AppendColumn(5, "chest");
    for (int k = 1; k <= p.GetPieceTable().GetPieceCount(); ++k) {
      CString name;
      p.GetPieceTable().GetPieceNameAt(k, name);
      sizes.AppendRow(name.GetLength(), name);
      sizes.SetCell(k, 1, 80.0f + static_cast<float>(k));
    }
    // Only the first and the last byte of a label are set. The first tells the two labels apart,
    // and the last is lost if a record is stored or read too short.
    uint8_t label[kGradingLabelSize] = {};
    for (int i = 0; i < 2; ++i) {
      label[0] = static_cast<uint8_t>(i + 1);
      label[kGradingLabelSize - 1] = 0xEE;
      p.GetGradingLabels().Add(label);
    }
    // The attached point is given a position in the first and the third Front size but none in the
    // second, so two positions must come back and not three.
    const int32_t attached = p.GetAttachedPoints().Add(p.GetPieceTable().GetPieceIdAt(1), 4, 2.0f, 3.0f);
    p.GetAttachedPoints().SetPosition(p.GetPieceTable().GetPieceIdAt(3), attached, 2.5f, 3.0f);
    const float chain[6] = {0, 0, 5, 0, 5, 5};
    p.GetSpecialElements().Add(2, chain, 3);
    p.GetSpecialElements().Add(1, chain, 2);
    p.GetSpecialElements().GetValueTable().AppendColumn(3, "cut");
    // One element is noted and committed as a single step, so the history stands at step position
    // 1 when it is read back.
    p.GetChangeHistory().RollbackPending(4);
    p.GetChangeHistory().NoteAdded(3);
    p.GetChangeHistory().CommitStep();
  }

  void BuildAll(TestPattern& p, bool light = false) {
    // These copies do not check the length: a text put here must fit its member together with the
    // terminating zero.
    std::strcpy(p.GetDesignInfo().m_styleName, "Coat 2024");
    std::strcpy(p.GetDesignInfo().m_author, "Lin");
    p.GetDesignInfo().m_season = 3;
    std::strcpy(p.GetDesignInfo().m_sort, "Outer");
    std::strcpy(p.GetDesignInfo().m_note, "wool");
    std::strcpy(p.GetDesignInfo().m_filePath, "/styles/coat.pac");
    std::strcpy(p.GetDesignInfo().m_sizeNames[0], "S");
    std::strcpy(p.GetDesignInfo().m_sizeNames[1], "M");
    p.GetDesignInfo().m_sizeValues[1] = 38.5f;
    // The pieces come first because the contents and the tables are filed under their ids, and the
    // size table takes its rows from the piece list.
    BuildPieces(p);
    BuildContents(p, light);
    BuildTables(p);
  }

  TempFolder m_dir;
  int32_t m_front = 0;
  int32_t m_back = 0;
};

TEST_F(PatternFileTest, WrittenReadAndWrittenAgainGivesTheSameBytes) {
  TestPattern source;
  BuildAll(source);
  const std::string first = Save(source, "first.pac");
  // This has to stop the test, because taking a part of a string from behind its end throws.
  ASSERT_GT(first.size(), 78u);
  EXPECT_EQ(first.substr(0, 4), I32(280));
  // The header is 4 bytes of pattern version, 42 zero bytes and 32 bytes of record versions, 78 in
  // all.
  EXPECT_EQ(first.substr(4, 42), std::string(42, '\0'));
  EXPECT_EQ(first.substr(46, 32), RecordVersions(true));
  EXPECT_EQ(first.substr(78, 11), Text("Coat 2024")) << "the information block follows the 78-byte header";

  CPatternData second;
  ASSERT_EQ(Load(second, first), 0);
  const std::string secondBytes = Save(second, "second.pac");
  CPatternData third;
  ASSERT_EQ(Load(third, secondBytes), 0);
  // The second and third saves are compared, both made from patterns that were themselves read.
  // The checks below then use the third pattern, so a value lost in either of the two round trips
  // shows.
  EXPECT_EQ(Save(third, "third.pac"), secondBytes);

  // What was read is what was built.
  EXPECT_STREQ(third.GetDesignInfo().m_styleName, "Coat 2024");
  EXPECT_STREQ(third.GetDesignInfo().m_filePath, "/styles/coat.pac");
  EXPECT_EQ(third.GetDesignInfo().m_season, 3);
  EXPECT_STREQ(third.GetDesignInfo().m_sizeNames[1], "M");
  EXPECT_FLOAT_EQ(third.GetDesignInfo().m_sizeValues[1], 38.5f);
  ASSERT_EQ(third.GetPieceTable().GetPieceCount(), 4);
  int sizeCount = 0, baseSize = 0;
  third.GetPieceTable().GetSizeRange(&sizeCount, &baseSize);
  EXPECT_EQ(sizeCount, 3);
  EXPECT_EQ(baseSize, 2);
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    CString was, now;
    source.GetPieceTable().GetPieceNameAt(k, was);
    third.GetPieceTable().GetPieceNameAt(k, now);
    EXPECT_STREQ(now, was);
    int32_t colour = 0;
    third.GetPieceTable().GetPieceColorAt(k, &colour);
    EXPECT_EQ(colour, 0x10 * k);
    EXPECT_EQ(third.GetPieceTable().GetPieceIdAt(k), k) << "a piece's position is its id";
    // Only whether a piece is a main piece is compared. The source is asked by id and the read
    // pattern by position, so the parent numbers themselves need not agree.
    EXPECT_EQ(third.GetPieceTable().GetPieceParent(k) == 0, source.GetPieceTable().GetPieceParent(source.GetPieceTable().GetPieceIdAt(k)) == 0);
  }
  EXPECT_FALSE(third.GetPieceTable().IsPieceChecked(4));
  // The current piece is stored as a position, and the read uses positions as ids. That is why an
  // index in the source is compared with an id here, and why the checks below pass k as a piece
  // id.
  EXPECT_EQ(third.GetPieceTable().GetCurrentPiece(), source.GetPieceTable().GetPieceIndex(source.GetPieceTable().GetCurrentPiece()));
  EXPECT_EQ(third.GetMasterPiece(), third.GetPieceTable().GetCurrentPiece());
  EXPECT_EQ(third.GetExtraIds().GetSize(), 1) << "checked main pieces: Front only";

  const int samples = static_cast<int>(AllSamples().size());
  EXPECT_EQ(third.GetElementCount(), samples + 1);
  EXPECT_EQ(third.GetMaxElementNumber(), 100);
  EXPECT_EQ(third.GetLayerCount(), 3);
  for (int i = 0; i < samples; ++i) {
    SCOPED_TRACE(AllSamples()[static_cast<size_t>(i)].name);
    for (int k = 1; k <= 3; ++k) {
      const CPieceElement* instance = third.FindPieceElement(k, i + 1);
      ASSERT_NE(instance, nullptr);
      EXPECT_EQ(instance->GetType(), AllSamples()[static_cast<size_t>(i)].type);
      // The pen width of a placed instance carries the id of the piece it was placed in. It is not
      // renumbered by a save, so it shows that an instance came back in its own piece and not in
      // that of another size.
      EXPECT_EQ(instance->m_penWidth, source.GetPieceTable().GetPieceIdAt(k));
      EXPECT_EQ(third.GetElementLayer(k, i + 1), i < samples / 2 ? 1 : 2);
    }
  }
  CIntArray ids;
  EXPECT_EQ(third.GetLayerPieceShapeIds(4, 3, ids), 1);
  int32_t l1 = 0, l2 = 0;
  // The result 2 says that both ends are linked, and the second link must still be the number of
  // the point at (10, 5).
  EXPECT_EQ(third.FindPieceElement(4, 100)->GetLinks(&l1, &l2), 2);
  EXPECT_EQ(l2, 2);
  EXPECT_EQ(third.GetPoints().FindPointAt(4, 10, 5), 2);
  EXPECT_EQ(third.GetPoints().FindPointAt(2, 1.5f, -2.25f), 1);

  CGradeRuleEntry* entry = third.GetGradeRules().GetAt(1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetRuleCount(1), 3);
  EXPECT_EQ(third.GetElementRules().Find(5)->m_values[1], 12);
  EXPECT_EQ(third.GetNamedValues().GetCount(), 2);
  EXPECT_EQ(third.GetGradingLabels().GetCount(), 2);
  EXPECT_EQ(third.GetGradingLabels().GetAt(1)[kGradingLabelSize - 1], 0xEE);
  char names[kTableNameSlot] = {};
  float chest = 0;
  EXPECT_EQ(third.GetPieceSizeRow(4, names, &chest), 1);
  // The row of "Back", at position 4: 80 + 4.
  EXPECT_FLOAT_EQ(chest, 84.0f);
  EXPECT_EQ(third.GetChangeHistory().GetStepPosition(), 1);
  ASSERT_EQ(third.GetSpecialElements().GetCount(), 2);
  CShape special;
  EXPECT_EQ(third.GetElementShape(0xFFFFE, special), 0xFFFFE);
  EXPECT_EQ(special.GetType(), kGeomMarkChain);
  ASSERT_EQ(third.GetAttachedPoints().GetCount(), 1);
  // One of the two positions was added with the point and the other set later for the third piece.
  EXPECT_EQ(third.GetAttachedPoints().Find(kAttachedPointIdTop - 1)->GetPositionCount(), 2);
}

TEST_F(PatternFileTest, PatternWithPiecesOnlyReadsBackEmpty) {
  TestPattern source;
  // No size range is set here, and the name gets a single piece.
  source.GetPieceTable().SetCurrentPiece(source.GetPieceTable().AddPiece("Solo"));
  const std::string bytes = Save(source, "solo.pac");
  CPatternData read;
  ASSERT_EQ(Load(read, bytes), 0);
  EXPECT_EQ(read.GetPieceTable().GetPieceCount(), 1);
  EXPECT_EQ(read.GetElementCount(), 0);
  EXPECT_EQ(read.GetLayerObjectCount(), 0);
  EXPECT_EQ(read.GetExtraIds().GetSize(), 1) << "the stored list is made anew";
  const std::string again = Save(read, "again.pac");
  EXPECT_EQ(again, bytes) << "the first save already stores the list a read makes";
}

// A pattern built in memory is saved as reading it gives it back: the first save's
// bytes and those of the save after reading them are the same (the checked main
// pieces' list grew the second by 4 bytes a piece).
TEST_F(PatternFileTest, FirstSaveOfAPatternBuiltInMemoryIsWhatItsReadGivesBack) {
  struct Row {
    const char* name;
    std::function<void(TestPattern&)> build;
  };
  const Row rows[] = {
      {"one piece in two sizes with a line", [](TestPattern& p) {
         p.GetPieceTable().SetSizeRange(2, 1);
         p.GetPieceTable().AddPiece("Front");
         p.GetPieceTable().SetCurrentPiece(p.GetPieceTable().GetPieceIdAt(1));
         CShape line;
         MakeLine(line, 0, 0, 10, 0);
         // The assertions in these builders leave only the builder itself. The loop below still
         // saves and reads what was built so far, so the first failure reported is the one to look
         // at.
         ASSERT_NE(p.AddElement(p.GetPieceTable().GetPieceIdAt(1), 1, 1, line), 0);
       }},
      // A layer emptied by moving its shapes away is not stored: its slot must not
      // be counted either, or the read gives one layer slot fewer.
      {"a layer left without shapes", [](TestPattern& p) {
         p.GetPieceTable().SetSizeRange(2, 1);
         p.GetPieceTable().AddPiece("Front");
         const int32_t piece = p.GetPieceTable().GetPieceIdAt(1);
         p.GetPieceTable().SetCurrentPiece(piece);
         CShape line;
         MakeLine(line, 0, 0, 10, 0);
         ASSERT_NE(p.AddElement(piece, 1, 1, line), 0);
         // Asking for layer 0 makes a new layer above the highest, here layer 2. Moving the only
         // element there empties layer 1, which keeps its place in memory.
         const int32_t layer = p.AddPieceToLayer(piece, 0);
         ASSERT_GT(layer, 1);
         ASSERT_EQ(p.MoveElementToLayer(piece, 1, layer), 0);
       }},
      // A deleted element keeps its object for undo but has nothing left to store.
      {"a deleted element", [](TestPattern& p) {
         p.GetPieceTable().SetSizeRange(2, 1);
         p.GetPieceTable().AddPiece("Front");
         const int32_t piece = p.GetPieceTable().GetPieceIdAt(1);
         p.GetPieceTable().SetCurrentPiece(piece);
         CShape line;
         MakeLine(line, 0, 0, 10, 0);
         ASSERT_NE(p.AddElement(piece, 1, 1, line), 0);
         MakeLine(line, 0, 5, 10, 5);
         ASSERT_NE(p.AddElement(piece, 1, 2, line), 0);
         ASSERT_EQ(p.DeleteElement(piece, 2), 0);
       }},
      {"two main pieces, one unchecked", [this](TestPattern& p) { BuildPieces(p); }},
      {"a removed piece: ids are no longer places", [this](TestPattern& p) {
         // The size range left in force is still three sizes, so "Yoke" comes in three pieces.
         // Once "Back" is removed they stand one position lower than before.
         BuildPieces(p);
         const int32_t extra = p.GetPieceTable().AddPiece("Yoke");
         ASSERT_EQ(p.GetPieceTable().RemovePiece(m_back), 0);
         p.GetPieceTable().SetPieceChecked(extra, 1);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestPattern source;
    row.build(source);
    const std::string first = Save(source, "built.pac");
    CPatternData read;
    ASSERT_EQ(Load(read, first), 0);
    const std::string second = Save(read, "read.pac");
    // The strings are compared up to the shorter length to find the first byte that differs. If
    // one save merely continues the other, the position reported is the length of the shorter one.
    // Comparing by truth value keeps whole binary files out of the failure message.
    const size_t common = std::min(first.size(), second.size());
    size_t at = 0;
    while (at < common && first[at] == second[at]) ++at;
    EXPECT_TRUE(second == first) << first.size() << " and " << second.size() << " bytes, apart from byte " << at;
  }
}

TEST_F(PatternFileTest, SinglePieceFormHoldsThatPieceAndItsSizeRow) {
  TestPattern source;
  BuildAll(source);
  const int32_t piece = source.GetPieceTable().GetPieceIdAt(2);  // piece 2 of the three Front sizes
  // Giving a piece id selects the single-piece form. In the file the piece becomes number 1 and a
  // main piece, whatever it was in the source.
  const std::string bytes = Save(source, "coat_2.pac", piece);
  CPatternData read;
  ASSERT_EQ(Load(read, bytes), 0);
  ASSERT_EQ(read.GetPieceTable().GetPieceCount(), 1);
  CString name;
  read.GetPieceTable().GetPieceName(1, name);
  EXPECT_STREQ(name, "Front");
  int32_t colour = 0;
  read.GetPieceTable().GetPieceColor(1, &colour);
  EXPECT_EQ(colour, 0x20);
  EXPECT_EQ(read.GetPieceTable().GetPieceParent(1), 0);

  CLabeledTable sizes;
  read.GetSizeTable(sizes);
  int rows = 0, columns = 0;
  sizes.GetSize(&rows, &columns);
  // The source table has four rows, and only the saved piece's row goes along, so it is now row 1.
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 1);
  EXPECT_FLOAT_EQ(sizes.GetCell(1, 1), 82.0f) << "the row of piece 2";

  const int samples = static_cast<int>(AllSamples().size());
  EXPECT_EQ(read.GetElementCount(), samples) << "the Back line is not in this piece";
  // The pen width still holds the source's piece id although the piece is now number 1, which
  // shows that the middle size was written and not the first.
  EXPECT_EQ(read.FindPieceElement(1, 1)->m_penWidth, piece);
  EXPECT_EQ(read.GetPoints().FindPointAt(1, 1.5f, -2.25f), 1);
  // Grade rules, element rules, special elements and labels are filled in the source but left out
  // of this form, while the named values are kept.
  EXPECT_EQ(read.GetGradeRules().GetCount(), 0);
  EXPECT_EQ(read.GetElementRules().GetCount(), 0);
  EXPECT_EQ(read.GetSpecialElements().GetCount(), 0);
  EXPECT_EQ(read.GetGradingLabels().GetCount(), 0);
  EXPECT_EQ(read.GetNamedValues().GetCount(), 2);

  // A piece without a name is stored as " "; one the table does not know gets white.
  source.GetPieceTable().SetPieceName(piece, "");
  CPatternData blank;
  ASSERT_EQ(Load(blank, Save(source, "blank.pac", piece)), 0);
  blank.GetPieceTable().GetPieceName(1, name);
  EXPECT_STREQ(name, " ");
  CPatternData unknown;
  // Saving an id that is not in the table is no failure: it gives a readable file with one piece
  // and no elements.
  ASSERT_EQ(Load(unknown, Save(source, "unknown.pac", 999)), 0);
  unknown.GetPieceTable().GetPieceColor(1, &colour);
  EXPECT_EQ(colour, 0xFFFFFF);
  EXPECT_EQ(unknown.GetElementCount(), 0);
}

TEST_F(PatternFileTest, OldHeaderBlocksAreReadToTheInformationBlock) {
  struct Row {
    const char* name;
    int32_t version;
    // What stands between the pattern version and the record versions. Its length depends on the
    // version and, from 120 on, on the kind number in its first two bytes.
    std::string block;
  };
  // Only the lengths matter here, so the blocks are cut from zeros. For kind 1 the block has 2 +
  // 20 + 48 = 70 bytes in version 229 and 72 in 230, while kind 10 keeps 70 in 230. Kind 2 has 50
  // bytes when its last 16-bit number is 0 and 4 more when it is not.
  const std::string z = std::string(128, '\0');
  const Row rows[] = {
      {"109, short block, no geometry version", 109, z.substr(0, 44)},
      {"109, long block", 109, z.substr(0, 48)},
      {"119, long block", 119, z.substr(0, 48)},
      {"120, other kind", 120, I16(5) + z.substr(0, 20)},
      {"210, other kind", 210, I16(0) + z.substr(0, 40)},
      {"229, kind 1", 229, I16(1) + z.substr(0, 20 + 48)},
      {"230, kind 1", 230, I16(1) + z.substr(0, 22 + 48)},
      {"230, kind 10", 230, I16(10) + z.substr(0, 20 + 48)},
      {"230, kind 2 without more", 230, I16(2) + z.substr(0, 22 + 24) + I16(0)},
      {"230, kind 2 with more", 230, I16(2) + z.substr(0, 22 + 24) + I16(1) + z.substr(0, 4)},
      {"239, kind 20 with more", 239, I16(20) + z.substr(0, 20 + 24) + I16(3) + z.substr(0, 4)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CPatternData data;
    CStreamVersions after;
    // A block taken with a wrong length moves the start of everything behind it. The checks
    // therefore look at values from the information block, the piece section and the very end of
    // the stream.
    ASSERT_EQ(Load(data, OldStream(m_dir, row.version, row.block), &after), 0);
    EXPECT_STREQ(data.GetDesignInfo().m_styleName, "Old");
    EXPECT_STREQ(data.GetDesignInfo().m_filePath, "C:\\p\\old.pac");
    EXPECT_STREQ(data.GetDesignInfo().m_sizeNames[0], "S");
    EXPECT_FLOAT_EQ(data.GetDesignInfo().m_sizeValues[0], 1.5f);
    EXPECT_EQ(data.GetPieceTable().GetPieceCount(), 2);
    EXPECT_EQ(data.GetPieceTable().GetCurrentPiece(), 2);
    EXPECT_EQ(data.GetNamedValues().GetCount(), 1);
    // A stream of version 109 stores no geometry version, and the read then goes by 100. The
    // others store 280, which must be in force after the read.
    EXPECT_EQ(after.geometry, row.version <= 109 ? 100 : 280);
  }
}

TEST_F(PatternFileTest, OldElementAndGradingRulesTakeTheirDefaults) {
  const std::string data(kElementRuleDataSize, '\x5A');
  const std::string oldRule = I32(1) + I32(9) + I16(1) + I16(2) + I16(3) + data;
  // From version 130 on, two more 32-bit values stand between the three short numbers and the
  // data, here -1 and 6. A reader that missed them would take the first 8 data bytes for them, or
  // the other way round.
  const std::string newRule = I32(1) + I32(9) + I16(1) + I16(2) + I16(3) + I32(-1) + I32(6) + data;
  // One grade point on key 4: one kind-0 rule and one kind-1 rule.
  const std::string oldGrades = I32(1) + I32(4) + I32(1) + RuleTail(3, "a", 5) + I32(1) + RuleTail(4, "b", 6);
  // In the newer layout a piece id stands in front of each rule: 2 for the kind-0 rule and 1 for
  // the kind-1 rule. The older layout has only the counts and the rules, so the read must find the
  // pieces itself.
  const std::string newGrades =
      I32(1) + I32(4) + I32(1) + I32(2) + RuleTail(3, "a", 5) + I32(1) + I32(1) + RuleTail(4, "b", 6);

  CPatternData v129;
  ASSERT_EQ(Load(v129, OldStream(m_dir, 129, I16(0) + std::string(20, '\0'), {"", oldRule, ""})), 0);
  ASSERT_NE(v129.GetElementRules().Find(9), nullptr);
  // The stream has no such values, so they must be set to 0 and not left as they were.
  EXPECT_EQ(v129.GetElementRules().Find(9)->m_values[0], 0);
  EXPECT_EQ(v129.GetElementRules().Find(9)->m_values[1], 0);
  CPatternData v130;
  ASSERT_EQ(Load(v130, OldStream(m_dir, 130, I16(0) + std::string(20, '\0'), {"", newRule, ""})), 0);
  EXPECT_EQ(v130.GetElementRules().Find(9)->m_values[1], 6);

  // Version 219: kind-0 rules belong to the current piece, kind-1 rules to every
  // main piece.
  CPatternData v219;
  // With three main pieces and the second current, the single stored kind-0 rule goes to piece 2.
  // The single kind-1 rule becomes three, the third of them for piece 3 with the same text "b".
  ASSERT_EQ(Load(v219, OldStream(m_dir, 219, I16(0) + std::string(40, '\0'), {oldGrades, "", ""}, 3)), 0);
  CGradeRuleEntry* entry = v219.GetGradeRules().GetAt(1);
  ASSERT_NE(entry, nullptr);
  int32_t piece = 0, stamp = 0;
  int16_t code = 0;
  char text[kGradeRuleTextSize] = {};
  ASSERT_EQ(entry->GetRule(0, 1, &piece, &code, text, &stamp), 0);
  EXPECT_EQ(piece, 2);
  EXPECT_EQ(entry->GetRuleCount(1), 3);
  ASSERT_EQ(entry->GetRule(1, 3, &piece, &code, text, &stamp), 0);
  EXPECT_EQ(piece, 3);
  EXPECT_STREQ(text, "b");
  CPatternData v220;
  ASSERT_EQ(Load(v220, OldStream(m_dir, 220, I16(0) + std::string(40, '\0'), {newGrades, "", ""}, 3)), 0);
  // The newer layout names the piece, so the kind-1 rule stays a single one although there are
  // three main pieces.
  EXPECT_EQ(v220.GetGradeRules().GetAt(1)->GetRuleCount(1), 1);
  v220.GetGradeRules().GetAt(1)->GetRule(0, 1, &piece, &code, text, &stamp);
  EXPECT_EQ(piece, 2);
}

TEST_F(PatternFileTest, LastPieceFlagAndGradingLabelsByVersion) {
  const std::string block = CurrentBlock();
  // 239 has no flag: what would be the flag is the piece section's first field.
  CPatternData v239;
  // Reading a flag here would swallow 2 bytes of the piece section and spoil its counts, so the
  // full count of 3 shows that none was taken.
  ASSERT_EQ(Load(v239, OldStream(m_dir, 239, block, {}, 3)), 0);
  EXPECT_EQ(v239.GetPieceTable().GetPieceCount(), 3);

  CPatternData v240;
  ASSERT_EQ(Load(v240, OldStream(m_dir, 240, block, {}, 3, 1)), 0);
  EXPECT_EQ(v240.GetPieceTable().GetPieceCount(), 2) << "a last-piece flag of 1 drops the last piece";
  EXPECT_EQ(v240.GetLastPieceFlag(), 1);

  // 279 has no label records: the size table follows the extra ids.
  CPatternData v279;
  ASSERT_EQ(Load(v279, OldStream(m_dir, 279, block)), 0);
  EXPECT_EQ(v279.GetGradingLabels().GetCount(), 0);
  const std::string labels = I32(2) + std::string(kGradingLabelSize, 'a') + std::string(kGradingLabelSize, 'b');
  CPatternData v280;
  // The container holds one label before the read. The two from the stream are put behind it, in
  // the order k, a, b, which makes the label at index 2 the second one read.
  v280.GetGradingLabels().Add(std::string(kGradingLabelSize, 'k').data());
  ASSERT_EQ(Load(v280, OldStream(m_dir, 280, block, {"", "", labels})), 0);
  ASSERT_EQ(v280.GetGradingLabels().GetCount(), 3) << "read labels are appended to those held";
  EXPECT_EQ(v280.GetGradingLabels().GetAt(2)[0], 'b');
  EXPECT_EQ(v280.GetExtraIds().GetSize(), 2) << "made anew from the checked main pieces";
}

TEST_F(PatternFileTest, LastPieceFlagDropsThatPiecesInstancesAndLayerPieces) {
  TestPattern source;
  BuildAll(source);
  std::string bytes = Save(source, "full.pac");
  // The flag is the information block's last field: before the piece section,
  // whose first field is the current position (1 for Front's base size... here 2).
  const size_t infoEnd = bytes.find(I32(2) + I32(3) + I32(2) + I32(4), 78);
  ASSERT_NE(infoEnd, std::string::npos);
  // Confirms that the two bytes in front really are a flag of 0, so that the change below does not
  // overwrite something else.
  ASSERT_EQ(bytes.substr(infoEnd - 2, 2), I16(0));
  // The flag is replaced by one of the same length, so no later field moves.
  bytes.replace(infoEnd - 2, 2, I16(1));
  CPatternData read;
  ASSERT_EQ(Load(read, bytes), 0);
  EXPECT_EQ(read.GetPieceTable().GetPieceCount(), 3);
  EXPECT_EQ(read.FindPieceElement(4, 100), nullptr);
  EXPECT_EQ(read.FindElement(100), nullptr) << "an element left without an instance goes";
  // Layer 3 held nothing but the line of the dropped piece and must go with it.
  EXPECT_EQ(read.FindLayer(3), nullptr);
  EXPECT_EQ(read.GetPoints().FindPointAt(4, 0, 0), -1);
  EXPECT_NE(read.FindPieceElement(3, 1), nullptr);
}

TEST_F(PatternFileTest, TextsLongerThanTheirMembersAreCut) {
  // 30 ASCII bytes and a double-byte character do not fit 31 bytes: the
  // character is left out whole. The sizes after it still read right.
  const std::string style = std::string(30, 'x') + "\xB0\xA1" + "tail";
  // The style name is the first field of the information block and so starts right behind the
  // header, at 78.
  std::string stream = OldStream(m_dir, 280, CurrentBlock());
  stream.replace(78, Text("Old").size(), Text(style));
  const std::string sizeName = std::string(25, 'n');
  // The first size name is found by its stored form, the length 1 and an "S", 3 bytes in all. The
  // 25 bytes put in its place are more than the member holds, of which 19 are kept.
  stream.replace(stream.find(Text("S")), 3, Text(sizeName));
  CPatternData data;
  ASSERT_EQ(Load(data, stream), 0);
  EXPECT_EQ(std::string(data.GetDesignInfo().m_styleName), std::string(30, 'x'));
  EXPECT_EQ(std::string(data.GetDesignInfo().m_sizeNames[0]), std::string(19, 'n'));
  // The read has to pass over the whole stored text and not just the part it keeps, or the value
  // behind it would be taken from leftover characters.
  EXPECT_FLOAT_EQ(data.GetDesignInfo().m_sizeValues[0], 1.5f);
  EXPECT_EQ(data.GetPieceTable().GetPieceCount(), 2);
}

TEST_F(PatternFileTest, ReadHeaderTakesOnlyTheInformationBlock) {
  TestPattern source;
  BuildAll(source);
  const std::string bytes = Save(source, "coat.pac");
  CPatternData header;
  // The piece put in beforehand must be gone after the header is read, so that a container used
  // again shows nothing of its former pattern.
  header.GetPieceTable().AddPiece("stale");
  EXPECT_EQ(ReadRecord(m_dir, bytes, [&](CFileStream& f) { return header.ReadHeader(f); }), 0);
  EXPECT_STREQ(header.GetDesignInfo().m_author, "Lin");
  EXPECT_EQ(header.GetPieceTable().GetPieceCount(), 0);
  // The information block starts at 78. The style name takes 11 bytes, the author 5 and the season
  // 2, so the next text starts at 96 and is cut short at 100.
  EXPECT_EQ(ReadRecord(m_dir, bytes.substr(0, 100), [&](CFileStream& f) { return header.ReadHeader(f); }), 1);
}

TEST_F(PatternFileTest, TruncatedStreamsFailCleanly) {
  TestPattern source;
  BuildAll(source, true);
  const std::string bytes = Save(source, "coat.pac");
  // Every cut in the header, information block and piece section, then a spread
  // over the contents and the end.
  std::vector<size_t> cuts;
  for (size_t n = 0; n < 600 && n < bytes.size(); ++n) cuts.push_back(n);
  // The stride gives about 80 cuts over the whole file. It is kept at 1 or more, since a stride of
  // 0 would never end the loop below.
  const size_t stride = std::max<size_t>(1, bytes.size() / 80);
  for (size_t n = 600; n < bytes.size(); n += stride) cuts.push_back(n);
  for (size_t n = 1; n <= 40; ++n) cuts.push_back(bytes.size() - n);
  for (size_t n : cuts) {
    SCOPED_TRACE(n);
    // A new container for each cut, so nothing read from a longer or shorter piece can take part.
    CPatternData data;
    ASSERT_EQ(Load(data, bytes.substr(0, n)), 1);
  }
}

// Cut short in place by another program while it is read, inside the file's last
// page: the lost bytes read as zeros without a fault, and the read fails as damaged
// all the same instead of opening what it parsed.
TEST_F(PatternFileTest, FileCutShortWhileReadIsRefusedAsDamaged) {
  TestPattern source;
  BuildAll(source);
  const std::string bytes = Save(source, "coat.pac");
  // The stream ends in two zero bytes (the high half of its last word), which read
  // the same as the bytes lost: only the file's new size tells.
  ASSERT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
  const std::string path = m_dir / "coat.pac";
  CFileStream stream;
  ASSERT_TRUE(stream.Open(path.c_str(), 0));
  // The order matters: the file is shortened after the stream has opened it at its full length and
  // before anything is read from it.
  ASSERT_EQ(::truncate(path.c_str(), off_t(bytes.size() - 2)), 0);
  TestPattern cut;
  EXPECT_EQ(cut.Read(stream), 1);
  EXPECT_EQ(cut.LastReadError().kind, ReadErrorKind::kDamaged) << cut.LastReadError().Describe();
}

TEST_F(PatternFileTest, MalformedStreamsAreRefused) {
  const std::string info = InfoBlock(280);
  // Everything up to the end of the information block is valid here, so a row's failure comes from
  // what the row puts behind it.
  const std::string head = I32(280) + CurrentBlock() + RecordVersions(true) + info;
  const std::string table = EmptyTable(m_dir);
  // Version 280 needs the label count even when there are no labels. The last number is an empty
  // list of named values.
  const std::string rest = Contents(m_dir, 2, {"", "", I32(0)}) + table + I32(0);
  using K = ReadErrorKind;
  struct Row {
    const char* name;
    std::string bytes;
    ReadErrorKind kind;
    const char* field;
  };
  // The kinds differ by what is wrong with a count. One within the limit but with too few bytes
  // behind it is truncated, one beyond the limit is out of range: a checked count of 1000 against
  // one of 100000. Some rows simply end at the bad field, as the read must stop there and not ask
  // for more.
  const Row rows[] = {
      {"newer version", I32(281) + CurrentBlock() + RecordVersions(true) + info + PieceSection(2) + rest,
       K::kNewerVersion, "pattern version"},
      {"version below the oldest", I32(99) + std::string(44, '\0') + RecordVersions(false) + info, K::kDamaged,
       "pattern version"},
      {"text longer than the stream", I32(280) + CurrentBlock() + RecordVersions(true) + I16(30000) + "abc",
       K::kTruncated, "style name"},
      {"no piece", head + I32(1) + I32(0) + I32(0) + I32(0), K::kDamaged, "piece count"},
      {"piece count beyond the limit", head + I32(1) + I32(0) + I32(0) + I32(0x7FFFFFFF), K::kOutOfRange,
       "piece count"},
      {"piece positions out of order",
       head + I32(1) + I32(0) + I32(0) + I32(2) + I32(2) + I32(0) + I32(0) + I32(1) + I32(0) + I32(0) + I32(0) +
           I32(2) + I32(1) + I32(1) + rest,
       K::kDamaged, "piece position"},
      {"parent beyond the pieces",
       head + I32(1) + I32(0) + I32(0) + I32(1) + I32(1) + I32(5) + I32(0) + I32(0) + I32(1) + I32(1) + rest,
       K::kDamaged, "piece parent"},
      {"name width beyond the limit", head + I32(1) + I32(0) + I32(0) + I32(1) + I32(1) + I32(0) + I32(0) +
                                          I32(1 << 30),
       K::kOutOfRange, "piece name width"},
      {"checked count beyond the stream", head + I32(1) + I32(0) + I32(0) + I32(1) + I32(1) + I32(0) + I32(0) +
                                              I32(0) + I32(1000),
       K::kTruncated, "checked count"},
      {"checked count beyond the limit", head + I32(1) + I32(0) + I32(0) + I32(1) + I32(1) + I32(0) + I32(0) +
                                             I32(0) + I32(100000),
       K::kOutOfRange, "checked count"},
      {"contents for more pieces than listed", head + PieceSection(2) + I32(3) + I32(0) + I32(0), K::kOutOfRange,
       "contents piece count"},
      // Read as empty contents, two saves of the result would differ in their extra ids.
      {"contents for no piece", head + PieceSection(2) + I32(0) + table + I32(0), K::kDamaged,
       "contents piece count"},
      {"contents piece count negative", head + PieceSection(2) + I32(-1) + table + I32(0), K::kDamaged,
       "contents piece count"},
      {"element count beyond the stream", head + PieceSection(2) + I32(2) + I32(0x7FFFFFF0), K::kOutOfRange,
       "element count"},
      {"element slot flag 2", head + PieceSection(2) + I32(2) + I32(1) + I16(2), K::kDamaged, "element marker"},
      {"element without its record", head + PieceSection(2) + I32(2) + I32(1) + I16(1) + I16(0), K::kTruncated,
       "element number"},
      {"layer count negative", head + PieceSection(2) + I32(2) + I32(0) + I32(-1), K::kOutOfRange, "layer count"},
      {"layer piece id count negative", head + PieceSection(2) + I32(2) + I32(0) + I32(1) + I16(1) + I32(1) +
                                            I16(0) + I32(0) + I16(1) + I32(-5),
       K::kOutOfRange, "layer piece element count"},
      {"special element cut short", head + PieceSection(2) + I32(2) + I32(0) + I32(0) + I32(0) +
                                                     I32(0) + I32(0) + I32(1) + I32(0xF0000),
       K::kTruncated, "special element count"},
      {"grading labels beyond the stream",
       head + PieceSection(2) + Contents(m_dir, 2, {"", "", I32(1000)}) + table + I32(0), K::kTruncated,
       "grading label count"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CPatternData data;
    EXPECT_EQ(Load(data, row.bytes), 1);
    const CReadError& error = data.LastReadError();
    EXPECT_EQ(error.kind, row.kind) << error.Describe();
    EXPECT_STREQ(error.field, row.field) << error.Describe();
  }
  // The frame of the rows is sound: with good pieces and contents it reads.
  CPatternData good;
  // Without this check a mistake in the shared parts could make rows fail for a reason of their
  // own.
  EXPECT_EQ(Load(good, head + PieceSection(2) + rest), 0);
  EXPECT_TRUE(good.LastReadError().Ok());
}

// Layer 2's piece lists element 1, whose only instance lies on layer 1: a save lists
// a layer piece's own instances only, so the stream is damaged. Kept, the next saves
// would drop the entry (and then the layer piece with its outline lists).
TEST_F(PatternFileTest, LayerPieceListingAnotherLayersInstanceIsDamaged) {
  CElement element;
  element.SetNumber(1);
  CPieceElement instance;
  // The layer stored with the instance is what the layer lists are checked against.
  instance.m_layerNumber = 1;
  MakeLine(instance, 0, 0, 4, 0);
  const std::string elementBytes =
      WriteRecord(m_dir, [&](CFileStream& f) { return element.Write(f); }) + I16(1) +
      WriteRecord(m_dir, [&](CFileStream& f) { return instance.Write(f); }) + I16(0);
  // A layer with a layer piece in piece 1 listing `number`, none in piece 2.
  const auto layer = [](int32_t layerNumber, int32_t number) {
    // The order is the slot marker, the layer number, two empty fields, then a marker for each of
    // the two pieces. The marker 1 is followed by one listed element and two empty lists, the
    // marker 0 by nothing.
    return I16(1) + I32(layerNumber) + I16(0) + I32(0) + I16(1) + I32(1) + I32(number) + I32(0) + I32(0) + I16(0);
  };
  const std::string head = I32(280) + CurrentBlock() + RecordVersions(true) + InfoBlock(280) + PieceSection(2);
  // What follows the element and layer lists in a contents section, then the size
  // table and the named values.
  const std::string tail = Contents(m_dir, 2, {"", "", I32(0)}).substr(12) + EmptyTable(m_dir) + I32(0);
  const std::string prefix = head + I32(2) + I32(1) + I16(1) + elementBytes;

  CPatternData own;
  // The same stream with layer 1 only must read well. That ties the failure below to the second
  // layer's list and not to the handmade records.
  ASSERT_EQ(Load(own, prefix + I32(1) + layer(1, 1) + tail), 0) << own.LastReadError().Describe();
  ASSERT_NE(own.FindLayerPiece(1, 1), nullptr);
  EXPECT_EQ(own.FindLayerPiece(1, 1)->GetShapeCount(), 1);

  CPatternData foreign;
  EXPECT_EQ(Load(foreign, prefix + I32(2) + layer(1, 1) + layer(2, 1) + tail), 1);
  EXPECT_EQ(foreign.LastReadError().kind, ReadErrorKind::kDamaged) << foreign.LastReadError().Describe();
  EXPECT_STREQ(foreign.LastReadError().field, "layer piece element number");
}

// A record version above the one this program writes is a newer program's record
// layout: the read stops there as made by a newer version, naming that version.
// The point versions are read by no one and stay free.
TEST_F(PatternFileTest, RecordVersionsAboveOursAreNewer) {
  const std::string info = InfoBlock(280);
  const std::string rest = PieceSection(2) + Contents(m_dir, 2, {"", "", I32(0)}) + EmptyTable(m_dir) + I32(0);
  struct Row {
    int slot;  // which of the eight header versions
    int32_t version;
    const char* field;  // "" when the read succeeds
  };
  const Row rows[] = {
      {0, LayerVersion::kCurrent + 1, "layer version"},
      {1, LayerPieceVersion::kCurrent + 1, "layer piece version"},
      {2, ElementVersion::kCurrent + 1, "element version"},
      {3, PieceElementVersion::kCurrent + 1, "element instance version"},
      {4, 999, ""},
      {5, 999, ""},
      {6, ShapeVersion::kCurrent + 1, "shape version"},
      {7, GeomVersion::kCurrent + 1, "geometry version"},
      {6, ShapeVersion::kCurrent, ""},
      {7, GeomVersion::kCurrent, ""},
  };
  // The version and the block take 4 + 42 = 46 bytes, and the slots follow at 4 bytes each: slot 2
  // lies at offset 54 and slot 7 at 74.
  const std::string head = I32(280) + CurrentBlock();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.slot);
    std::string versions = RecordVersions(true);
    // The new version overwrites its slot in place, so the stream keeps its length and the
    // sections behind it stay where they are.
    versions.replace(static_cast<size_t>(r.slot) * 4, 4, I32(r.version));
    CPatternData data;
    const bool refused = *r.field != '\0';
    ASSERT_EQ(Load(data, head + versions + info + rest), refused ? 1 : 0);
    if (!refused) continue;
    EXPECT_EQ(data.LastReadError().kind, ReadErrorKind::kNewerVersion);
    EXPECT_STREQ(data.LastReadError().field, r.field);
    EXPECT_EQ(data.LastReadError().offset, head.size() + static_cast<size_t>(r.slot) * 4);
    // For this kind of error the field for the needed size holds the version that was found, not a
    // number of bytes.
    EXPECT_EQ(data.LastReadError().needed, static_cast<uint64_t>(r.version));
  }
}

// A newer program's pattern and a pattern cut inside a shape record fail apart:
// each error names its kind, field and offset.
TEST_F(PatternFileTest, NewerVersionAndTruncatedShapeRecordAreToldApart) {
  TestPattern source;
  BuildAll(source, true);
  const std::string bytes = Save(source, "coat.pac");

  std::string newer = bytes;
  newer.replace(0, 4, I32(PatternVersion::kCurrent + 1));
  CPatternData fromNewer;
  ASSERT_EQ(Load(fromNewer, newer), 1);
  // Kept as a copy so that it can be compared with the second error further down.
  const CReadError versionError = fromNewer.LastReadError();
  EXPECT_EQ(versionError.kind, ReadErrorKind::kNewerVersion);
  EXPECT_STREQ(versionError.field, "pattern version");
  EXPECT_EQ(versionError.offset, 0u);
  EXPECT_EQ(versionError.needed, uint64_t(PatternVersion::kCurrent + 1));
  EXPECT_NE(versionError.Describe().find("pattern version at offset 0x0"), std::string::npos)
      << versionError.Describe();

  // The first cut that ends inside a shape record.
  CReadError cutError;
  size_t cut = 0;
  // An error that has not been set counts as no error, so the loop runs until the first cut of the
  // wanted sort has been stored. The light pattern keeps the number of prefixes to read small.
  for (size_t n = 600; n < bytes.size() && cutError.Ok(); ++n) {
    CPatternData data;
    ASSERT_EQ(Load(data, bytes.substr(0, n)), 1);
    // Other cuts fail as well, but in some other record; only the context tells where the read
    // stopped.
    if (std::string(data.LastReadError().context) == "shape record") {
      cutError = data.LastReadError();
      cut = n;
    }
  }
  ASSERT_FALSE(cutError.Ok()) << "no cut fell inside a shape record";
  EXPECT_EQ(cutError.kind, ReadErrorKind::kTruncated);
  EXPECT_NE(cutError.kind, versionError.kind);
  EXPECT_STRNE(cutError.field, "");
  // The bytes still available are counted from the start of the field, so together they cannot
  // reach past the cut. A field that needs no more than is available would not have failed.
  EXPECT_LE(cutError.offset + cutError.available, cut) << "the field starts at or before the bytes left";
  EXPECT_LT(cutError.offset, cut);
  EXPECT_GT(cutError.needed, cutError.available);
  char at[32];
  // The message is made of the context, the field, its offset in hexadecimal and the kind. The
  // parts are looked for one by one, which leaves the wording between them free.
  std::snprintf(at, sizeof at, " at offset 0x%zx: ", cutError.offset);
  const std::string text = cutError.Describe();
  EXPECT_EQ(text.rfind("shape record: ", 0), 0u) << text;
  EXPECT_NE(text.find(std::string(cutError.field) + at), std::string::npos) << text;
  EXPECT_NE(text.find("(truncated)"), std::string::npos) << text;
}

// Versions travel with each read: a pattern read after an old and a failed read,
// into the same container, reads and writes exactly as it does alone.
TEST_F(PatternFileTest, ReadAfterAnOldOrFailedReadReadsAsAlone) {
  TestPattern source;
  BuildAll(source, true);
  const std::string bytes = Save(source, "coat.pac");
  TestPattern alone;
  ASSERT_EQ(Load(alone, bytes), 0);
  const std::string aloneBytes = Save(alone, "alone.pac");

  TestPattern reused;
  CStreamVersions after;
  // This leaves the old geometry version 100 in force for that stream, the value that would do
  // harm if it were carried into the next read.
  ASSERT_EQ(Load(reused, OldStream(m_dir, 109, std::string(44, '\0')), &after), 0);
  ASSERT_EQ(after.geometry, 100) << "an old stream reads old geometry";
  std::string damaged = bytes;
  damaged.replace(0, 4, I32(PatternVersion::kCurrent + 1));
  // Both failures come before the good read on purpose of the check: one stops in the middle of
  // the contents, the other at the first field, and neither may leave anything behind.
  ASSERT_EQ(Load(reused, bytes.substr(0, bytes.size() / 2)), 1);
  ASSERT_EQ(Load(reused, damaged), 1);
  ASSERT_EQ(Load(reused, bytes, &after), 0);
  // A good read must also clear the error of the failed one before it.
  EXPECT_TRUE(reused.LastReadError().Ok());
  EXPECT_EQ(after.geometry, GeomVersion::kCurrent);
  EXPECT_EQ(after.shape, ShapeVersion::kCurrent);
  EXPECT_EQ(Save(reused, "reused.pac"), aloneBytes);

  // The same stream object opened again starts afresh too.
  CFileStream stream;
  // Here the stream itself is used twice, first on half the bytes in memory and then on the whole
  // file. Its position, its versions and its failed state all have to start anew when it is opened
  // again.
  ASSERT_TRUE(stream.OpenBytes(bytes.data(), bytes.size() / 2));
  TestPattern failed;
  EXPECT_EQ(failed.Read(stream), 1);
  const std::string path = m_dir / "coat.pac";
  ASSERT_TRUE(stream.Open(path.c_str(), 0));
  TestPattern again;
  ASSERT_EQ(again.Read(stream), 0);
  EXPECT_EQ(Save(again, "again.pac"), aloneBytes);
}

TEST_F(PatternFileTest, WriteFailsBeforeThePieceSectionWithoutACurrentPiece) {
  TestPattern data;
  data.GetPieceTable().AddPiece("A");
  data.GetPieceTable().SetCurrentPiece(99);
  int result = 0;
  // The callback gives 0 although the write failed, because a failing callback yields "<failed>"
  // in place of the bytes. The real result is kept outside.
  const std::string bytes = WriteRecord(m_dir, [&](CFileStream& f) {
    result = data.Write(f);
    return 0;
  });
  EXPECT_EQ(result, 1);
  // Five empty texts, the season, the path, 50 empty sizes and the flag.
  EXPECT_EQ(bytes.size(), 78u + 5 * 2 + 2 + 50 * 6 + 2) << "nothing of the piece section";

  TestPattern empty;
  EXPECT_EQ(WriteRecord(m_dir, [&](CFileStream& f) { return empty.Write(f); }), "<failed>");
  // A name the reader would refuse is not written.
  data.GetPieceTable().SetCurrentPiece(data.GetPieceTable().GetPieceIdAt(1));
  // One character more than the width limit. The current piece is set right first, so that the
  // name is the only thing left to refuse.
  data.GetPieceTable().SetPieceName(data.GetPieceTable().GetPieceIdAt(1), std::string(kMaxPieceNameWidth + 1, 'n').c_str());
  EXPECT_EQ(WriteRecord(m_dir, [&](CFileStream& f) { return data.Write(f); }), "<failed>");
}

TEST_F(PatternFileTest, FailedSaveKeepsThePreviousFile) {
  TestPattern good;
  BuildAll(good);
  const std::string saved = Save(good, "coat.pac");

  TestPattern broken;
  BuildAll(broken);
  // An id that is not in the table makes the write fail partway, after the header and the
  // information block have gone out. The file already there must not be touched by that.
  broken.GetPieceTable().SetCurrentPiece(999);
  EXPECT_EQ(broken.SaveFile((m_dir / "coat.pac").c_str()), 1);
  EXPECT_EQ(m_dir.Read("coat.pac"), saved);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
  EXPECT_EQ(good.SaveFile((m_dir / "missing/coat.pac").c_str()), 1);
}

// A first save takes its memory by an estimate, which for a pattern of lines and
// point lists (the bulk of real files) lies near the size written.
TEST_F(PatternFileTest, FirstSaveEstimateIsNearTheSizeWritten) {
  TestPattern p;
  BuildPieces(p);
  for (int32_t number = 1; number <= 90; ++number) {
    // A third of the elements are lines of 2 points. The others are point lists of 3 to 63 points:
    // number 7 gives 3 and number 13 gives 63.
    const int16_t n = number % 3 == 0 ? 2 : static_cast<int16_t>(10 * (number % 7) + 3);
    std::vector<float> xy;
    for (int i = 0; i < n; ++i) xy.insert(xy.end(), {static_cast<float>(i), static_cast<float>(number % 11)});
    CShape shape;
    ASSERT_EQ(shape.SetGeometry(n == 2 ? kGeomLine : kGeomPolyline, xy.data(), &n), 0);
    for (int k = 1; k <= 3; ++k) p.Place(number, p.GetPieceTable().GetPieceIdAt(k), 1 + number % 2, shape);
  }
  p.Point(m_back, 1, 0, 0, 1, 1);
  const double estimate = static_cast<double>(p.EstimateFileSize());
  const double written = static_cast<double>(Save(p, "estimate.pac").size());
  // The estimate may lie up to a fifth below or a quarter above the size written.
  EXPECT_GT(estimate, 0.8 * written);
  EXPECT_LT(estimate, 1.25 * written);
}

TEST_F(PatternFileTest, RulesOfEveryListedPieceAreSavedAndOthersCounted) {
  TestPattern source;
  BuildPieces(source);
  const int32_t main = source.GetPieceTable().GetPieceIdAt(2);
  const int32_t variant = source.GetPieceTable().GetPieceIdAt(3);
  // The variant's main piece goes: the variant is still saved, with its rules.
  source.GetPieceTable().SetCurrentPiece(m_back);
  ASSERT_EQ(source.GetPieceTable().RemovePiece(main), 0);
  const int entry = source.GetGradeRules().AddEntry(1);
  source.GetGradeRules().GetAt(entry)->AddRule(1, variant, 1, "kept", 1);
  // Added last, so that dropping the last rule of this kind further down removes just this one and
  // leaves the variant's rule.
  source.GetGradeRules().GetAt(entry)->AddRule(1, main, 1, "gone", 1);
  // The save writes the file and says that it could not store the rule.
  const std::string bytes = Save(source, "orphan.pac", 0, CPatternData::kSaveDroppedRules);
  EXPECT_EQ(source.GetUnsavedRuleCount(), 1) << "the rule of the removed piece is reported";
  // A save with nothing left behind is plain success again.
  source.GetGradeRules().GetAt(entry)->DropLastRule(1);
  // Overwrites the same file. The bytes read back below were taken from the first save, the one
  // with the rule left out.
  Save(source, "orphan.pac");
  EXPECT_EQ(source.GetUnsavedRuleCount(), 0);

  CPatternData read;
  ASSERT_EQ(Load(read, bytes), 0);
  ASSERT_EQ(read.GetPieceTable().GetPieceCount(), 3);
  const int32_t position = source.GetPieceTable().GetPieceIndex(variant);
  EXPECT_EQ(read.GetPieceTable().GetPieceParent(position), 0) << "kept as a main piece";
  int32_t piece = 0, stamp = 0;
  int16_t code = 0;
  char text[kGradeRuleTextSize] = {};
  ASSERT_EQ(read.GetGradeRules().GetAt(1)->GetRuleCount(1), 1);
  read.GetGradeRules().GetAt(1)->GetRule(1, 1, &piece, &code, text, &stamp);
  EXPECT_EQ(piece, position);
  EXPECT_STREQ(text, "kept");
}

TEST_F(PatternFileTest, AttachedPointPositionsStayWithTheirPieces) {
  TestPattern source;
  BuildPieces(source);
  // A piece goes and another is added: ids and positions part.
  source.GetPieceTable().SetCurrentPiece(m_back);
  // The first Front size goes, so the third moves up to position 2 while it keeps its id.
  const int32_t removed = source.GetPieceTable().GetPieceIdAt(1);
  ASSERT_EQ(source.GetPieceTable().RemovePiece(removed), 0);
  source.GetPieceTable().SetSizeRange(0, 0);
  const int32_t sleeve = source.GetPieceTable().AddPiece("Sleeve");
  const int32_t large = source.GetPieceTable().GetPieceIdAt(2);
  // These two conditions carry the test: if ids and positions were the same here, a save that
  // mixed them up would go unnoticed.
  ASSERT_NE(large, 2);
  ASSERT_NE(sleeve, source.GetPieceTable().GetPieceIndex(sleeve));
  CAttachedPointTable& points = source.GetAttachedPoints();
  const int32_t id = points.Add(large, 4, 1.0f, 2.0f);
  points.SetPosition(sleeve, id, 3.0f, 4.0f);
  // A position for a piece that no longer exists. It has no place in the file, so two of the three
  // positions come back, and the save must not remove it from the source.
  points.SetPosition(removed, id, 5.0f, 6.0f);
  const std::string bytes = Save(source, "moved.pac");
  EXPECT_EQ(points.Find(id)->GetPositionCount(), 3) << "the removed piece's position stays in memory";

  CPatternData read;
  ASSERT_EQ(Load(read, bytes), 0);
  ASSERT_EQ(read.GetPieceTable().GetPieceCount(), 4);
  const CAttachedPoint* point = read.GetAttachedPoints().Find(id);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->GetPositionCount(), 2);
  float x = 0, y = 0;
  int32_t element = 0;
  for (int32_t piece : {large, sleeve}) {
    SCOPED_TRACE(piece);
    const int32_t position = source.GetPieceTable().GetPieceIndex(piece);
    float wasX = 0, wasY = 0;
    ASSERT_EQ(points.GetPosition(piece, id, &wasX, &wasY, &element), 0);
    ASSERT_EQ(read.GetAttachedPoints().GetPosition(position, id, &x, &y, &element), 0);
    // The coordinates are small whole numbers, which a float holds exactly, so they can be
    // compared without a tolerance.
    EXPECT_EQ(x, wasX);
    EXPECT_EQ(y, wasY);
    EXPECT_EQ(element, 4);
    CString was, now;
    source.GetPieceTable().GetPieceNameAt(position, was);
    read.GetPieceTable().GetPieceNameAt(position, now);
    EXPECT_STREQ(now, was);
  }
}

}  // namespace
