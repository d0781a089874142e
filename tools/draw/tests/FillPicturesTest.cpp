// Fills (colour, hatch, symbol) and a picture in squares of one size, and a region
// copied and halved beside its original, drawn by the painter to
// pictures/draw_fills.png and pictures/draw_region_transfer.png beside the tools'
// build folder; and how the fill dialog's spacings are stored.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "control/ParamBranches.h"
#include "draw/DevicePainter.h"
#include "draw/SymbolLibrary.h"
#include "platform/gdi/DC.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/ImageBytes.h"
#include "tools/draw/tests/DrawFixture.h"
#include "tools/draw/tests/RegionKit.h"

namespace {

std::vector<uint8_t> FillRecord(int16_t type, int16_t source, const std::string& name, float a0, float a1,
                                const char* s0, const char* s1, int32_t colour) {
  std::vector<uint8_t> r(792, 0);
  RecSetI16(r.data(), 0, type);
  RecSetI16(r.data(), 2, source);
  std::memcpy(r.data() + 4, name.data(), std::min<size_t>(name.size(), 255));
  RecSetF32(r.data(), 260, a0);
  RecSetF32(r.data(), 264, a1);
  std::memcpy(r.data() + 268, s0, std::strlen(s0));
  std::memcpy(r.data() + 524, s1, std::strlen(s1));
  RecSetI32(r.data(), 780, colour);
  RecSetI16(r.data(), 790, 7);
  return r;
}

class FillPictures : public DrawToolFixture {
 protected:
  FillPictures() { g_sysAttr.m_words[kWordApplyChecked] = 0; }
  ~FillPictures() override {
    for (int32_t file : {10218, 10220}) std::remove(CParRecord::PathOf(file).c_str());
  }
  void Square(int32_t first, float x, float y) { PlaceSquare(data, pieces[0], first, x, y); }
  CGeoRef Tags(const std::vector<int32_t>& numbers) { return TagsOf(data, pieces[0], numbers); }
  int16_t Fill(const std::vector<uint8_t>& record, int32_t first) {
    CParRecord r(792);
    r.Bytes() = record;
    if (!r.Write(10218)) return -1;
    CGeoRef refs[20];
    refs[1] = Tags({first, first + 1, first + 2, first + 3});
    return g_drawTool.FillArea(1, C(), refs);
  }
  // The stored fill data of the piece's last fill.
  std::vector<uint8_t> LastFill() {
    std::vector<uint8_t> out;
    for (int32_t id : ElementsOf(pieces[0])) {
      CShape shape;
      int16_t type = 0;
      HeapBlock<void> block;
      if (C().GetElement(id, shape) == 0 || shape.GetType() != kGeomFill || shape.GetGeomData(&type, block.out()) != 0)
        continue;
      const auto* r = static_cast<const uint8_t*>(block.get());
      out.assign(r, r + FillRec::kSize);
    }
    return out;
  }
  void Sheet(int width, int height, const WorldRect& world, const char* name) {
    auto device = std::make_shared<CRasterDevice>(width, height, RGB(255, 255, 255));
    CDC dc(device);
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{0, 0, width, height};
    painter.SetMapping(0, &d, &world);
    painter.m_currentSize = pieces[0];
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
    const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(device->WritePng((folder / name).string()));
  }
};

// Left to right: a red colour fill, a hatch of lines at 45 degrees 1 apart, a user
// symbol (a small cross) at the crossings of two families 2 apart, and a picture of
// 200 x 100 pixels (blue left, orange right) in a square box: 10 wide, 5 high.
TEST_F(FillPictures, ColourHatchSymbolAndPicture) {
  Square(1, 0, 0);
  Square(11, 12, 0);
  Square(21, 24, 0);
  Square(31, 36, 0);
  ASSERT_EQ(Fill(FillRecord(2, 0, "", 0, 0, "", "", 0x0000FF), 1), 0);
  EXPECT_EQ(LastFill()[FillRec::kStyle], 3);
  ASSERT_EQ(Fill(FillRecord(0, 0, "", 45, 0, "1*1", "", 0), 11), 0);
  EXPECT_GT(RecI16(LastFill().data(), FillRec::kItemCount), 5);
  const std::string folder = g_folders.Path(CDataFolders::kPar);
  CSymbolItem cross;
  cross.SetName((folder + "/cross.sym").c_str());
  cross.m_kind = CSymbolItem::kKindUser;
  cross.m_scale = 1;
  cross.m_count = 2;
  const float strokes[2][4] = {{-1, -1, 1, 1}, {-1, 1, 1, -1}};
  for (int i = 0; i < 2; ++i) {
    cross.m_primitives[i].kind = kGeomLine;
    std::memcpy(cross.m_primitives[i].values, strokes[i], sizeof strokes[i]);
  }
  ASSERT_EQ(cross.Save(), 0);
  ASSERT_EQ(Fill(FillRecord(1, 1, folder + "/cross.sym", 0, 90, "2*1", "2*1", 0), 21), 0);
  const std::vector<uint8_t> symbol = LastFill();
  EXPECT_EQ(RecI16(symbol.data(), FillRec::kStyle), 2);
  EXPECT_EQ(RecI16(symbol.data() + FillRec::kSymbol, SymbolRec::kCount), 2);
  const std::string bmp = folder + "/wide.bmp";
  {
    std::ofstream out(bmp, std::ios::binary);
    out << BmpBytes(200, 100, 0x0050C8, 0xFF8C00);
  }
  CGeoRef refs[20];
  refs[0] = Points({{36, 0}, {46, 10}});
  ASSERT_EQ(g_drawTool.InsertPicture(C(), bmp.c_str(), refs), 0);
  Sheet(940, 240, WorldRect{-1, -1, 47, 11}, "draw_fills.png");
  std::remove(bmp.c_str());
  std::remove((folder + "/cross.sym").c_str());
}

// A spacing typed as a plain number counts in the display unit and is stored in
// centimetres; one holding a formula is stored as typed.
// What the fill dialog previews: the region's four sides and the fill it would make
// (its code the kind's plus 10), with nothing put into the pattern; a picture that
// cannot be read leaves the sides alone, and without a region there is nothing.
TEST_F(FillPictures, ThePreviewShowsTheBoundaryAndTheFillWithoutInsertingIt) {
  Square(1, 0, 0);
  const size_t before = ElementsOf(pieces[0]).size();
  struct Row {
    const char* name;
    std::vector<uint8_t> record;
    bool region;
    int16_t result;
    int shapes;
    int16_t code;  // the fill's, when one is made
  };
  const Row rows[] = {
      {"a hatch", FillRecord(0, 0, "", 45, 0, "1*1", "", 0), true, 0, 5, 10},
      {"a colour", FillRecord(2, 0, "", 0, 0, "", "", 0x00FF00), true, 0, 5, 13},
      {"a picture that is not there", FillRecord(3, 0, "/no/such/picture.bmp", 0, 0, "", "", 0), true, 1, 4, 0},
      {"no region", FillRecord(0, 0, "", 45, 0, "1*1", "", 0), false, 1, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CGeoRef refs[20];
    if (r.region) refs[1] = Tags({1, 2, 3, 4});
    CShapeGroup group;
    EXPECT_EQ(g_drawTool.BuildFillPreview(10218, C(), r.record.data(), refs, group), r.result);
    ASSERT_EQ(group.GetShapeCount(), r.shapes);
    for (int k = 0; k < std::min(4, r.shapes); ++k) EXPECT_EQ(group.GetShape(k)->GetType(), kGeomLine) << k;
    if (r.code != 0) {
      CShape* fill = group.GetShape(4);
      ASSERT_EQ(fill->GetType(), kGeomFill);
      int16_t type = 0;
      HeapBlock<void> block;
      ASSERT_EQ(fill->GetGeomData(&type, block.out()), 0);
      const auto* rec = static_cast<const uint8_t*>(block.get());
      EXPECT_EQ(RecI16(rec, FillRec::kStyle), r.code);
      EXPECT_EQ(RecI16(rec, FillRec::kIdCount), 4);
    }
  }
  EXPECT_EQ(ElementsOf(pieces[0]).size(), before);
}

TEST_F(FillPictures, SpacingsAreStoredInCentimetresUnlessAFormula) {
  const int16_t unit = g_unitSetting.GetUnit();
  g_unitSetting.SetUnit(0);  // millimetres
  Square(1, 0, 0);
  ASSERT_EQ(Fill(FillRecord(0, 0, "", 0, 90, "2", "[W]/2", 0), 1), 0);
  g_unitSetting.SetUnit(unit);
  const std::vector<uint8_t> rec = LastFill();
  ASSERT_FALSE(rec.empty());
  EXPECT_NEAR(std::stof(std::string(reinterpret_cast<const char*>(rec.data() + FillRec::kFamilyText0))), 0.2f, 1e-6f);
  EXPECT_STREQ(reinterpret_cast<const char*>(rec.data() + FillRec::kFamilyText1), "[W]/2");
}

// The square (0, 0)-(10, 10) with a diagonal inside and a line leaving it through its
// right side, copied with the factor 0.5 onto (25, 5).
TEST_F(FillPictures, RegionTransferHalved) {
  Square(1, 0, 0);
  data.Place(5, pieces[0], 1, *LineGeom(1, 1, 9, 9));
  data.Place(6, pieces[0], 1, *LineGeom(5, 3, 15, 3));
  CGeoRef refs[20];
  refs[1] = Tags({1, 2, 3, 4});
  refs[6] = Pt(25, 5);
  refs[9] = Tags({5, 6});
  const float factor = 0.5f;
  ASSERT_EQ(g_drawTool.CopyRegion(C(), refs, &factor), 0);
  Sheet(640, 240, WorldRect{-1, -1, 31, 11}, "draw_region_transfer.png");
}

}  // namespace
