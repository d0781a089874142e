/*
 * Checks how a pattern package becomes a marker style: its pieces and sizes, the quantities per
 * fabric layer, the turn along the grain and the outlines. Apart from the quantity table, the
 * cases write a real pattern file into a temporary folder, load it through LoadPackageIntoStyle or
 * LoadPatternIntoStyle, and read the style and the marker's layers back. The two loads are run on
 * one file because they treat unchecked sizes, group names and failure messages differently.
 * Message boxes are counted through a static hook, so the counts depend on its being reset. Pieces
 * and layers are fetched by 0-based index, while layer, size and piece numbers count from 1.
 */
#include "markerfiles/PackageImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"
#include "markerfiles/tests/PackageKit.h"

using namespace markerfiles;

namespace {

// The marker's 50 layers are unnamed at first, so the first new fabric takes layer 1. Style number
// 3 is set before a load and must outlast it, even a failed one. The hook is reset on both sides
// so that message counts neither come from an earlier test nor leak into a later one.
struct Marker {
  Marker() {
    file.CreateLayers(50, 150, 1000);
    style.SetStyleNumber(3);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  ~Marker() { MessageBoxHook::Reset(); }
  std::string Path(const char* name) const { return dir.Path() + "/" + name; }
  // Takes a layer number from 1 to 50 and turns it into the 0-based index that GetLayer wants.
  CString LayerName(int n) const {
    CString s;
    file.GetLayer(n - 1)->GetName(s);
    return s;
  }
  TempFolder dir;
  CMarkerFile file;
  CMarkerStyle style;
};

}  // namespace

// A positive quantity is all left copies. A negative one is shared between the sides, the odd copy
// going left: -3 gives 2 and 1, -1 gives 1 and 0.
TEST(PackageImport, QuantitiesSplitIntoLeftAndRightCopies) {
  struct Row {
    int16_t q;
    int32_t left, right;
  } rows[] = {{4, 4, 0}, {1, 1, 0}, {-4, 2, 2}, {-3, 2, 1}, {-1, 1, 0}, {0, 0, 0}};
  for (const Row& r : rows) {
    // No row expects -9, so a side that was never written would show, even one due to be 0.
    int32_t left = -9, right = -9;
    SplitPieceQuantity(r.q, &left, &right);
    EXPECT_EQ(left, r.left) << r.q;
    EXPECT_EQ(right, r.right) << r.q;
  }
}

TEST(PackageImport, FillsTheStyleWithPiecesFabricsAndCounts) {
  Marker m;
  PieceGiven g;
  // One entry each with a positive quantity, a negative one, no name, and quantity 0. The unnamed
  // fabric takes no layer, so Fuse lands on layer 3 and not on 4.
  g.fabrics = {{"Shell", 4, 3.5f}, {"Lining", -3, 1}, {"", 2, 0}, {"Fuse", 0, 0}};
  const std::string path = m.Path("shirt.pac");
  WritePattern(path, {"S", "M"}, g);
  ASSERT_EQ(LoadPackageIntoStyle(m.file, m.style, path.c_str()), 0);
  EXPECT_EQ(m.style.GetStyleNumber(), 3);
  EXPECT_STREQ(m.style.GetStyleName(), "Shirt");
  EXPECT_STREQ(m.style.GetFilePath(), path.c_str());
  ASSERT_EQ(m.style.GetSizeCount(), 2);
  CString size;
  m.style.GetSizeName(2, size);
  EXPECT_STREQ(size.GetString(), "M");
  ASSERT_EQ(m.style.GetPieceCount(), 2);

  // The fabrics took the first free layers in order; quantity 0 still names its layer.
  EXPECT_STREQ(m.LayerName(1).GetString(), "Shell");
  EXPECT_STREQ(m.LayerName(2).GetString(), "Lining");
  EXPECT_STREQ(m.LayerName(3).GetString(), "Fuse");
  EXPECT_TRUE(m.LayerName(4).IsEmpty());
  EXPECT_FLOAT_EQ(m.file.GetLayer(0)->GetWidth(), kImportedFabricWidth);
  EXPECT_FLOAT_EQ(m.file.GetLayer(0)->GetLength(), kImportedFabricLength);
  EXPECT_EQ(m.file.GetLayer(2)->IsInUse(), 1);

  // Index 1 is the piece of the second size, since the file holds one piece per size; its piece
  // number is still 1.
  const CStylePiece* p = m.style.GetPiece(1);
  EXPECT_EQ(p->GetStyleNumber(), 3);
  EXPECT_EQ(p->GetSizeNumber(), 2);
  EXPECT_EQ(p->GetPieceNumber(), 1);
  EXPECT_STREQ(p->GetName().GetString(), "Front");
  // The record's piece name field ends up in m_secondName, and its size name field, which
  // PutPieceInfo fills with "second", in m_name.
  EXPECT_STREQ(p->m_secondName.GetString(), "Front");
  EXPECT_STREQ(p->m_name.GetString(), "second");
  EXPECT_TRUE(p->IsUsed());
  // Four outline lines plus the piece information element; the id list names the lines alone.
  EXPECT_EQ(p->GetShapeCount(), 5);
  CIntArray ids;
  ASSERT_EQ(p->GetIdList(1, ids), 4);
  EXPECT_EQ(ids.GetAt(3), 4);
  struct Counts {
    int layer;
    int32_t left, right;
    float tilt;
  } counts[] = {{1, 4, 0, 3.5f}, {2, 2, 1, 1}, {3, 0, 0, 0}};
  for (const Counts& c : counts) {
    int32_t right = -1, left = -1;
    // The right count comes out first, then the left. Lining's -3 thus reads as 2 left and 1 right
    // on layer 2.
    p->GetLayerQuantity(c.layer, &right, &left);
    EXPECT_EQ(left, c.left) << c.layer;
    EXPECT_EQ(right, c.right) << c.layer;
    EXPECT_FLOAT_EQ(p->GetLayerTiltLimit(c.layer), c.tilt) << c.layer;
    EXPECT_FLOAT_EQ(p->GetLayerAngle(c.layer), 0) << c.layer;
  }
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST(PackageImport, FabricNamesReuseLayersInAnyCaseAndAFullMarkerDropsNewOnes) {
  Marker m;
  // Index 4 is layer 5. The match must win over the free layer 1, which stays unnamed, and the
  // quantity 2 must turn up on layer 5.
  m.file.GetLayer(4)->SetName(CString("SHELL"));
  PieceGiven g;
  g.fabrics = {{"shell", 2, 0}};
  const std::string path = m.Path("a.pac");
  WritePattern(path, {"S"}, g);
  ASSERT_EQ(LoadPackageIntoStyle(m.file, m.style, path.c_str()), 0);
  EXPECT_TRUE(m.LayerName(1).IsEmpty());
  int32_t right = 0, left = 0;
  m.style.GetPiece(0)->GetLayerQuantity(5, &right, &left);
  EXPECT_EQ(left, 2);

  Marker full;
  // With all 50 names taken a new fabric finds no layer. The load still succeeds, and the quantity
  // 2 is dropped rather than put on some other layer, hence the check of every layer below.
  for (int n = 1; n <= 50; ++n) full.file.GetLayer(n - 1)->SetName(CString(("L" + std::to_string(n)).c_str()));
  g.fabrics = {{"New", 2, 0}};
  const std::string second = full.Path("b.pac");
  WritePattern(second, {"S"}, g);
  ASSERT_EQ(LoadPackageIntoStyle(full.file, full.style, second.c_str()), 0);
  EXPECT_EQ(full.file.FindLayerByName(CString("New")), -1);
  for (int n = 1; n <= 50; ++n) {
    int32_t r = 0, l = 0;
    full.style.GetPiece(0)->GetLayerQuantity(n, &r, &l);
    EXPECT_EQ(l + r, 0) << n;
  }
}

TEST(PackageImport, GrainLinesAreTurnedAlongTheFabric) {
  // The piece's box is 10 x 4 before the turn; the information's third point lies at
  // (5, 2), inside it, so the box shows whether the piece lies turned.
  struct Row {
    FPoint from, to;
    int16_t direction;
    bool turned;  // by a half turn: the rectangle stays 10 x 4 but its grain end moves
    float endX;   // where the grain line's first point lies afterwards
  } rows[] = {
      {{0, 0}, {1, 0}, 1, true, 10},    // along +x: turned by 180
      {{1, 0}, {0, 0}, 1, false, 1},    // at 180: left as it is
      {{1, 0}, {0, 0}, -1, true, 9},    // reversed first: along +x again
  };
  // A half turn about the box centre (5, 2) sends (x, y) to (10 - x, 4 - y), so a grain line
  // starting at (0, 0) then starts at (10, 4), and one starting at (1, 0) at (9, 4).
  for (const Row& r : rows) {
    Marker m;
    PieceGiven g;
    g.grainFrom = r.from;
    g.grainTo = r.to;
    g.grainDirection = r.direction;
    const std::string path = m.Path("g.pac");
    WritePattern(path, {"S"}, g);
    ASSERT_EQ(LoadPackageIntoStyle(m.file, m.style, path.c_str()), 0);
    CStylePiece* p = m.style.GetPiece(0);
    // Index 4 is the information element. Its first point is the start of the grain line and moves
    // with the piece.
    const CShape* info = p->GetShape(4);
    float pts[16] = {};
    info->GetPoints(pts);
    EXPECT_NEAR(pts[0], r.endX, 1e-3) << r.direction << " " << r.from.x;
    EXPECT_NEAR(pts[1], r.turned ? 4 : 0, 1e-3);
  }
}

TEST(PackageImport, EndingsDecideTheReaderAndFailuresEmptyTheStyle) {
  Marker m;
  PieceGiven g;
  const std::string pac = m.Path("s.pac");
  WritePattern(pac, {"S"}, g);
  // The same valid bytes are stored under each name below, so only the ending can change the
  // result.
  std::ifstream in(pac, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Row {
    const char* name;
    int16_t result;
  } rows[] = {{"S.PaC", 0}, {"s.PA1", 1}, {"x.txt", 1}, {"pac", 1}};
  // The row that loads comes first and leaves one piece in the style, so the zero counts after the
  // next row show that a failed load clears what was there.
  for (const Row& r : rows) {
    const std::string path = m.Path(r.name);
    std::ofstream(path, std::ios::binary) << bytes;
    m.style.SetStyleName("before");
    // Starts the count afresh, so that each row sees only its own message.
    MessageBoxHook::Reset();
    EXPECT_EQ(LoadPackageIntoStyle(m.file, m.style, path.c_str()), r.result) << r.name;
    if (r.result == 0) {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
      EXPECT_EQ(m.style.GetPieceCount(), 1);
    } else {
      // The pattern bytes under a ".PA1" name went to the PA1 reader, which refuses them.
      EXPECT_EQ(MessageBoxHook::ShownCount(), 1) << r.name;
      EXPECT_STREQ(MessageBoxHook::LastText().GetString(), (path + "\n failed to open").c_str());
      EXPECT_EQ(m.style.GetPieceCount(), 0);
      EXPECT_EQ(m.style.GetSizeCount(), 0);
      EXPECT_EQ(m.style.GetStyleNumber(), 3);
    }
  }
}

TEST(PackageImport, OnlyThePackageLoadLeavesUncheckedSizesOut) {
  Marker m;
  PieceGiven g;
  const std::string path = m.Path("u.pac");
  // Only size 2 is unchecked. The remaining pieces keep their size numbers 1 and 3 and are not
  // renumbered.
  WritePattern(path, {"S", "M", "L"}, g, {2});
  ASSERT_EQ(LoadPackageIntoStyle(m.file, m.style, path.c_str()), 0);
  ASSERT_EQ(m.style.GetPieceCount(), 2);
  EXPECT_EQ(m.style.GetPiece(0)->GetSizeNumber(), 1);
  EXPECT_EQ(m.style.GetPiece(1)->GetSizeNumber(), 3);

  auto existing = std::make_unique<CMarkerStyle>();
  existing->SetStyleNumber(7);
  m.file.AddStyle(std::move(existing));
  CMarkerStyle scratch;
  // The second argument is an index into the marker's styles, not a style number: style 7 sits at
  // index 0 and gives its number to the pieces read into scratch. All three sizes come in, the
  // unchecked one too.
  ASSERT_EQ(LoadPatternIntoStyle(m.file, 0, path.c_str(), scratch), 0);
  ASSERT_EQ(scratch.GetPieceCount(), 3);
  EXPECT_EQ(scratch.GetPiece(1)->GetStyleNumber(), 7);
  EXPECT_EQ(scratch.GetPiece(1)->GetSizeNumber(), 2);
  EXPECT_EQ(scratch.GetPiece(1)->m_secondName.GetLength(), 0);  // the package load alone names the groups

  CMarkerStyle other;
  EXPECT_EQ(LoadPatternIntoStyle(m.file, 1, path.c_str(), other), 1);  // no style there
  EXPECT_EQ(LoadPatternIntoStyle(m.file, 0, m.Path("u.pa1").c_str(), other), 1);
  // Both refusals above are silent, whereas a failed package load shows a message box.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

// The list names elements 1, 2, 3 and 9. As 9 does not exist the whole list goes, not just that
// entry, and the piece counts as unused. The load still returns 0 and keeps the piece; it is
// BuildStyleOutlines that removes it, so piece indices taken before that call may no longer hold
// after it.
TEST(PackageImport, AListNamingAMissingElementIsDroppedAndItsPieceLeavesWithTheOutlines) {
  Marker m;
  PieceGiven g;
  g.badList = true;
  const std::string path = m.Path("bad.pac");
  WritePattern(path, {"S"}, g);
  auto existing = std::make_unique<CMarkerStyle>();
  existing->SetStyleNumber(1);
  m.file.AddStyle(std::move(existing));
  CMarkerStyle scratch;
  ASSERT_EQ(LoadPatternIntoStyle(m.file, 0, path.c_str(), scratch), 0);
  ASSERT_EQ(scratch.GetPieceCount(), 1);
  CIntArray ids;
  EXPECT_EQ(scratch.GetPiece(0)->GetIdList(1, ids), 0);
  EXPECT_FALSE(scratch.GetPiece(0)->IsUsed());
  EXPECT_EQ(BuildStyleOutlines(scratch), 0);
  EXPECT_EQ(scratch.GetPieceCount(), 0);

  // A good piece keeps its place and gets the rectangle as its outline.
  g.badList = false;
  // Overwrites the earlier file with one whose list names elements 1 to 4, which are all present.
  WritePattern(path, {"S"}, g);
  CMarkerStyle good;
  ASSERT_EQ(LoadPatternIntoStyle(m.file, 0, path.c_str(), good), 0);
  EXPECT_EQ(BuildStyleOutlines(good), 0);
  ASSERT_EQ(good.GetPieceCount(), 1);
  const CBoundBox box = good.GetPiece(0)->GetOutlineBox();
  EXPECT_NEAR(box.GetWidth(), 10, 1e-3);
  EXPECT_NEAR(box.GetHeight(), 4, 1e-3);
}
