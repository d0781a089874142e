// The sets-by-size dialog, headless: which sizes are listed and how they page, cells
// typed through the in-place editor, the change records of OK, Clear and a change of
// layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/StylePiece.h"
#include "markerdialogs/SizeSetsDlg.h"
#include "markerdialogs/tests/DialogTestKit.h"

using uitest::DialogScript;

namespace {

class SizeSetsTest : public MarkerDialogTest {
 protected:
  // One style of `sizes` sizes named Z1..; in layers 1 and 2 every size has `normal`
  // normal and one reversed set and a piece counted there, except the sizes in `bare`
  // (no sets in layer 1).
  void MakeMarker(int sizes, int normal, std::vector<int> bare = {}) {
    file.CreateLayers(CMarkerFile::kMaxLayers, 150, 1000);
    for (int n : {1, 2}) {
      file.GetLayer(n - 1)->SetInUse(1);
      file.GetLayer(n - 1)->SetName(CString(n == 1 ? "Denim" : "Lining"));
    }
    file.SetCurrentLayerNumber(1);
    auto owned = std::make_unique<CMarkerStyle>();
    CMarkerStyle* style = owned.get();
    style->SetStyleNumber(1);
    std::vector<CString> names;
    for (int s = 1; s <= sizes; ++s) names.push_back(CString(("Z" + std::to_string(s)).c_str()));
    style->SetSizeNames(names);
    file.AddStyle(std::move(owned));
    file.SetCurrentStyleIndex(0);
    const std::vector<int32_t> none(size_t(sizes), 0);
    style->SetLayerSets(1, none.data(), 0, nullptr);
    style->SetLayerSets(2, none.data(), 0, nullptr);
    for (int s = 1; s <= sizes; ++s) {
      CStylePiece* piece = style->NewPiece();
      CPieceKey key;
      key.Set(1, 1, s, 1);
      piece->SetKey(key);
      piece->SetUsed(true);
      piece->SetLayerQuantity(1, 1, 1);
      piece->SetLayerQuantity(2, 1, 1);
      bool isBare = false;
      for (int b : bare) isBare = isBare || b == s;
      if (!isBare) {
        style->AddSets(1, s, 0, normal);
        style->AddSets(1, s, 1, 1);
      }
      if (s <= 4) style->AddSets(2, s, 0, 1);
    }
  }
  static HWND Grid(HWND dlg) { return GetDlgItem(dlg, CSizeSetsDlg::kGrid); }
  // Types `text` into the input cell of `row` (1..20 below the header) and presses Enter.
  static void TypeCell(HWND dlg, int row, const char* text) {
    auto* self = static_cast<CSizeSetsDlg*>(CWnd::FromHandlePermanent(dlg));
    const CRect cell = self->Grid().CellRect(row, 3);
    uitest::ClickAt(Grid(dlg), cell.CenterPoint().x, cell.CenterPoint().y);
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(dlg, CSizeSetsDlg::kCellEdit)));
    SetText(dlg, CSizeSetsDlg::kCellEdit, text);
    uitest::Press(VK_RETURN);
    uitest::PumpDialogs();
  }
  static CSizeSetsDlg* Self(HWND dlg) { return static_cast<CSizeSetsDlg*>(CWnd::FromHandlePermanent(dlg)); }
  CMarkerFile file;
};

TEST_F(SizeSetsTest, SizesArePagedByTenAndOnlySizesWithSetsAreListed) {
  struct Case {
    int sizes;
    std::vector<int> bare;
    std::vector<int> rowsPerPage;
  };
  const Case cases[] = {{23, {}, {10, 10, 3}}, {7, {}, {7}}, {12, {2, 11}, {10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizes);
    file.Reset();
    MakeMarker(c.sizes, 1, c.bare);
    DialogScript script;
    std::vector<int> rows;
    script.Then([&](HWND dlg) {
      CSizeSetsGrid& grid = Self(dlg)->Grid();
      EXPECT_EQ(grid.GetPageCount(), int(c.rowsPerPage.size()));
      EXPECT_FALSE(IsEnabled(dlg, CSizeSetsDlg::kPrevious));
      EXPECT_EQ(IsEnabled(dlg, CSizeSetsDlg::kNext), c.rowsPerPage.size() > 1);
      rows.push_back(grid.GetRowsShown());
      for (size_t p = 1; p < c.rowsPerPage.size(); ++p) {
        Click(dlg, CSizeSetsDlg::kNext);
        rows.push_back(grid.GetRowsShown());
      }
      EXPECT_FALSE(IsEnabled(dlg, CSizeSetsDlg::kNext));
      for (int b : c.bare)
        for (int listed : grid.GetSizes()) EXPECT_NE(listed, b - 1);
      Click(dlg, IDCANCEL);
    });
    CSizeSetsDlg d(&file);
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(rows, c.rowsPerPage);
  }
}

TEST_F(SizeSetsTest, TypedCellsBecomeChangesOnlyWhereTheSetsAreThere) {
  MakeMarker(12, 2);
  DialogScript script;
  script.Then([&](HWND dlg) {
    TypeCell(dlg, 1, "-3");  // size 1 normal: only 2 sets
    TypeCell(dlg, 3, "-2");  // size 2 normal
    TypeCell(dlg, 4, "5");   // size 2 reversed
    TypeCell(dlg, 6, "");    // empty commits 0
    TypeCell(dlg, 20, "x");  // text reads 0
    Click(dlg, CSizeSetsDlg::kNext);
    TypeCell(dlg, 2, "-1");  // size 11 reversed
    TypeCell(dlg, 5, "9");   // beyond the listed sizes: nothing
    Click(dlg, IDOK);
  });
  CSizeSetsDlg d(&file);
  ASSERT_EQ(d.DoModal(), IDOK);
  std::vector<std::vector<int32_t>> changes;
  for (const CSizeSetsDlg::Change& c : d.m_changes) changes.push_back({c.style, c.layer, c.size, c.kind, c.count});
  EXPECT_EQ(changes, (std::vector<std::vector<int32_t>>{{0, 0, 1, 0, -2}, {0, 0, 1, 1, 5}, {0, 0, 10, 1, -1}}));
  EXPECT_EQ(d.m_additions, 1);
  EXPECT_EQ(d.m_removals, 2);
}

TEST_F(SizeSetsTest, ClearAndAChangeOfLayerDropTheInputs) {
  MakeMarker(6, 1);
  DialogScript script;
  script.Then([&](HWND dlg) {
    TypeCell(dlg, 1, "4");
    EXPECT_EQ(Self(dlg)->Grid().GetInputs()[0][0], 4);
    Click(dlg, CSizeSetsDlg::kClear);
    EXPECT_EQ(Self(dlg)->Grid().GetInputs()[0][0], 0);
    TypeCell(dlg, 2, "3");
    // The second layer lists its own sizes (1 to 4, normal sets only), inputs dropped.
    HWND layers = GetDlgItem(dlg, CSizeSetsDlg::kLayerList);
    ::SendMessage(layers, CB_SETCURSEL, 1, 0);
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CSizeSetsDlg::kLayerList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(layers));
    EXPECT_EQ(Self(dlg)->Grid().GetSizes(), (std::vector<int>{0, 1, 2, 3}));
    for (const auto& pair : Self(dlg)->Grid().GetInputs()) EXPECT_EQ(pair[0] + pair[1], 0);
    TypeCell(dlg, 3, "1");
    Click(dlg, IDOK);
  });
  CSizeSetsDlg d(&file);
  ASSERT_EQ(d.DoModal(), IDOK);
  ASSERT_EQ(d.m_changes.size(), 1u);
  EXPECT_EQ(d.m_changes[0].layer, 1);
  EXPECT_EQ(d.m_changes[0].size, 1);
  EXPECT_EQ(d.m_changes[0].count, 1);
}

}  // namespace
