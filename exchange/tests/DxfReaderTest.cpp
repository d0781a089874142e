// The DXF reader: lines and groups, the main pass, blocks, entities, the dialect
// state and the ".rul" companion.
#include "exchange/DxfReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "exchange/GradeRuleFile.h"
#include "exchange/tests/DxfTestText.h"
#include "platform/sys/MessageBox.h"

namespace {

// Hands over bytes and length directly, so a case touches the disk only when it calls ReadFile.
// What was read is then checked in the fields of `r`.
void Read(CDxfReader& r, const std::string& text) {
  r.ReadBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

// The line reader tells an empty line from a blank one: a line with no bytes is passed over, while
// a line of spaces or tabs is trimmed to "" and still counts. So "  10 \n \t \n" gives two lines,
// "10" and "". A line is returned only once its end has been seen, which is why a text must finish
// with a line end for its last value to arrive.
TEST(DxfReaderTest, LinesEndAtCrOrLfAndEmptyLinesVanish) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"LF", "0\nLINE\n", {"0", "LINE"}},
      {"CR LF", "0\r\nLINE\r\n", {"0", "LINE"}},
      {"CR only", "0\rLINE\r", {"0", "LINE"}},
      {"empty lines between", "\n\r\n0\n\n\nLINE\n", {"0", "LINE"}},
      {"blanks trimmed, blank line empty", "  10 \n \t \n", {"10", ""}},
      {"last line without its end dropped", "0\nEOF", {"0"}},
      // A lead byte before a line end must not swallow it and merge two lines.
      {"lead byte before LF", "\xC3\n10\n", {"\xC3", "10"}},
      {"lead byte before CR LF", "A\xC3\r\n10\r\n", {"A\xC3", "10"}},
      {"double-byte character kept", "\xC3\xE6\xC1\xCF\n", {"\xC3\xE6\xC1\xCF"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfLineReader reader(reinterpret_cast<const uint8_t*>(row.text.data()), row.text.size());
    std::vector<std::string> got;
    CString line;
    while (reader.ReadLine(line)) got.push_back(line.Str());
    EXPECT_EQ(got, row.lines);
  }
}

// ReadGroup looks for a line that can be a code, then takes the line after it as the value. Junk
// is skipped one line at a time, not in pairs: in "-5\n10\nx\n" only "-5" is passed over, so 10
// becomes the code and not the value of -5. Unlike plain line reading, an empty value line has to
// count here; if it vanished from "1\n\n0\nLINE\n", the 0 would become the value of code 1 and
// every later pair would be shifted.
TEST(DxfReaderTest, GroupsSkipJunkAndTakeBlankCodesAsZero) {
  struct Row {
    const char* name;
    std::string text;
    bool ok;
    int code;
    std::string value;
  };
  const Row rows[] = {
      {"plain", "10\n1.5\n", true, 10, "1.5"},
      {"junk before the first code", "hello\nworld\n  8\n3\n", true, 8, "3"},
      {"blank line is code 0", "   \nLINE\n", true, 0, "LINE"},
      {"blank value line is an empty value", "1\n  \n", true, 1, ""},
      // An empty value keeps its place: the next code stays a code.
      {"empty value line", "1\n\n0\nLINE\n", true, 1, ""},
      {"empty value line, CR LF", "1\r\n\r\n0\r\n", true, 1, ""},
      {"minus sign is no code", "-5\n10\nx\n", true, 10, "x"},
      {"end before the value", "10\n", false, -1, "-"},
      {"no code at all", "abc\ndef\n", false, -1, "-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfReader r;
    // SetBytes only supplies the bytes, so that ReadGroup can be called alone, without the pass
    // over sections and entities.
    r.SetBytes(reinterpret_cast<const uint8_t*>(row.text.data()), row.text.size());
    // Start values that no successful row yields. A failed read must leave both as they were: for
    // "10\n" the code stays -1 although a 10 stood in the text.
    int32_t code = -1;
    CString value = "-";
    EXPECT_EQ(r.ReadGroup(code, value), row.ok);
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(value.Str(), row.value);
  }
}

// A block text is recognised by the word it begins with, in either case ("fabric" works), and its
// value is what follows the colon, trimmed. Recognition does not depend on the colon: without one
// the text is still taken as that annotation, but its value is empty.
TEST(DxfReaderTest, BlockTextsFillThePieceAnnotations) {
  struct Row {
    const char* text;
    const char* piece;
    const char* size;
    int quantity;
    const char* category;
    const char* annotation;
  };
  // A block that says nothing of quantity counts as 1. "QUANTITY 2" does not keep that default:
  // the word matches, the value is empty for want of a colon, and the quantity becomes 0.
  const Row rows[] = {
      {"PIECE NAME: FRONT", "FRONT", "", 1, "", ""},
      {"PIECE FRONT", "", "", 1, "", ""},  // no colon, no value
      {"SIZE: M", "", "M", 1, "", ""},
      {"RULE 3", "", "", 1, "", ""},  // begins with RUL: a size, empty for want of ':'
      {"QUANTITY: 2", "", "", 2, "", ""},
      {"QUANTITY 2", "", "", 0, "", ""},
      {"fabric: WOOL", "", "", 1, "WOOL", ""},
      {"ANNOTATION:  cut on fold", "", "", 1, "", "cut on fold"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    CDxfReader r;
    Read(r, DxfText().Block("B1").Text(row.text, 1, 2, 0.5f, 30).EndBlock().Eof());
    ASSERT_EQ(r.m_blocks.size(), 1u);
    const CDxfBlock& b = *r.m_blocks[0];
    EXPECT_EQ(b.m_blockName.Str(), "B1");
    EXPECT_EQ(b.m_pieceName.Str(), row.piece);
    EXPECT_EQ(b.m_sizeName.Str(), row.size);
    EXPECT_EQ(b.m_quantity, row.quantity);
    EXPECT_EQ(b.m_category.Str(), row.category);
    EXPECT_EQ(b.m_annotation.Str(), row.annotation);
    // A recognised text is used up even when its value was lost, so it must not turn up among the
    // drawn texts as well.
    EXPECT_TRUE(b.m_texts.empty());
  }
}

// Texts that are no known annotation stay with the block. "##" marks a rule label, which keeps its
// position and loses the marker. With an unknown word before a colon only the part after it is
// kept, so "NOTE: keep dry" becomes "keep dry"; a text without a colon is kept whole. The piece
// name's text also leaves its height and angle in the block.
TEST(DxfReaderTest, OtherBlockTextsBecomeTextsOrRuleLabels) {
  CDxfReader r;
  Read(r, DxfText()
              .Block("B")
              .Text("PIECE: BACK", 0, 0, 2.5f, 90)
              .Text("## 17", 3, 4, 1, 0)
              .Text("NM", 0, 0, 1, 0)
              .Text("NOTE: keep dry", 5, 6, 0.7f, 45)
              .Text("plain words", 7, 8, 0.9f, 0)
              .EndBlock()
              .Eof());
  ASSERT_EQ(r.m_blocks.size(), 1u);
  const CDxfBlock& b = *r.m_blocks[0];
  EXPECT_FLOAT_EQ(b.m_nameTextHeight, 2.5f);
  EXPECT_FLOAT_EQ(b.m_nameTextAngle, 90);
  ASSERT_EQ(b.m_ruleLabels.size(), 1u);
  EXPECT_EQ(b.m_ruleLabels[0].text.Str(), "17");
  EXPECT_FLOAT_EQ(b.m_ruleLabels[0].x, 3);
  ASSERT_EQ(b.m_texts.size(), 2u);  // NM is dropped
  EXPECT_EQ(b.m_texts[0].text.Str(), "keep dry");
  EXPECT_FLOAT_EQ(b.m_texts[0].angle, 45);
  EXPECT_EQ(b.m_texts[1].text.Str(), "plain words");
}

// Texts in ENTITIES are read as file annotations until something there is no annotation. A drawn
// line or an unknown text without a colon turns the state to plain, and after such a text later
// annotations are ignored: "hello" keeps "UNITS: ENGLISH" from setting the scale, which stays at
// -1, the value for no units given. The units word itself needs no colon.
TEST(DxfReaderTest, EntitiesAnnotationsAndTheStateWord) {
  struct Row {
    const char* name;
    std::vector<const char*> texts;
    bool addLine;
    float scale;
    int16_t state;
  };
  const Row rows[] = {
      {"metric", {"UNITS: METRIC"}, false, 0.1f, kDxfStateBlocks},
      {"english", {"UNITS: ENGLISH"}, false, 2.54f, kDxfStateBlocks},
      {"units without colon", {"UNITS ENGLISH"}, false, 2.54f, kDxfStateBlocks},
      {"none", {"STYLE: S1"}, false, -1.0f, kDxfStateBlocks},
      {"a line makes it plain", {"UNITS: METRIC"}, true, 0.1f, kDxfStatePlain},
      {"a text without colon ends annotations", {"hello", "UNITS: ENGLISH"}, false, -1.0f, kDxfStatePlain},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DxfText t;
    // The block is the same in every row, so the ENTITIES section alone decides the state.
    t.Block("B").EndBlock().Section("ENTITIES");
    for (const char* text : row.texts) t.Text(text, 0, 0, 1, 0);
    // The line comes after the texts, so the units are already taken when the state changes; the
    // scale must survive that.
    if (row.addLine) t.Line(8, 0, 0, 10, 0);
    CDxfReader r;
    Read(r, t.EndSection().Eof());
    EXPECT_FLOAT_EQ(r.m_unitScale, row.scale);
    EXPECT_EQ(r.m_state, row.state);
  }
}

// "STYLE" alone differs from an unknown word without a colon: it neither clears the name nor ends
// the annotations, so the state stays at blocks and no text is left among the entities.
TEST(DxfReaderTest, FileAnnotationsAreTaken) {
  CDxfReader r;
  Read(r, DxfText()
              .Section("ENTITIES")
              .Text("STYLE NAME: JACKET 7 ", 0, 0, 1, 0)
              .Text("AUTHOR: ANNE", 0, 0, 1, 0)
              .Text("SAMPLE SIZE: M", 0, 0, 1, 0)
              .Text("CREATION DATE: 2024-05/17", 0, 0, 1, 0)
              .Text("CREATION TIME: 10:12", 0, 0, 1, 0)
              .Text("STYLE", 0, 0, 1, 0)  // no colon: keeps the name
              .EndSection()
              .Eof());
  EXPECT_EQ(r.m_styleName.Str(), "JACKET 7");
  EXPECT_EQ(r.m_author.Str(), "ANNE");
  EXPECT_EQ(r.m_sampleSize.Str(), "M");
  // The date splits at '-' and '/' alike, even mixed in one value.
  EXPECT_EQ(r.m_date[0], 2024);
  EXPECT_EQ(r.m_date[1], 5);
  EXPECT_EQ(r.m_date[2], 17);
  EXPECT_EQ(r.m_state, kDxfStateBlocks);
  EXPECT_TRUE(r.m_entities.m_texts.empty());
}

// Closing appends a copy of the first vertex unless the last one already lies close to it. With
// the last at (10, 0.05) a fourth vertex is added; at (0.05, 0.05), about 0.07 from the start, the
// three stay as they are. Flag 129 is 128 + 1, so bit 1 is set; 8 lacks it.
TEST(DxfReaderTest, ClosedPolylinesCloseByTheirFlagBit) {
  struct Row {
    const char* name;
    const char* flag;
    float lastX;
    size_t vertices;
  };
  const Row rows[] = {
      {"open", "0", 10, 3},
      {"closed, ends apart", "1", 10, 4},
      {"closed with more bits set", "129", 10, 4},  // the bit, not the whole value
      {"closed, last within 0.1 of first", "1", 0.05f, 3},
      {"other bits only", "8", 10, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DxfText t;
    t.Block("B").Polyline(1, row.flag).Vertex(0, 0).Vertex(10, 0).Vertex(row.lastX, 0.05f).SeqEnd().EndBlock();
    CDxfReader r;
    Read(r, t.Eof());
    ASSERT_EQ(r.m_blocks.size(), 1u);
    ASSERT_EQ(r.m_blocks[0]->m_polylines.size(), 1u);
    const DxfPolyline& line = *r.m_blocks[0]->m_polylines[0];
    EXPECT_EQ(line.vertices.size(), row.vertices);
    EXPECT_EQ(line.layer, 1);
    EXPECT_FLOAT_EQ(line.vertices.back().x, line.vertices.size() == 4 ? 0 : row.lastX);
  }
}

// Layers decide what an entity means inside a block: the line on layer 5 gives the grade
// reference, a point on layer 2 a turn point, points on layer 4 notches. All three points are also
// kept in the general list.
TEST(DxfReaderTest, EntityRecordsAndTheirDefaults) {
  CDxfReader r;
  Read(r, DxfText()
              .Raw({{9, "$EXTMIN"}, {10, "10"}, {20, "20"}})
              .Block("B")
              .Line(5, 0, 0, 4, 2)
              .Circle(3, 1, 2, 5)
              .Arc(8, 0, 0, 2, 30, 60)
              .Point(2, 1, 1, {})
              .Point(4, 2, 3, {{38, "0.6"}})
              .Point(4, 5, 6, {{38, "0.6"}, {50, "45"}})
              .EndBlock()
              .Section("ENTITIES")
              .Insert("B", 100, 50, 30)
              .EndSection()
              .Eof());
  ASSERT_EQ(r.m_blocks.size(), 1u);
  const CDxfBlock& b = *r.m_blocks[0];
  // The reference is the middle of the layer 5 line from (0, 0) to (4, 2), hence (2, 1); the POINT
  // at (1, 1) has no part in it.
  EXPECT_EQ(b.m_gradeReference.flag, 1);
  EXPECT_FLOAT_EQ(b.m_gradeReference.x, 2);
  EXPECT_FLOAT_EQ(b.m_gradeReference.y, 1);
  ASSERT_EQ(b.m_arcs.size(), 2u);
  // A circle is stored as an arc running from 0 to 360 degrees.
  EXPECT_FLOAT_EQ(b.m_arcs[0].radius, 5);
  EXPECT_FLOAT_EQ(b.m_arcs[0].startAngle, 0);
  EXPECT_FLOAT_EQ(b.m_arcs[0].endAngle, 360);
  EXPECT_FLOAT_EQ(b.m_arcs[1].endAngle, 60);
  ASSERT_EQ(b.m_turnPoints.size(), 1u);
  ASSERT_EQ(b.m_notches.size(), 2u);
  EXPECT_FLOAT_EQ(b.m_notches[0].depth, 0.6f);
  EXPECT_FLOAT_EQ(b.m_notches[0].angle, 0.6f);  // 38 is the angle too when no 50 follows
  EXPECT_FLOAT_EQ(b.m_notches[1].angle, 45);
  EXPECT_EQ(b.m_points.size(), 3u);
  ASSERT_EQ(r.m_entities.m_inserts.size(), 1u);
  // Insert positions are taken relative to $EXTMIN: 100 - 10 = 90 and 50 - 20 = 30.
  EXPECT_FLOAT_EQ(r.m_entities.m_inserts[0].x, 90);
  EXPECT_FLOAT_EQ(r.m_entities.m_inserts[0].y, 30);
  EXPECT_FLOAT_EQ(r.m_entities.m_inserts[0].angle, 30);
  EXPECT_EQ(r.m_state, kDxfStateBlocks);  // an INSERT does not make a plain drawing
}

// In a comment such as "1,3" the first number is the layer and the second the vertex kind. The
// layer from the comments replaces the 8 that the POLYLINE itself carries.
TEST(DxfReaderTest, VertexCommentsGiveKindsLayersAndThinCurvePoints) {
  CDxfReader r;
  Read(r, DxfText()
              .Block("B")
              .Polyline(8, "0")
              .Vertex(0, 0, "1,1")
              .Vertex(5, 0, "1,3")
              .Vertex(5.005f, 0, "1,3")  // coincides with the one before: thinned
              .Vertex(10, 0, "1,1")
              .SeqEnd()
              .EndBlock()
              .Eof());
  EXPECT_EQ(r.m_state, kDxfStateComments);
  ASSERT_EQ(r.m_blocks.size(), 1u);
  const DxfPolyline& line = *r.m_blocks[0]->m_polylines[0];
  EXPECT_EQ(line.layer, 1);
  // Of four vertices three remain, so index 2 is the one at x = 10.
  ASSERT_EQ(line.vertices.size(), 3u);
  EXPECT_EQ(line.vertices[0].kind, 1);
  EXPECT_EQ(line.vertices[1].kind, 3);
  EXPECT_EQ(line.vertices[2].kind, 1);
}

// A block appears in the list only when its ENDBLK has been read, so the unfinished B is dropped
// together with its line. A missing EOF alone costs nothing.
TEST(DxfReaderTest, AFileCutShortKeepsWhatWasComplete) {
  const std::string whole = DxfText().Block("A").Line(1, 0, 0, 1, 1).EndBlock().Block("B").Line(1, 0, 0, 2, 2).str();
  CDxfReader r;
  Read(r, whole);  // no ENDBLK for B, no EOF
  ASSERT_EQ(r.m_blocks.size(), 1u);
  EXPECT_EQ(r.m_blocks[0]->m_blockName.Str(), "A");
  CDxfReader noEof;
  Read(noEof, DxfText().Block("A").EndBlock().Block("C").EndBlock().str());
  EXPECT_EQ(noEof.m_blocks.size(), 2u);  // read to its end without EOF
}

// The companion is looked for beside the drawing, under the same name with ".rul". The order
// matters: the first read must happen before that file is written, to show the state without it.
TEST(DxfReaderTest, ReadFileFindsTheRuleCompanionAndReportsAMissingFile) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  // The process id keeps test runs at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dxf_reader_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string dxf = (dir / "piece.dxf").string();
  // The unnamed stream closes at the end of the statement, so the bytes are in the file before
  // ReadFile opens it.
  std::ofstream(dxf, std::ios::binary) << DxfText().Block("A").EndBlock().Eof();
  {
    CDxfReader r;
    EXPECT_TRUE(r.ReadFile(dxf.c_str()));
    EXPECT_EQ(r.m_state, kDxfStateBlocks);
  }
  std::ofstream((dir / "piece.rul").string(), std::ios::binary)
      << "UNITS: METRIC\nNUMBER OF SIZES: 2\nSIZE LIST: S M\nSAMPLE SIZE: M\nEND\n";
  {
    CDxfReader r;
    EXPECT_TRUE(r.ReadFile(dxf.c_str()));
    EXPECT_EQ(r.m_state, kDxfStateRules);
    EXPECT_EQ(r.RuleReader().m_sizeNames.size(), 2u);
  }
  {
    CDxfReader r;
    EXPECT_FALSE(r.ReadFile((dir / "missing.dxf").string().c_str()));
    // Counted since the Reset at the top, so this also shows that the two successful reads raised
    // no message.
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_NE(MessageBoxHook::LastText().Find("missing.dxf"), -1);
  }
  std::filesystem::remove_all(dir);
}
