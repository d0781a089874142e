// A picture of a piece labelled by the text and mark tools: texts at several angles,
// upright and on a leader, a text fitted into a box, a framed text table with the
// piece's name filled in, and arrows along a curve turned toward a point. Drawn
// twice side by side, with the stroke font and with glyph outlines
// (build/tools/pictures/text_table_symbols.png).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "control/ParamBranches.h"
#include "draw/DevicePainter.h"
#include "draw/SymbolLibrary.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/modify/tests/ModifyFixture.h"
#include "tools/text/MarkTool.h"
#include "tools/text/TextTable.h"
#include "tools/text/TextTool.h"

namespace {

class TextPictures : public ModifyFixture {
 protected:
  ~TextPictures() override {
    for (int32_t file : {11001, 11010}) std::remove(CParRecord::PathOf(file).c_str());
    std::filesystem::remove_all(std::string(g_folders.Path(CDataFolders::kSymbol)) + "/UserDef");
    std::remove((std::string(g_folders.Path(CDataFolders::kText)) + "/label.wzf").c_str());
  }
  // A text of the input command, in mode 0 to 2, at the inputs given.
  void Text(int16_t mode, const char* text, float height, float rotation, int16_t upright, const CGeoRef& input) {
    CParRecord params(TextParams::kSize);
    params.SetWord(TextParams::kMode, mode);
    uint8_t* rec = params.Bytes().data() + TextParams::kRecord;
    RecSetI16(rec, TextRec::kQuarterTurn, upright);
    RecSetI16(rec, TextRec::kHAlign, 1);
    RecSetI16(rec, TextRec::kVAlign, mode == 2 ? 3 : 2);
    RecSetF32(rec, TextRec::kHeight, height);
    std::memcpy(rec + TextRec::kText, text, std::strlen(text));
    params.SetFloat(TextParams::kRotation, rotation);
    params.SetWord(TextParams::kState, 7);
    ASSERT_TRUE(params.Write(11001));
    CGeoRef refs[20];
    refs[mode == 0 ? TextSlots::kAtPoints : mode == 1 ? TextSlots::kFitBox : TextSlots::kLeader] = input;
    ASSERT_EQ(g_textTool.InputText(C(), refs), 0);
  }
  static CGeoRef Points(const std::vector<FPoint>& points) {
    std::vector<CGeoRef> refs;
    for (FPoint p : points) refs.push_back(Pt(p.x, p.y));
    return Many(refs);
  }
};

TEST_F(TextPictures, APieceWithTextsATableAndSymbolsAlongACurve) {
  data.GetPieceTable().SetPieceName(piece, "FRONT");
  Line(1, 0, 0, 24, 0);
  Line(2, 24, 0, 24, 22);
  Line(3, 0, 22, 0, 0);
  const float curve[8] = {0, 22, 12, 30, 24, 22, 0};
  const int16_t count[2] = {3, 0};
  data.Place(4, piece, 1, kGeomSmoothCurve, curve, count);

  Text(0, "Centre front", 1.2f, 90, 0, Points({{1.5f, 3}}));
  Text(0, "Grain", 1, 30, 0, Points({{15, 3}}));
  Text(0, "Cut 2", 1, 0, 1, Points({{22, 12}}));
  Text(1, "Pocket", 1, 0, 0, Points({{4, 15}, {12, 18}}));
  Text(2, "Fold", 0.8f, 0, 0, Points({{17, 14}, {19, 17}}));

  // The table by height at (9, 8), framed, the piece's name in its first row.
  std::vector<uint8_t> settings(TextTableSettings::kSize, 0);
  std::memcpy(settings.data(), "label", 5);
  RecSetI16(settings.data(), TextTableSettings::kState, 7);
  uint8_t* file = settings.data() + TextTableSettings::kFile;
  const char* rows[3] = {"Piece: ?", "Size 38", "Cut & pairs"};
  const float heights[3] = {1.2f, 0.9f, 0.9f};
  for (int j = 0; j < 3; ++j) {
    file[TextTableFile::kInUse + j] = 1;
    RecSetF32(file, TextTableFile::kHeight + 4 * j, heights[j]);
    std::memcpy(file + TextTableFile::kText + TextTableFile::kRowRoom * j, rows[j], std::strlen(rows[j]));
  }
  std::memcpy(file + TextTableFile::kSecond + TextTableFile::kRowRoom * 2, "2", 1);
  RecSetF32(file, TextTableFile::kGap, 0.4f);
  file[TextTableFile::kFrame] = 1;
  CTextTableLayout io;
  ASSERT_EQ(io.WriteFile("label", settings.data()), 0);
  CParRecord table(TextTableSettings::kSize);
  table.Bytes() = settings;
  ASSERT_TRUE(table.Write(11010));
  CGeoRef refs[20];
  refs[TextSlots::kTablePoints] = Points({{9, 8}});
  ASSERT_EQ(g_textTool.LayoutTextTable(C(), refs), 0);

  // Arrows along the curve, turned to the side of the point below it.
  std::filesystem::create_directories(std::string(g_folders.Path(CDataFolders::kSymbol)) + "/UserDef");
  CSymbolItem arrow;
  arrow.SetName("arrow");
  arrow.m_kind = CSymbolItem::kKindUser;
  arrow.m_scale = 1;
  // Turned about the middle of its box.
  arrow.m_attributes[0] = 1;
  arrow.m_attributes[1] = 1;
  arrow.m_attributes[2] = 1;
  arrow.m_count = 3;
  const float strokes[3][4] = {{0, -1, 0, 1}, {0, 1, -0.4f, 0.5f}, {0, 1, 0.4f, 0.5f}};
  for (int i = 0; i < 3; ++i) {
    arrow.m_primitives[i].kind = kGeomLine;
    std::memcpy(arrow.m_primitives[i].values, strokes[i], sizeof strokes[i]);
  }
  ASSERT_EQ(arrow.Save(), 0);
  std::vector<uint8_t> marks(SymbolParams::kSize, 0);
  RecSetI16(marks.data(), SymbolParams::kLibrary, 1);
  RecSetI16(marks.data(), SymbolParams::kPlacement, 2);
  RecSetI16(marks.data(), SymbolParams::kSpacing, 1);
  RecSetI16(marks.data(), SymbolParams::kCount, 7);
  RecSetF32(marks.data(), SymbolParams::kSizes, 1.2f);
  std::memcpy(marks.data() + SymbolParams::kName, "arrow", 5);
  ASSERT_EQ(g_markTool.PlaceSymbols(nullptr, C(), marks.data(), Many({Pick(4, 12, 26)}), Points({{12, 18}}),
                                    Points({{0, 22}, {24, 22}})),
            0);
  EXPECT_EQ(Numbers(kGeomSymbol).size(), 7u);
  EXPECT_EQ(Numbers(kGeomText).size(), 8u);  // five texts and the table's three rows

  auto device = std::make_shared<CRasterDevice>(1200, 700, RGB(255, 255, 255));
  CDC dc(device);
  for (uint8_t glyphs : {0, 1}) {
    CDevicePainter screen;
    screen.AttachDC(&dc);
    screen.SetPattern(&data, nullptr);
    screen.SetWindowsFontText(glyphs);
    const DeviceRect d{glyphs * 600, 0, glyphs * 600 + 600, 700};
    const WorldRect w{-3, -3, 27, 32};
    screen.SetMapping(0, &d, &w);
    screen.m_currentSize = piece;
    EXPECT_EQ(data.DrawPieces(&screen, nullptr, 0, 0), 0);
  }
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(device->WritePng((folder / "text_table_symbols.png").string()));
}

}  // namespace
