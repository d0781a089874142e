// The browse strip's offers: the size menu of a column (available, chosen sizes and
// "All Size"), what its commands carry, the tip and the name a column shows, paging
// ten columns at a time, the names and columns of added patterns, and Add File.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/TextTable.h"
#include "layout/LayoutAddTool.h"
#include "layout/tests/LayoutSheetKit.h"
#include "pattern/GeomMarks.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"

namespace {

struct Strip : LayoutSheetKit {
  Strip() {
    pattern.Layer(2);
    Rectangle(200, 2, 0, 0, 20, 30);
    browse.LoadCurrentStyle();
    view.m_sheetLength = 600;
    view.m_sheetWidth = 160;
  }
  std::vector<std::string> MenuTexts(int column) const {
    std::vector<std::string> texts;
    for (const CBrowView::SizeItem& item : browse.SizeMenu(column)) texts.push_back(item.text.GetString());
    return texts;
  }
  std::string SizeName(int position) const { return browse.GetPiece(0, position)->m_name.GetString(); }
};

TEST(BrowViewTest, SizeMenuOffersTheAvailableChosenSizes) {
  Strip strip;
  ASSERT_EQ(strip.browse.GetListCount(), 1);
  const std::string s0 = strip.SizeName(0), s1 = strip.SizeName(1), s2 = strip.SizeName(2);
  struct Row {
    const char* name;
    std::vector<int> available;  // per position
    std::vector<int> chosen;     // piece numbers
    std::vector<std::string> items;
  };
  const Row rows[] = {
      {"every size", {1, 1, 1}, {1, 2, 3}, {s0, s1, s2, "All Size"}},
      {"one left: no All Size", {0, 1, 0}, {1, 2, 3}, {s1}},
      {"none left: empty", {0, 0, 0}, {1, 2, 3}, {}},
      {"a size not chosen", {1, 1, 1}, {1, 3}, {s0, s2, "All Size"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int p = 0; p < 3; ++p) strip.browse.GetPiece(0, p)->m_available = static_cast<uint8_t>(row.available[p]);
    CIntArray& chosen = strip.view.m_layerChoices.GetAt(0)->m_chosen;
    chosen.RemoveAll();
    for (int n : row.chosen) chosen.Add(n);
    EXPECT_EQ(strip.MenuTexts(0), row.items);
  }
  // Ids: the position after the first id; "All Size" its own.
  for (int p = 0; p < 3; ++p) strip.browse.GetPiece(0, p)->m_available = 1;
  const auto items = strip.browse.SizeMenu(0);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, CBrowView::kCommandSizeFirst + 0);
  EXPECT_EQ(items[1].id, CBrowView::kCommandSizeFirst + 2);
  EXPECT_EQ(items[2].id, CBrowView::kCommandAllSizes);
  EXPECT_TRUE(strip.browse.SizeMenu(1).empty());  // beyond the last column
}

TEST(BrowViewTest, SizeCommandsCarryWhatTheyName) {
  struct Row {
    const char* name;
    UINT id;
    std::vector<int> positions;
  };
  // "All Size" carries every size whatever the on-net flag (0 here).
  const Row rows[] = {
      {"one size", CBrowView::kCommandSizeFirst + 1, {1}},
      {"All Size", CBrowView::kCommandAllSizes, {0, 1, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Strip strip;
    strip.browse.SetOnNet(0);
    strip.browse.SetOperationColumn(0);
    strip.browse.OnSizeCommand(row.id);
    CLayoutAddTool* tool = strip.view.GetAddTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetState(), 1);
    std::vector<int> positions;
    for (int i = 0; i < tool->GetRecords().GetSize(); ++i) positions.push_back(tool->GetRecords()[i].sourcePosition);
    EXPECT_EQ(positions, row.positions);
    for (int p : row.positions) EXPECT_EQ(strip.browse.GetPiece(0, p)->m_available, 0);
    // While pieces are carried a second command is ignored.
    strip.browse.OnSizeCommand(CBrowView::kCommandSizeFirst + 0);
    EXPECT_EQ(strip.view.GetAddTool(), tool);
  }
}

TEST(BrowViewTest, TipAndShownNames) {
  Strip strip;
  CLayoutPieceList* list = strip.browse.GetList(0);
  // The tip names the part of the list's last piece.
  list->GetAt(2)->m_secondName = "Waistband";
  EXPECT_EQ(strip.browse.TipText(0), "Waistband");
  list->GetAt(2)->m_secondName = "";
  EXPECT_EQ(strip.browse.TipText(0), "None name");
  EXPECT_EQ(strip.browse.TipText(1), "");
  struct Row {
    const char* name;
    const char* shown;
  };
  const Row rows[] = {{"Waistband", "Waistban"}, {"Skirtfront", "Skirtfro"}, {"Back", "Back"}, {"", ""}};
  for (const Row& row : rows) EXPECT_EQ(CBrowView::ShownName(row.name), row.shown) << row.name;
}

// A column shows its number, then the part's name (cut to 8 bytes) and the size name of
// its last available, chosen piece: the next smaller size once the largest is placed,
// only the number when none is left.
TEST(BrowViewTest, ColumnShowsItsLastAvailableChosenPiece) {
  Strip strip;
  for (int p = 0; p < 3; ++p) strip.browse.GetPiece(0, p)->m_secondName = "Waistband";
  auto texts = [&] {
    auto device = std::make_shared<CRecordingDevice>();
    CDC dc(device);
    strip.browse.OnDraw(&dc);
    std::vector<std::string> out;
    for (const SRecordedCall& call : device->CallsNamed("TextOut")) out.push_back(call.text);
    return out;
  };
  const std::string s0 = strip.SizeName(0), s1 = strip.SizeName(1), s2 = strip.SizeName(2);
  EXPECT_EQ(texts(), (std::vector<std::string>{"1", "Waistban", s2}));
  strip.browse.GetPiece(0, 2)->m_available = 0;
  EXPECT_EQ(texts(), (std::vector<std::string>{"1", "Waistban", s1}));
  strip.view.m_layerChoices.GetAt(0)->m_chosen.RemoveValue(2);
  EXPECT_EQ(texts(), (std::vector<std::string>{"1", "Waistban", s0}));
  strip.browse.GetPiece(0, 0)->m_available = 0;
  EXPECT_EQ(texts(), (std::vector<std::string>{"1"}));
}

TEST(BrowViewTest, PagesTenColumnsAtATime) {
  LayoutSheetKit kit;
  // 23 loose lines far apart: 23 columns.
  for (int i = 0; i < 23; ++i) {
    const float x = static_cast<float>(i) * 10;
    for (int s = 0; s < LayoutSheetKit::kSizes; ++s) kit.pattern.Place(100 + i, kit.ids[s], 1, *LineGeom(x, 0, x + 2, 0));
  }
  kit.browse.LoadCurrentStyle();
  ASSERT_EQ(kit.browse.GetListCount(), 23);
  std::vector<int> firsts;
  for (int i = 0; i < 3; ++i) {
    kit.browse.PageRight();
    firsts.push_back(kit.browse.GetLeftmostColumn());
  }
  EXPECT_EQ(firsts, (std::vector<int>{10, 20, 20}));
  // A reload with fewer columns keeps the page it was on.
  LayoutSheetKit few;
  kit.browse.SetCurrentStyle(&few.pattern);
  few.pattern.Layer(2);
  few.Rectangle(200, 2, 0, 0, 20, 30);
  kit.browse.LoadCurrentStyle();
  EXPECT_EQ(kit.browse.GetListCount(), 1);
  EXPECT_EQ(kit.browse.GetLeftmostColumn(), 20);
  firsts.clear();
  for (int i = 0; i < 3; ++i) {
    kit.browse.PageLeft();
    firsts.push_back(kit.browse.GetLeftmostColumn());
  }
  EXPECT_EQ(firsts, (std::vector<int>{10, 0, 0}));
}

TEST(BrowViewTest, AddedPatternsAreNumberedAndKeepEmptyBoxedParts) {
  Strip strip;
  // A further pattern without a name: its parts on layer 3, one of them drawn only
  // with shapes that have no box (type 40).
  LayoutSheetKit added;
  added.pattern.Layer(3);
  added.Rectangle(300, 3, 0, 0, 10, 10);
  added.pattern.Layer(4);
  const float at[2] = {5, 5};
  std::vector<uint8_t> symbol(SymbolRec::kSize, 0);
  symbol[SymbolRec::kStyle] = 1;
  for (int s = 0; s < LayoutSheetKit::kSizes; ++s)
    added.pattern.Place(400, added.ids[s], 4, kGeomSymbol, at, symbol.data());
  strip.browse.AddPattern(&added.pattern);
  ASSERT_EQ(strip.view.m_layerChoices.GetCount(), 2);
  char text[128] = {};
  g_textTable.Query(1, 962, text);
  EXPECT_EQ(strip.view.m_layerChoices.GetAt(0)->m_name, CString(text) + "1");
  EXPECT_EQ(strip.view.m_layerChoices.GetAt(1)->m_name, CString(text) + "2");
  // Added: the boxless part still has its column; loaded as the style, it has none.
  EXPECT_EQ(strip.browse.GetListCount(), 3);
  const CLayoutPieceList* boxless = strip.browse.GetList(2);
  ASSERT_NE(boxless, nullptr);
  EXPECT_EQ(boxless->GetCount(), LayoutSheetKit::kSizes);
  EXPECT_EQ(boxless->GetAt(0)->m_style, &added.pattern);
  added.browse.LoadCurrentStyle();
  EXPECT_EQ(added.browse.GetListCount(), 1);
}

}  // namespace

namespace {

// Add File: a pattern (".pac" in any case), a DXF or a plot file adds its columns to
// the strip; a missing file, a damaged one or another kind says so and adds nothing.
TEST(BrowViewTest, AddFileTakesPatternsAndPlotsAndRefusesTheRest) {
  TempFolder files;
  auto write = [](const std::string& path, const char* bytes) { std::ofstream(path, std::ios::binary) << bytes; };
  write(files / "damaged.pac", "not a pattern at all");
  write(files / "notes.txt", "IN;");
  write(files / "outline.plt", "IN;SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;PU;");
  std::filesystem::copy_file(std::string(VK_TEST_PROGRAM_DIR) + "/Data/Skirt.pac", files / "SKIRT.PAC");
  struct Row {
    const char* name;
    std::string path;
    int result;
    const char* message;  // a part of the message shown; null for none
    int columns;          // added to the strip
  };
  const Row rows[] = {
      {"missing", files / "none.pac", 1, "not exist or being used by other program", 0},
      {"another kind", files / "notes.txt", 1, "file format not be understand", 0},
      {"damaged", files / "damaged.pac", 1, " failed to open", 0},
      {"a pattern, in capitals", files / "SKIRT.PAC", 0, nullptr, 2},
      {"a plot: one column of its strokes", files / "outline.plt", 0, nullptr, 1},
  };
  MessageBoxHook::SetEcho(false);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Strip strip;
    const int columns = strip.browse.GetListCount();
    MessageBoxHook::Reset();
    EXPECT_EQ(strip.view.AddPatternFile(row.path.c_str()), row.result);
    if (row.message != nullptr) {
      EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find(row.message), std::string::npos)
          << MessageBoxHook::LastText().GetString();
    } else {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
    }
    EXPECT_EQ(strip.browse.GetListCount(), columns + row.columns);
    EXPECT_EQ(strip.view.GetAddedPatternCount(), row.result == 0 ? 1 : 0);
    EXPECT_EQ(strip.view.m_layerChoices.GetCount(), row.result == 0 ? 2 : 1);
    // The plot's shapes became the column: nothing waits any more.
    EXPECT_EQ(strip.view.m_importedPending, 0);
    if (row.columns > 0) {
      const CLayoutPiece* piece = strip.browse.GetPiece(columns, 0);
      ASSERT_NE(piece, nullptr);
      EXPECT_EQ(piece->m_style, strip.view.GetAddedPattern(0));
      EXPECT_EQ(piece->m_available, 1);
    }
  }
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(true);
}

}  // namespace
