// The DXF piece converter over small blocks of our own: sizes and layers, split
// output files, outline chaining, point kinds, piece attributes, notch marks and
// grade rules; every converted document is saved, read back and written again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "convert/DxfPieceConverter.h"
#include "convert/FileOptions.h"
#include "convert/tests/DxfReaderTestKit.h"
#include "convert/tests/PatternPicture.h"
#include <fstream>
#include <array>
#include "draw/DevicePainter.h"
#include "exchange/GradeRuleFile.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/sys/MessageBox.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using PointList = std::vector<std::pair<float, float>>;

// A reader filled by hand, so that a test reaches the converter without parsing DXF text. Tests
// add blocks, put shapes straight into their lists, set the reader's options and then call
// Convert, whose results they look up in the document by size entry and piece layer.
struct Blocks {
  CDxfFileReader reader;
  Blocks() {
    reader.m_unit = kDxfUnitCm;
    reader.m_importType = kDxfImportAama;
    // No such file has to exist. The name supplies the title, here coat, from which split
    // conversions make their folder and file names.
    reader.m_fileName = "/tmp/in/coat.dxf";
  }
  CDxfBlockPiece& Add(const char* piece, const char* size) {
    auto b = std::make_unique<CDxfBlockPiece>();
    b->m_pieceName = piece;
    b->m_sizeName = size;
    // The reference is taken before the move, which leaves b empty. It stays good when more blocks
    // are added, because the list holds pointers and growing it does not move the blocks
    // themselves.
    CDxfBlockPiece& ref = *b;
    reader.m_blocks.push_back(std::move(b));
    return ref;
  }
  void Rules(const std::string& text) {
    reader.RuleReader().ReadBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
};

void AddPolyline(CDxfBlock& b, int32_t layer, const PointList& points) {
  auto line = std::make_unique<DxfPolyline>();
  line->layer = layer;
  // Kind 0 marks a vertex as not yet classified; a test that needs a certain kind sets it
  // afterwards.
  for (const auto& [x, y] : points) line->vertices.push_back({0, x, y});
  b.m_polylines.push_back(std::move(line));
}
// A closed square outline on the cut layer (counter-clockwise, first point repeated).
void AddSquare(CDxfBlock& b, float x0, float y0, float side, int32_t layer = 1) {
  // Five points are needed and not just a closed shape: the outline search turns down a closed
  // polyline of four points.
  AddPolyline(b, layer, {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}});
}

std::vector<std::string> SizeNames(const CPatternData& d) {
  std::vector<std::string> out;
  // The cast is there because GetPieceTable is not const; the table is only read. Its entries are
  // the document's sizes, counted from 1.
  const CPieceTable& t = const_cast<CPatternData&>(d).GetPieceTable();
  for (int i = 1; i <= t.GetPieceCount(); ++i) {
    CString name;
    t.GetPieceNameAt(i, name);
    out.push_back(name.GetString());
  }
  return out;
}
std::vector<std::string> Names(const std::vector<CString>& v) {
  std::vector<std::string> out;
  for (const CString& s : v) out.push_back(s.GetString());
  return out;
}
// Gives one of the two outline lists of a layer piece. A negative id means that the outline runs
// through that element against its stored direction, so sign and order both matter to the callers.
std::vector<int32_t> OutlineIds(const CPatternData& d, int32_t entry, int32_t layer, int which) {
  CIntArray ids;
  d.GetLayerPieceIdList(entry, layer, which, ids);
  return std::vector<int32_t>(ids.GetData(), ids.GetData() + ids.GetSize());
}
// An entry without a piece on this layer gives an empty list, which callers use to test for
// absence. The pointers belong to the document and must not be used after it is gone.
std::vector<const CPieceElement*> ShapesOf(const CPatternData& d, int32_t entry, int32_t layer, int16_t type) {
  std::vector<const CPieceElement*> out;
  if (CLayerPiece* lp = d.FindLayerPiece(entry, layer))
    for (int i = 0; i < lp->GetShapeCount(); ++i)
      if (lp->GetShapeAt(i)->GetType() == type) out.push_back(lp->GetShapeAt(i));
  return out;
}
// The first n stored points of the shape, as x, y pairs.
std::vector<float> ShapePoints(const CShape& s, int n) {
  int16_t type = 0;
  float* points = nullptr;
  void* second = nullptr;
  std::vector<float> p;
  // The shape is not asked how many points it has, so n must not be larger than its count.
  if (s.CopyPoints(&type, &points, &second) == 0 && points != nullptr) p.assign(points, points + n * 2);
  // CopyPoints hands both buffers to the caller, so the second is freed too although nothing here
  // reads it.
  FreeMem(points);
  FreeMem(second);
  return p;
}
std::vector<uint8_t> RecordOf(const CShape& s) {
  int16_t type = 0;
  float* points = nullptr;
  void* second = nullptr;
  s.CopyPoints(&type, &points, &second);
  // CopyPoints does not tell the length of the second buffer, so it is taken from the type.
  // Another type gives 0 and so an empty record, from which F32 and I16 must not read.
  const size_t n = type == kGeomPieceInfo ? 1194 : type == kGeomTwoArmMark ? 80 : type == kGeomText ? TextRec::kSize : 0;
  std::vector<uint8_t> out;
  if (second != nullptr) out.assign(static_cast<uint8_t*>(second), static_cast<uint8_t*>(second) + n);
  FreeMem(points);
  FreeMem(second);
  return out;
}
float F32(const std::vector<uint8_t>& r, size_t at) {
  float v = 0;
  // Copied byte by byte because a field may start at an offset that is not aligned for a float.
  // The offset is not checked against the record's size.
  std::memcpy(&v, r.data() + at, 4);
  return v;
}
int16_t I16(const std::vector<uint8_t>& r, size_t at) {
  int16_t v = 0;
  std::memcpy(&v, r.data() + at, 2);
  return v;
}

// The converted document saved, read back and written again: the same bytes.
void ExpectTripleWrite(CPatternData& d, const std::string& path) {
  SCOPED_TRACE(path);
  // A failed ASSERT leaves this helper but not the test that called it, so a caller goes on with
  // its next line.
  ASSERT_EQ(d.SaveFile(path.c_str()), 0);
  CPatternData back;
  CFileStream in;
  ASSERT_TRUE(in.Open(path.c_str(), 0));
  ASSERT_EQ(back.Read(in), 0);
  in.Close();
  const std::string again = path + ".again";
  ASSERT_EQ(back.SaveFile(again.c_str()), 0);
  

  std::ifstream a(path, std::ios::binary), b(again, std::ios::binary);
  const std::string first((std::istreambuf_iterator<char>(a)), {}), second((std::istreambuf_iterator<char>(b)), {});
  // Two files that could not be read would compare equal as empty strings, so the first must hold
  // something.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

// A fresh program folder for each test matters here, since conversions read their file options
// from it and write split files into it.
class DxfPieceConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  ScopedProgramFolder dir{TempProgramFolder::kEmpty};
};

}  // namespace

TEST_F(DxfPieceConverterTest, SizeListBuildingIndexAndLayers) {
  Blocks b;
  for (auto [piece, size] : {std::pair{"Front", "S"}, {"Front", "M"}, {"Back", "M"}, {"Back", "L"}})
    AddSquare(b.Add(piece, size), 0, 0, 10);
  b.reader.m_sampleSize = "M";
  CPatternData d;
  CDxfPieceConverter c;
  ASSERT_EQ(c.Convert(b.reader, d), 0);
  // Sizes are listed in the order in which the blocks first name them. The sample size M is
  // second, which gives the building index 2 and the document's current entry 2.
  EXPECT_EQ(Names(c.m_sizes), (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(c.m_buildingIndex, 2);
  EXPECT_EQ(SizeNames(d), (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(d.GetPieceTable().GetCurrentPiece(), 2);
  struct Where { int32_t entry, layer; bool has; };
  // Entries are sizes and layers are pieces, with Front on 2 and Back on 3. A piece that lacks a
  // size leaves no attribute element there, as Back does in S.
  for (const Where w : {Where{1, 2, true}, {1, 3, false}, {2, 2, true}, {2, 3, true}, {3, 2, false}, {3, 3, true}})
    EXPECT_EQ(!ShapesOf(d, w.entry, w.layer, kGeomPieceInfo).empty(), w.has) << w.entry << " on " << w.layer;
  ExpectTripleWrite(d, dir / "sizes.pac");
}

TEST_F(DxfPieceConverterTest, RuleFileSizesAndBuildingSizeOnly) {
  const std::string rules = "UNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: 34 36 38\nSAMPLE SIZE: 36\nEND\n";
  struct Row { const char* what; int16_t baseOnly; const char* sample; std::vector<std::string> sizes; int index; };
  const Row rows[] = {
      {"all sizes", 0, "36", {"34", "36", "38"}, 2},
      {"building size only", 1, "36", {"34", "36", "38"}, 2},
      {"a sample the list lacks goes in front", 0, "40", {"40", "34", "36", "38"}, 1},
  };
  // Sizes announced but not listed, and no sample: one size "None".
  {
    Blocks b;
    // The block does name a size, 36, yet the result is None: once a rule file is read, its list
    // decides and not the blocks.
    b.Rules("NUMBER OF SIZES: 3\nEND\n");
    AddSquare(b.Add("Front", "36"), 0, 0, 10);
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0);
    EXPECT_EQ(Names(c.m_sizes), (std::vector<std::string>{"None"}));
    EXPECT_EQ(c.m_buildingIndex, 1);
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FileOptionsBlock words;
    words.words[FileOptionsBlock::kDxfBaseSizeOnly] = row.baseOnly;
    // The converter takes this option from the program folder, so the file must be written before
    // Convert runs.
    ASSERT_TRUE(WriteFileOptions(words));
    Blocks b;
    std::string r = rules;
    // The 15 characters of the sample line are replaced before the text is parsed. Sample 40 is
    // not in the size list, which leads to the inserted first entry.
    r.replace(r.find("SAMPLE SIZE: 36"), 15, std::string("SAMPLE SIZE: ") + row.sample);
    b.Rules(r);
    for (const char* size : {"34", "36", "38"}) AddSquare(b.Add("Front", size), 0, 0, 10);
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0);
    EXPECT_EQ(Names(c.m_sizes), row.sizes);
    EXPECT_EQ(c.m_buildingIndex, row.index);
    // An inserted 40 takes entry 1 and moves 34 to entry 2.
    const int32_t first = row.index == 1 ? 2 : 1;  // the entry of "34"
    // With the building size only, 34 and 38 still have their entries in the size list but no
    // piece in them.
    EXPECT_EQ(d.FindLayerPiece(first, 2) == nullptr, row.baseOnly == 1);
  }
}

TEST_F(DxfPieceConverterTest, SplitOutputFiles) {
  struct Row {
    const char* what;
    int16_t bySizes, perFile, byPieces, piecesPerFile;
    int sizes;
    std::vector<int> sizesPerFile;
  };
  // Five sizes at two a file need three files with 2, 2 and 1 sizes. Split by piece, a count of 0
  // is taken as 1, so Front and Back get a file each, and each file holds both sizes.
  const Row rows[] = {
      {"five sizes two a file", 1, 2, 0, 0, 5, {2, 2, 1}},
      {"pieces per file 0 counts as 1", 0, 0, 1, 0, 2, {2, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The rows share one program folder. A coat folder left by the first row would make the second
    // write to coat_1 and miss the expected path.
    std::filesystem::remove_all(g_folders.Path(CDataFolders::kData) + std::string("/coat"));
    Blocks b;
    b.reader.m_convertBySize = row.bySizes;
    b.reader.m_sizesPerFile = row.perFile;
    b.reader.m_convertByPiece = row.byPieces;
    b.reader.m_piecesPerFile = row.piecesPerFile;
    const char* sizes[] = {"XS", "S", "M", "L", "XL"};
    for (int s = 0; s < row.sizes; ++s) {
      AddSquare(b.Add("Front", sizes[s]), 0, 0, 10 + s);
      AddSquare(b.Add("Back", sizes[s]), 0, 0, 12 + s);
    }
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0) << c.m_failure;
    ASSERT_EQ(c.m_writtenFiles.size(), row.sizesPerFile.size());
    EXPECT_EQ(c.m_outputFolder, g_folders.Path(CDataFolders::kData) + std::string("/coat/"));
    for (size_t n = 0; n < c.m_writtenFiles.size(); ++n) {
      // File numbers start at 1 and follow the order of writing.
      EXPECT_EQ(c.m_writtenFiles[n], c.m_outputFolder + "coat_" + std::to_string(n + 1) + ".PAC");
      CPatternData back;
      CFileStream in;
      ASSERT_TRUE(in.Open(c.m_writtenFiles[n].c_str(), 0));
      ASSERT_EQ(back.Read(in), 0);
      EXPECT_EQ(back.GetPieceTable().GetPieceCount(), row.sizesPerFile[n]);
      int32_t colour = 0;
      back.GetPieceTable().GetPieceColorAt(1, &colour);
      EXPECT_EQ(colour, kDxfSizeColours[0]) << "every file starts at the first colour";
      // The copy gets a name of its own so that the file just checked is not written over.
      ExpectTripleWrite(back, c.m_writtenFiles[n] + ".copy");
    }
  }
}

TEST_F(DxfPieceConverterTest, OutputFolderAndRefusedTitles) {
  const std::string data = g_folders.Path(CDataFolders::kData);
  // Two names are already taken, so the first row has to count on to coat_2.
  std::filesystem::create_directories(data + "/coat");
  std::filesystem::create_directories(data + "/coat_1");
  struct Row { const char* path; int16_t result; std::string folder; };
  // Only the last extension is cut, so coat.v2 keeps its dot, and a backslash separates folders as
  // a slash does. A name without an extension is refused, and so are the titles left by the last
  // two rows: an empty one, and the two dots that would name the parent folder.
  const Row rows[] = {
      {"/tmp/in/coat.dxf", 0, data + "/coat_2/"},
      {"C:\\in\\coat.v2.dxf", 0, data + "/coat.v2/"},
      {"/tmp/in/coat", 1, ""},
      {"/tmp/in/.dxf", 1, ""},
      {"/tmp/in/...dxf", 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    Blocks b;
    b.reader.m_fileName = row.path;
    b.reader.m_convertBySize = 1;
    b.reader.m_sizesPerFile = 1;
    AddSquare(b.Add("Front", "M"), 0, 0, 10);
    CPatternData d;
    CDxfPieceConverter c;
    EXPECT_EQ(c.Convert(b.reader, d), row.result);
    EXPECT_EQ(c.m_outputFolder, row.folder);
    EXPECT_EQ(c.m_writtenFiles.size(), row.result == 0 ? 1u : 0u);
  }
  // Flags of no known mode convert nothing and say so to the caller.
  Blocks b;
  // The flag is neither 0 nor 1. The conversion ends before it touches the document, whose size
  // list stays empty.
  b.reader.m_convertByPiece = 2;
  AddSquare(b.Add("Front", "M"), 0, 0, 10);
  CPatternData d;
  CDxfPieceConverter c;
  EXPECT_EQ(c.Convert(b.reader, d), 1);
  EXPECT_EQ(d.GetPieceTable().GetPieceCount(), 0);
  // A title whose folder can be made but whose file name is too long to open: the
  // save fails, the caller hears of it and the folder holds no half file.
  {
    Blocks longTitle;
    // The folder name of 250 characters still fits the usual limit of 255. The file adds _1.PAC,
    // six more, and at 256 can no longer be created.
    longTitle.reader.m_fileName = ("/tmp/in/" + std::string(250, 't') + ".dxf").c_str();
    longTitle.reader.m_convertBySize = 1;
    AddSquare(longTitle.Add("Front", "M"), 0, 0, 10);
    CDxfPieceConverter c3;
    EXPECT_EQ(c3.Convert(longTitle.reader, d), 1);
    EXPECT_TRUE(c3.m_writtenFiles.empty());
    ASSERT_FALSE(c3.m_outputFolder.empty());
    // The folder is made before the save is tried, so it stays behind, but empty.
    EXPECT_TRUE(std::filesystem::is_empty(c3.m_outputFolder));
    EXPECT_NE(c3.m_failure.find("failed to save"), std::string::npos);
  }
  // Split by pieces with no named piece: no file, and the caller hears of it.
  Blocks unnamed;
  unnamed.reader.m_convertByPiece = 1;
  AddSquare(unnamed.Add("", "M"), 0, 0, 10);
  CDxfPieceConverter c2;
  EXPECT_EQ(c2.Convert(unnamed.reader, d), 1);
  EXPECT_TRUE(c2.m_writtenFiles.empty());
}

TEST_F(DxfPieceConverterTest, TwentyFirstSizeTakesTheFirstColour) {
  Blocks b;
  // There are 20 colours, taken in turn by position: size 21 has index 20, and 20 modulo 20 is 0,
  // the first colour again.
  for (int s = 1; s <= 21; ++s) AddSquare(b.Add("Front", std::to_string(s).c_str()), 0, 0, 10);
  CPatternData d;
  CDxfPieceConverter c;
  ASSERT_EQ(c.Convert(b.reader, d), 0);
  for (auto [position, colour] : {std::pair{1, 0x002AA5}, {2, 0x005500}, {20, 0x8CB4D2}, {21, 0x002AA5}}) {
    int32_t value = 0;
    d.GetPieceTable().GetPieceColorAt(position, &value);
    EXPECT_EQ(value, colour) << position;
  }
}

TEST_F(DxfPieceConverterTest, OutlineChains) {
  using Candidates = std::vector<std::vector<FPoint>>;
  // A chain holds candidate numbers counted from 1, negative where a candidate is walked from its
  // end to its start. Orientation is 1 for counter-clockwise and -1 for clockwise. In the second
  // row the chain reaches (10,10), where the third line ends, so it enters as -3.
  struct Row { const char* what; Candidates c; int16_t result; std::vector<int> chain; int orientation; };
  const Row rows[] = {
      {"one closed clockwise polyline of 5 points", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}, 0, {1}, -1},
      {"four lines, the third stored backwards",
       {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{0, 10}, {10, 10}}, {{0, 10}, {0, 0}}}, 0, {1, 2, -3, 4}, 1},
      {"a closed polyline of 4 points is no outline", {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}, 1, {}, 0},
      {"an open chain", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}, 1, {}, 0},
      {"ends within 0.005 join", {{{0, 0}, {10, 0}}, {{10.004f, 0}, {5, 8}}, {{5, 8}, {0.004f, 0.004f}}}, 0, {1, 2, 3}, 1},
      {"no candidate", {}, 1, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<int> chain;
    // Starts at a value that is no orientation, so a successful call has to set it. After a
    // refused call it is not looked at.
    int orientation = 7;
    // In the row on joining ends the gaps are 0.004 in x, and at the closing point 0.004 in x and
    // in y as well, which still joins although the diagonal is about 0.0057.
    EXPECT_EQ(CDxfPieceConverter::ChainOutline(row.c, chain, orientation), row.result);
    EXPECT_EQ(chain, row.chain);
    if (row.result == 0) EXPECT_EQ(orientation, row.orientation);
  }
}

TEST_F(DxfPieceConverterTest, OutlinesIntoElementsAndIdLists) {
  // Clockwise closed polyline: elements in file order, id list 1 reversed and negated.
  {
    Blocks b;
    AddPolyline(b.Add("Front", "M"), 1, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0);
    // Element 1 is the piece attribute element; the four segments are 2 to 5.
    EXPECT_EQ(OutlineIds(d, 1, 2, 1), (std::vector<int32_t>{-5, -4, -3, -2}));
    EXPECT_TRUE(OutlineIds(d, 1, 2, 2).empty());
    // The first element still runs upwards as the file has it. The direction of the outline is
    // changed in the id list alone, never in the stored points.
    EXPECT_EQ(ShapePoints(*ShapesOf(d, 1, 2, kGeomLine)[0], 2), (std::vector<float>{0, 0, 0, 10}));
  }
  // Four lines, the third backwards: it keeps its stored direction with a negative id;
  // a sew line inside makes the cut line list 2 with outline links.
  {
    Blocks b;
    CDxfBlockPiece& p = b.Add("Front", "M");
    // The third line runs from (0,10) to (10,10), against the way round of the other three.
    for (auto l : {std::array<float, 4>{0, 0, 10, 0}, {10, 0, 10, 10}, {0, 10, 10, 10}, {0, 10, 0, 0}})
      p.m_lines.push_back({1, 0, l[0], l[1], l[2], l[3]});
    AddSquare(p, 1, 1, 8, 14);
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0);
    // The cut line's four elements are 2 to 5. The third line is element 4, hence the -4. The sew
    // square on layer 14 follows as 6 to 9 and takes list 1, which the cut line has where there is
    // no sew line.
    EXPECT_EQ(OutlineIds(d, 1, 2, 2), (std::vector<int32_t>{2, 3, -4, 5}));
    EXPECT_EQ(OutlineIds(d, 1, 2, 1), (std::vector<int32_t>{6, 7, 8, 9}));
    const auto lines = ShapesOf(d, 1, 2, kGeomLine);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(ShapePoints(*lines[2], 2), (std::vector<float>{0, 10, 10, 10}));
    // The links tell the two outlines apart: elements of the cut line carry the outline link,
    // those of the sew line in list 1 the attach link.
    EXPECT_EQ(lines[0]->GetLinkKind(), kLinkOutline);
    EXPECT_EQ(lines[4]->GetLinkKind(), kLinkAttach);
    ExpectTripleWrite(d, dir / "lines.pac");
  }
  // Four points closed: no outline; its three segments are internal lines.
  {
    Blocks b;
    AddPolyline(b.Add("Front", "M"), 1, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0);
    // Without an outline nothing is lost: the four points still give three line elements, but they
    // carry no link.
    EXPECT_TRUE(OutlineIds(d, 1, 2, 1).empty());
    const auto lines = ShapesOf(d, 1, 2, kGeomLine);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(IsLinkKind(lines[0]->GetLinkKind()));
  }
}

TEST_F(DxfPieceConverterTest, ByCurveCutsAtTurnPoints) {
  Blocks b;
  b.reader.m_curveMode = 1;
  b.reader.m_curvePoints = 1;  // the kinds below stand as given
  CDxfBlockPiece& p = b.Add("Front", "M");
  PointList pts;
  for (int i = 0; i < 12; ++i) pts.push_back({float(i), float(i * i) / 10});
  AddPolyline(p, 8, pts);
  // Kind 1 is a turn point and kind 2 a curve point. Turns at indexes 3 and 8 cut the run into 0
  // to 3, 3 to 8 and 8 to 11. A cut vertex belongs to both neighbours, so the pieces have 4, 6 and
  // 4 points.
  for (int i = 0; i < 12; ++i) p.m_polylines[0]->vertices[size_t(i)].kind = (i == 3 || i == 8) ? 1 : 2;
  AddPolyline(p, 8, {{0, 20}, {5, 20}});
  CPatternData d;
  CDxfPieceConverter c;
  ASSERT_EQ(c.Convert(b.reader, d), 0);
  const auto curves = ShapesOf(d, 1, 2, kGeomSmoothCurve);
  ASSERT_EQ(curves.size(), 3u);
  // Points are stored as x, y pairs, so item 6 is the x of the fourth point, the last of the first
  // curve.
  const auto first = ShapePoints(*curves[0], 4), last = ShapePoints(*curves[2], 4);
  EXPECT_EQ(first[6], 3.0f) << "the first curve ends at vertex 4";
  EXPECT_EQ(last[0], 8.0f) << "the third starts at vertex 9";
  EXPECT_EQ(ShapesOf(d, 1, 2, kGeomLine).size(), 1u) << "a piece of two points is a line";
}

// In a TIIP file a vertex comment's digit names the mark layer of its point: the
// curve-point layer's (3) makes a curve point, so by curve the run is one curve; the
// turn points (1) cut it.
TEST_F(DxfPieceConverterTest, TiipCurvePointsMakeCurves) {
  struct Row {
    const char* name;
    const char* inner;  // the comment of the three inner vertices
    size_t curves, lines;
  };
  // Both rows have five vertices. With curve points inside there is one run and so one curve; with
  // turn points there is a cut at each inner vertex, and the four pieces of two points become
  // lines.
  const Row rows[] = {{"curve points", "1,3", 1, 0}, {"turn points", "1,1", 0, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DxfText t;
    t.Section("BLOCKS").Block("P").Text("PIECE: p", 0, 0, 1, 0).Text("SIZE: M", 0, 0, 1, 0).Polyline(8, "0");
    t.Vertex(0, 0, "8,1").Vertex(5, 1, row.inner).Vertex(10, 3, row.inner).Vertex(15, 6, row.inner).Vertex(20, 10, "8,1");
    t.SeqEnd().EndBlock().EndSection();
    CDxfFileReader r;
    ReadDxf(r, t.Eof());
    ASSERT_EQ(r.m_importType, kDxfImportTiip) << "the vertex comments make the file TIIP";
    // Set after the read and before FinishPieces, so that it is in place when the pieces are
    // completed and converted.
    r.m_curveMode = 1;
    r.FinishPieces();
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(r, d), 0);
    EXPECT_EQ(ShapesOf(d, 1, 2, kGeomSmoothCurve).size(), row.curves);
    EXPECT_EQ(ShapesOf(d, 1, 2, kGeomLine).size(), row.lines);
  }
}

// A reader with no pieces converts into nothing: the conversion says so and fails,
// rather than hand on an empty document as an import.
TEST_F(DxfPieceConverterTest, NoPiecesIsNothingToImport) {
  CDxfFileReader r;
  // The line stands in the ENTITIES section and in no block, and pieces come from blocks, so the
  // file parses well but yields none.
  ReadDxf(r, DxfText().Section("ENTITIES").Line(1, 0, 0, 5, 5).EndSection().Eof());
  r.m_fileName = "/d/plain.dxf";
  r.FinishPieces();
  CPatternData d;
  CDxfPieceConverter c;
  EXPECT_EQ(c.Convert(r, d), 1);
  EXPECT_EQ(c.m_failure, "file /d/plain.dxf holds no pieces: there is nothing to import");
  // The user is told once, in a message box, while the caller gets the reason in m_failure.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(d.GetElementCount(), 0);
}

TEST_F(DxfPieceConverterTest, PointKinds) {
  // Collects the kinds in vertex order: 1 is a turn point, 2 a curve point and 4 a notch.
  auto kinds = [](const CDxfBlock& b, size_t line) {
    std::vector<int16_t> k;
    for (const DxfVertex& v : b.m_polylines[line]->vertices) k.push_back(v.kind);
    return k;
  };
  CDxfPieceConverter c;
  // The angle below which a turn point is made a curve point. At (5,0) the line goes straight on,
  // a turn of 0 degrees, so it becomes 2; at (10,0) it turns by 90 degrees and stays 1.
  c.m_cornerAngle = 30;
  // No turn marks: unmarked vertices are turn points (then the angle rule makes the
  // straight run's middle a curve point).
  CDxfBlockPiece plain;
  AddPolyline(plain, 8, {{0, 0}, {5, 0}, {10, 0}, {10, 10}});
  c.ClassifyVertices(plain, nullptr);
  EXPECT_EQ(kinds(plain, 0), (std::vector<int16_t>{1, 2, 1, 1}));
  // A turn mark: the other unmarked vertices are curve points; a notch mark keeps
  // its vertex out of both rules.
  CDxfBlockPiece marked;
  AddPolyline(marked, 8, {{0, 0}, {5, 0}, {10, 0}, {10, 10}});
  // Marks are points matched to vertices by position: layer 2 gives a turn point and layer 4 a
  // notch. Because a turn mark is present, the two unmarked ends become 2 where the plain block
  // had 1.
  marked.m_points.push_back({2, 10, 0});
  marked.m_points.push_back({4, 5, 0});
  c.ClassifyVertices(marked, nullptr);
  EXPECT_EQ(kinds(marked, 0), (std::vector<int16_t>{2, 4, 1, 2}));
  // A partner with another vertex count in one polyline changes nothing.
  CDxfBlockPiece other;
  // Three vertices against the partner's four. The kinds stay at 1 in the middle too, so the angle
  // rule is not run in place of the copy.
  AddPolyline(other, 8, {{0, 0}, {5, 0}, {10, 0}});
  c.ClassifyVertices(other, &marked);
  EXPECT_EQ(kinds(other, 0), (std::vector<int16_t>{1, 1, 1}));
  // The same count: the partner's kinds.
  CDxfBlockPiece same;
  AddPolyline(same, 8, {{0, 0}, {6, 0}, {12, 0}, {12, 12}});
  // The partner must have been classified before this call, since its finished kinds are copied.
  // They go over by index: the vertex at x 6 takes the kind of the one at x 5.
  c.ClassifyVertices(same, &marked);
  EXPECT_EQ(kinds(same, 0), kinds(marked, 0));
}

TEST_F(DxfPieceConverterTest, TextsDrillHolesAndPlacementFromThePartner) {
  Blocks b;
  b.reader.m_unit = kDxfUnitMm;
  CDxfBlockPiece& base = b.Add("Front", "M");
  AddSquare(base, 0, 0, 100);
  // Only this block gets an insert position. In millimetres it is (12,30), so after scaling the
  // piece lies at (1.2,3.0) in the document.
  base.m_insertX = 12, base.m_insertY = 30;
  base.m_texts.push_back({8, 10, 10, 5, 0, CString(std::string(300, 'a').c_str())});
  base.m_points.push_back({13, 50, 50});
  CDxfBlockPiece& other = b.Add("Front", "L");
  AddSquare(other, 0, 0, 110);
  // Makes M the building size, so its block is the partner from which L takes what it lacks.
  b.reader.m_sampleSize = "M";
  CPatternData d;
  CDxfPieceConverter c;
  ASSERT_EQ(c.Convert(b.reader, d), 0);
  const auto texts = ShapesOf(d, 1, 2, kGeomText);
  ASSERT_EQ(texts.size(), 1u);
  const auto rec = RecordOf(*texts[0]);
  // The text of 300 characters is cut to 255.
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(rec.data() + TextRec::kText)), 255u);
  EXPECT_FLOAT_EQ(F32(rec, 16), 0.5f) << "the height in centimetres";
  const auto holes = ShapesOf(d, 1, 2, kGeomArc);
  ASSERT_EQ(holes.size(), 1u);
  const auto hole = ShapePoints(*holes[0], 2);  // centre, radius, start angle
  EXPECT_FLOAT_EQ(hole[2], 1.0f) << "radius 1.0 whatever the unit";
  // The hole's place is scaled and moved, 50 mm plus the insert of 12 mm giving 6.2, while its
  // radius is not scaled.
  EXPECT_NEAR(hole[0], 5 + 1.2f, 1e-4);
  // The L block had no insert position: it takes the partner's, scaled.
  const auto lines = ShapesOf(d, 2, 2, kGeomLine);
  ASSERT_FALSE(lines.empty());
  const auto first = ShapePoints(*lines[0], 2);
  EXPECT_NEAR(first[0], 1.2f, 1e-4);
  EXPECT_NEAR(first[1], 3.0f, 1e-4);
  ExpectTripleWrite(d, dir / "placed.pac");
}

TEST_F(DxfPieceConverterTest, PieceAttributes) {
  struct Row { const char* what; int32_t quantity; int16_t code; };
  for (const Row row : {Row{"quantity 2", 2, -2}, {"quantity 1", 1, 1}, {"no quantity", 0, -2}}) {
    SCOPED_TRACE(row.what);
    Blocks b;
    CDxfBlockPiece& p = b.Add("Front", "M");
    AddSquare(p, 0, 0, 40, 30);  // on no outline layer: only the box counts
    // A line without length at (0,60). It stretches the box of the 40 by 40 square to 40 by 60, so
    // the centre lies at (20,30).
    p.m_lines.push_back({30, 0, 0, 60, 0, 60});
    p.m_quantity = row.quantity;
    p.m_annotation = std::string(50, 'n').c_str();
    // The bounds do not follow the shapes by themselves, so they are computed after the last shape
    // is in.
    p.ComputeBounds();
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0);
    const auto info = ShapesOf(d, 1, 2, kGeomPieceInfo);
    ASSERT_EQ(info.size(), 1u);
    // The element is centred on the box: it runs from (10,30) to (30,30), 10 to either side of
    // (20,30), with its third point 1 above the middle. The length of 20 checked below is the
    // distance between the first two.
    EXPECT_EQ(ShapePoints(*info[0], 3), (std::vector<float>{10, 30, 30, 30, 20, 31}));
    const auto rec = RecordOf(*info[0]);
    EXPECT_FLOAT_EQ(F32(rec, PieceRec::kLength), 20);
    // A quantity of 1 gives code 1 and a quantity of 2 gives -2. A block without a quantity is
    // treated like a quantity of 2.
    EXPECT_EQ(I16(rec, PieceRec::kItemNumbers), row.code);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + PieceRec::kPieceName)), "Front");
    // The annotation of 50 characters is cut to 36.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + PieceRec::kText)), std::string(36, 'n'));
    EXPECT_FLOAT_EQ(F32(rec, PieceRec::kItemLengths), -1.0f);
  }
}

TEST_F(DxfPieceConverterTest, NotchMarks) {
  // The first three numbers of a notch record are its x, its y and its length. The expected width
  // is half the resulting length, and dx and dy are the arm: a vector of that length pointing into
  // the piece.
  struct Row {
    const char* what;
    bool clockwise;
    DxfNotchRecord notch;
    float position, length, width;
    int16_t side;
    float dx, dy;
  };
  // The square (0,0)-(10,0)-(10,10)-(0,10) as four lines; the first runs along y 0,
  // from x 0 to 10 counter-clockwise, from 10 to 0 in the clockwise square.
  const Row rows[] = {
      {"at the host's start", false, {0, 0, 1, 0, 0}, 0, 1.0f, 0.5f, 1, 0, 1.0f},
      {"at its end", false, {10, 0, 1, 0, 0}, 10, 1.0f, 0.5f, 1, 0, 1.0f},
      {"in the middle, length 0.05 becomes 1.0", false, {4, 0, 0.05f, 0, 0}, 4, 1.0f, 0.5f, 1, 0, 1.0f},
      {"the file's length", false, {4, 0, 2, 0, 0}, 4, 2.0f, 1.0f, 1, 0, 2.0f},
      {"beside the host: taken onto it", false, {4, 0.03f, 2, 0, 0}, 4, 2.0f, 1.0f, 1, 0, 2.0f},
      // The outline runs against the host: turned the other way, still into the piece.
      {"host negated in id list 1", true, {4, 0, 2, 0, 0}, 6, 2.0f, 1.0f, -1, 0, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Blocks b;
    CDxfBlockPiece& p = b.Add("Front", "M");
    // Both squares begin with the bottom edge, so each notch has the first line as its host; the
    // two differ in the direction of that line and of the outline.
    const std::array<float, 4> ccw[] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}};
    const std::array<float, 4> cw[] = {{10, 0, 0, 0}, {0, 0, 0, 10}, {0, 10, 10, 10}, {10, 10, 10, 0}};
    for (const auto& l : row.clockwise ? cw : ccw) p.m_lines.push_back({1, 0, l[0], l[1], l[2], l[3]});
    p.m_notches.push_back(row.notch);
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0);
    const auto marks = ShapesOf(d, 1, 2, kGeomTwoArmMark);
    ASSERT_EQ(marks.size(), 1u);
    const auto rec = RecordOf(*marks[0]);
    EXPECT_EQ(I16(rec, Mark37Rec::kMode), 1);
    // The distance is measured from the stored start of the host. In the clockwise square the host
    // starts at (10,0), so a notch at x 4 lies at 6.
    EXPECT_NEAR(F32(rec, Mark37Rec::kDistance), row.position, 1e-4);
    EXPECT_FLOAT_EQ(F32(rec, Mark37Rec::kLength1), row.length);
    EXPECT_FLOAT_EQ(F32(rec, 48), row.width);
    // The side changes sign with the direction of the host, while the arm still points to positive
    // y, where the piece lies.
    EXPECT_EQ(I16(rec, Mark37Rec::kSide), row.side);
    EXPECT_NEAR(F32(rec, Mark37Rec::kV1), row.dx, 1e-5);
    EXPECT_NEAR(F32(rec, Mark37Rec::kV1 + 4), row.dy, 1e-5);
    EXPECT_EQ(I16(rec, Mark37Rec::kArm1), 1);
  }
  // On a curve the place is measured along the curve: a straight run of curve points
  // from (0,0) to (10,0), cut only at the outline's corners.
  {
    Blocks b;
    b.reader.m_curveMode = 1;
    b.reader.m_curvePoints = 1;
    CDxfBlockPiece& p = b.Add("Front", "M");
    AddPolyline(p, 1, {{0, 0}, {2.5f, 0}, {5, 0}, {7.5f, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // Only vertices at x 0 or x 10 are turn points. The three between them are curve points, so
    // the bottom edge is one smooth curve and the other edges are lines.
    for (DxfVertex& v : p.m_polylines[0]->vertices) v.kind = v.x == 0 || v.x == 10 ? 1 : 2;
    p.m_notches.push_back({4, 0, 1, 0, 0});
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0);
    ASSERT_EQ(ShapesOf(d, 1, 2, kGeomSmoothCurve).size(), 1u);
    const auto marks = ShapesOf(d, 1, 2, kGeomTwoArmMark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(F32(RecordOf(*marks[0]), Mark37Rec::kDistance), 4, 0.01);
  }
  // Far from every line: no mark.
  Blocks b;
  CDxfBlockPiece& p = b.Add("Front", "M");
  AddSquare(p, 0, 0, 10);
  // The centre of the square is 5 away from each side. The notch is dropped, but the conversion
  // still succeeds.
  p.m_notches.push_back({5, 5, 1, 0, 0});
  CPatternData d;
  CDxfPieceConverter c;
  ASSERT_EQ(c.Convert(b.reader, d), 0);
  EXPECT_TRUE(ShapesOf(d, 1, 2, kGeomTwoArmMark).empty());
}

TEST_F(DxfPieceConverterTest, GradeRulesBecomeFormulas) {
  struct Row {
    const char* what;
    int16_t unit;
    const char* sample;
    std::string rule;
    std::string formula;  // empty: no grade point
    std::vector<float> dx;
  };
  const std::string head = "NUMBER OF SIZES: 3\nSIZE LIST: 34 36 38\n";
  // A formula names a value column for an axis only if some offset on it counts: with every y at 0
  // the rule uses D1 and a plain 0. If neither axis has an offset beyond 0.001 no grade point is
  // made. In the last row the inserted size 40 comes first with offset 0, and -1, 0, 1 stay with
  // 34, 36 and 38.
  const Row rows[] = {
      {"within 0.001 of 0", kDxfUnitCm, "36", "RULE: DELTA 5\n0.0005,0\n0,0\n0,-0.001\n", "", {}},
      {"x offsets only", kDxfUnitCm, "36", "RULE: DELTA 5\n-1,0\n0,0\n1,0\n", "P1=mov(P1,D1,0)", {-1, 0, 1}},
      {"both", kDxfUnitCm, "36", "RULE: DELTA 5\n-1,-2\n0,0\n1,2\n", "P1=mov(P1,D1,D2)", {-1, 0, 1}},
      {"millimetres", kDxfUnitMm, "36", "RULE: DELTA 5\n-5,0\n0,0\n5,0\n", "P1=mov(P1,D1,0)", {-0.5f, 0, 0.5f}},
      {"an inserted building size keeps each size's own offsets", kDxfUnitCm, "40",
       "RULE: DELTA 5\n-1,0\n0,0\n1,0\n", "P1=mov(P1,D1,0)", {0, -1, 0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Blocks b;
    b.reader.m_unit = row.unit;
    b.Rules(head + "SAMPLE SIZE: " + row.sample + "\n" + row.rule + "END\n");
    CDxfBlockPiece& p = b.Add("Front", row.sample);
    AddSquare(p, 0, 0, 10);
    // The label stands on the corner (10,10), and its number 5 names the rule to apply there.
    p.m_ruleLabels.push_back({8, 10, 10, 1, 0, "#5"});
    CPatternData d;
    CDxfPieceConverter c;
    ASSERT_EQ(c.Convert(b.reader, d), 0);
    CPatternGrading& g = d.GetGrading();
    if (row.formula.empty()) {
      EXPECT_EQ(g.GetGradePointCount(), 0);
      // Without a grade point there is no formula or value table to look at, so the row ends here.
      continue;
    }
    ASSERT_EQ(g.GetGradePointCount(), 1);
    int32_t piece = 0;
    int16_t code = 0;
    char text[256] = {};
    int32_t stamp = 0;
    ASSERT_EQ(g.GetGradeRule(1, 0, 1, &piece, &code, text, &stamp), 0);
    EXPECT_EQ(std::string(text), row.formula);
    EXPECT_EQ(code, 2);
    // The rule hangs on the entry of the building size, which is also the document's current one.
    EXPECT_EQ(piece, d.GetPieceTable().GetCurrentPiece());
    float x = 0, y = 0;
    g.GetGradePointCoords(1, &x, &y);
    // The place is stored in the document's unit: x 10 stays 10 in a file in centimetres and
    // becomes 1 in one in millimetres.
    EXPECT_NEAR(x, 10 * c.m_scale, 1e-4);
    // Column 1 holds the x offsets, one per size in the document's size order.
    const CLabeledTable& values = d.GetGradeRules().GetValueTable(0);
    for (size_t j = 0; j < row.dx.size(); ++j)
      EXPECT_NEAR(values.GetCell(static_cast<int>(j) + 1, 1), row.dx[j], 1e-5) << "size " << j + 1;
    ExpectTripleWrite(d, dir / "graded.pac");
  }
}

// An AAMA file of our own read with its rule file: the reader grades the sample
// pieces into the other sizes, the converter makes one graded document, which is
// saved, read back, written again and drawn.
TEST_F(DxfPieceConverterTest, AamaFileWithRulesDrawn) {
  const std::string rules =
      "UNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: S M L\nSAMPLE SIZE: M\n"
      "RULE: DELTA 1\n-1,0\n0,0\n1,0\nRULE: DELTA 2\n-1,-1.5\n0,0\n1,1.5\nEND\n";
  DxfText t;
  t.Section("ENTITIES").Insert("F", 0, 0, 0).Insert("B", 30, 0, 0).EndSection();
  t.Section("BLOCKS").Block("F").Text("PIECE: Front", 3, 26, 1.5f, 0).Text("SIZE: M", 3, 24, 1, 0);
  // Both pieces exist in the file in size M alone. S and L can come only from the rules, so the
  // outline checks below for entries 1 and 3 depend on the grading.
  t.Polyline(1, "1").Vertex(0, 0).Vertex(20, 0).Vertex(20, 30).Vertex(0, 30).Vertex(0, 0).SeqEnd();
  t.Line(7, 10, 5, 10, 25).Line(8, 4, 12, 16, 12).Point(4, 10, 0, {}).Point(13, 10, 18, {});
  t.Text("#1", 20, 0, 0.5f, 0).Text("#2", 20, 30, 0.5f, 0).Text("FRONT", 4, 14, 2, 0, 8).EndBlock();
  t.Block("B").Text("PIECE: Back", 3, 26, 1.5f, 0).Text("SIZE: M", 3, 24, 1, 0);
  t.Polyline(1, "1").Vertex(0, 0).Vertex(25, 0).Vertex(25, 30).Vertex(12, 34).Vertex(0, 30).Vertex(0, 0).SeqEnd();
  t.Line(7, 12, 5, 12, 25).Text("#2", 25, 30, 0.5f, 0).EndBlock().EndSection();
  CDxfFileReader r;
  // Type, unit and name are set before the bytes are read, and FinishPieces comes after both the
  // drawing and the rules, because grading needs the two together.
  r.m_importType = kDxfImportAama;
  r.m_unit = kDxfUnitCm;
  r.m_fileName = (dir / "coat.dxf").c_str();
  ReadDxf(r, t.Eof(), rules);
  r.FinishPieces();
  CPatternData d;
  CDxfPieceConverter c;
  ASSERT_EQ(c.Convert(r, d), 0);
  EXPECT_EQ(Names(c.m_sizes), (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(c.m_buildingIndex, 2);
  EXPECT_EQ(Names(c.m_pieceNames), (std::vector<std::string>{"Front", "Back"}));
  // A closed polyline has one segment fewer than vertices: 5 vertices give the front 4 elements,
  // and 6 give the back 5. Grading moves points but must not change these counts.
  for (int32_t entry = 1; entry <= 3; ++entry) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(OutlineIds(d, entry, 2, 1).size(), 4u) << "the front's cut line";
    EXPECT_EQ(OutlineIds(d, entry, 3, 1).size(), 5u) << "the back's";
    EXPECT_EQ(ShapesOf(d, entry, 2, kGeomTwoArmMark).size(), 1u) << "the notch";
  }
  // Rule 1 moves along x only; rule 2 on both pieces, each text its own grade point.
  CPatternGrading& g = d.GetGrading();
  // Two labels on the front and one on the back. The back uses rule 2 again, yet it gets columns
  // D4 and D5 of its own and does not share D2 and D3 with the front.
  ASSERT_EQ(g.GetGradePointCount(), 3);
  std::vector<std::string> formulas;
  for (int p = 1; p <= 3; ++p) {
    int32_t piece = 0, stamp = 0;
    int16_t code = 0;
    char text[256] = {};
    g.GetGradeRule(p, 0, 1, &piece, &code, text, &stamp);
    formulas.push_back(text);
  }
  EXPECT_EQ(formulas, (std::vector<std::string>{"P1=mov(P1,D1,0)", "P2=mov(P2,D2,D3)", "P3=mov(P3,D4,D5)"}));
  ExpectTripleWrite(d, dir / "coat.pac");

  pattern_picture::Picture picture(d, WorldRect{-3, -3, 62, 38}, 1040, 660);
  picture.Save("dxf_pieces_graded.png");
  EXPECT_TRUE(picture.InkedNear(5, 0)) << "the front's bottom edge";
  // The back is inserted at x 30 and its top vertex is at (12,34), hence (42,34).
  EXPECT_TRUE(picture.InkedNear(42, 34)) << "the back's top point";
  EXPECT_TRUE(picture.InkedNear(10, 18)) << "the drill hole's circle";
  // The front reaches x 20 in M and 21 in L, and the back starts at 30, so 27.5 is free in every
  // size.
  EXPECT_FALSE(picture.InkedNear(27.5f, 15)) << "between the pieces";
}

TEST_F(DxfPieceConverterTest, AligningAndArranging) {
  auto boxOf = [](const CPatternData& d, int32_t entry, int32_t layer) {
    CBoundBox box;
    d.GetLayerPieceBounds(entry, layer, box);
    return std::vector<float>{box.xmin, box.ymin, box.xmax, box.ymax};
  };
  // Front in every size, Back only in S and L: the current size M gives the front's
  // centre, the first size with a back (S) the back's.
  Blocks b;
  // Pieces are moved so that the centres of their boxes meet, separately for each layer.
  b.reader.m_options.alignSizes = 1;
  b.reader.m_sampleSize = "M";
  AddSquare(b.Add("Front", "S"), 50, 0, 8);
  AddSquare(b.Add("Back", "S"), 0, 20, 10);
  AddSquare(b.Add("Front", "M"), 0, 0, 10);
  AddSquare(b.Add("Front", "L"), 30, 30, 12);
  AddSquare(b.Add("Back", "L"), 100, 100, 12);
  CPatternData d;
  CDxfPieceConverter c;
  ASSERT_EQ(c.Convert(b.reader, d), 0);
  EXPECT_EQ(boxOf(d, 2, 2), (std::vector<float>{0, 0, 10, 10})) << "the reference stays";
  // The front in M has its centre at (5,5). The 8 wide S goes 4 to each side of it, from 1 to 9,
  // and the 12 wide L goes 6, from -1 to 11.
  EXPECT_EQ(boxOf(d, 1, 2), (std::vector<float>{1, 1, 9, 9}));
  EXPECT_EQ(boxOf(d, 3, 2), (std::vector<float>{-1, -1, 11, 11}));
  // The back in S is the reference with its centre at (5,25), so the L square moves from 100 to -1
  // in x and to 19 in y.
  EXPECT_EQ(boxOf(d, 1, 3), (std::vector<float>{0, 20, 10, 30}));
  EXPECT_EQ(boxOf(d, 3, 3), (std::vector<float>{-1, 19, 11, 31}));

  // One layer arranged keeps its place.
  Blocks one;
  // Arranging sets layers apart from one another, and with one layer there is nothing to set it
  // apart from, so the box stays where the file put it.
  one.reader.m_options.rearrange = 1;
  AddSquare(one.Add("Front", "M"), 3, 4, 10);
  CPatternData single;
  CDxfPieceConverter c1;
  ASSERT_EQ(c1.Convert(one.reader, single), 0);
  EXPECT_EQ(boxOf(single, 1, 2), (std::vector<float>{3, 4, 13, 14}));
}
