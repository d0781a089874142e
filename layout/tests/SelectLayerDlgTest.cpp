// The select layers dialog headless: ten rows of a pattern's pieces with the bar for
// the rest (7 pieces: empty rows and no range; 25: range 0 to 15, paging stops at
// 15), ticks kept across a change of pattern and out of view, no entries at all, and
// Cancel leaving the caller's choices alone. A picture of the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "layout/SelectLayerDlg.h"
#include "layout/tests/LayoutDialogTest.h"
#include "pattern/PatternData.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

// A pattern of `pieces` named pieces "P1".."Pn" and its choice: every piece present,
// the numbers in `chosen` chosen.
struct Choice {
  Choice(const char* name, int pieces, std::vector<int32_t> chosen) {
    for (int i = 1; i <= pieces; ++i) pattern.GetPieceTable().AddPiece(("P" + std::to_string(i)).c_str());
    entry = std::make_unique<CLayerChoice>();
    entry->m_pattern = &pattern;
    entry->m_name = name;
    for (int i = 1; i <= pieces; ++i) entry->m_present.Add(i);
    for (int32_t n : chosen) entry->m_chosen.Add(n);
  }
  std::unique_ptr<CLayerChoice> Copy() const {
    auto copy = std::make_unique<CLayerChoice>();
    copy->m_pattern = entry->m_pattern;
    copy->m_name = entry->m_name;
    copy->m_present.Copy(entry->m_present);
    copy->m_chosen.Copy(entry->m_chosen);
    return copy;
  }
  CPatternData pattern;
  std::unique_ptr<CLayerChoice> entry;
};

std::vector<int32_t> Numbers(const CIntArray& a) { return std::vector<int32_t>(a.GetData(), a.GetData() + a.GetSize()); }

void Scroll(HWND dlg, UINT code) {
  ::SendMessage(dlg, WM_VSCROLL, MAKEWPARAM(code, 0),
                reinterpret_cast<LPARAM>(::GetDlgItem(dlg, CSelectLayerDlg::kBar)));
}

int BarMax(HWND dlg) {
  int lo = -1, hi = -1;
  ::SendMessage(::GetDlgItem(dlg, CSelectLayerDlg::kBar), SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo),
                reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 0);
  return hi;
}

std::string PicturePath(const char* name) {
  const std::filesystem::path dir = std::filesystem::path(VK_TEST_PROGRAM_DIR).parent_path() / "layout" / "pictures";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

using SelectLayerDlgTest = layouttest::LayoutDialogTest;

TEST_F(SelectLayerDlgTest, RowsScrollAndTicksAreKept) {
  const Choice few("Skirt", 7, {1, 3});
  const Choice many("Added2", 25, {2, 25});
  CSelectLayerDlg dialog;
  dialog.m_choices.Add(few.Copy());
  dialog.m_choices.Add(many.Copy());
  DialogScript script;
  script.Then([&](HWND dlg) {
    ::InvalidateRect(dlg, nullptr, TRUE);
    uitest::PumpDialogs();
    EXPECT_TRUE(WriteWindowPng(dlg, PicturePath("select_layers.png").c_str()));
    // Seven pieces: three empty, disabled rows and nothing to scroll.
    EXPECT_EQ(BarMax(dlg), 0);
    for (int k = 0; k < CSelectLayerDlg::kRows; ++k) {
      SCOPED_TRACE(k);
      HWND box = ::GetDlgItem(dlg, CSelectLayerDlg::kRowIds[k]);
      EXPECT_EQ(::IsWindowEnabled(box) != FALSE, k < 7);
      EXPECT_EQ(Text(dlg, CSelectLayerDlg::kRowIds[k]), k < 7 ? CString(("P" + std::to_string(k + 1)).c_str()) : "");
      EXPECT_EQ(::IsDlgButtonChecked(dlg, CSelectLayerDlg::kRowIds[k]) == BST_CHECKED, k == 0 || k == 2);
    }
    // Untick P1, tick P2, then show the other pattern: the ticks are kept.
    Click(::GetDlgItem(dlg, CSelectLayerDlg::kRowIds[0]));
    Click(::GetDlgItem(dlg, CSelectLayerDlg::kRowIds[1]));
    HWND list = ::GetDlgItem(dlg, CSelectLayerDlg::kPatterns);
    ::SendMessage(list, CB_SETCURSEL, 1, 0);
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CSelectLayerDlg::kPatterns, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(BarMax(dlg), 15);
    EXPECT_EQ(dialog.GetFirstRow(), 0);
    // Untick P2 in view, then page down twice (stopping at 15): the bottom row is
    // the 25th piece, still ticked; P2 scrolled away stays unticked.
    Click(::GetDlgItem(dlg, CSelectLayerDlg::kRowIds[1]));
    Scroll(dlg, SB_PAGEDOWN);
    EXPECT_EQ(dialog.GetFirstRow(), 9);
    Scroll(dlg, SB_PAGEDOWN);
    EXPECT_EQ(dialog.GetFirstRow(), 15);
    EXPECT_EQ(Text(dlg, CSelectLayerDlg::kRowIds[9]), "P25");
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CSelectLayerDlg::kRowIds[9]), BST_CHECKED);
    Scroll(dlg, SB_LINEDOWN);
    EXPECT_EQ(dialog.GetFirstRow(), 15);
    Scroll(dlg, SB_LINEUP);
    EXPECT_EQ(dialog.GetFirstRow(), 14);
    Scroll(dlg, SB_TOP);
    EXPECT_EQ(Text(dlg, CSelectLayerDlg::kRowIds[1]), "P2");
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CSelectLayerDlg::kRowIds[1]), BST_UNCHECKED);
    Scroll(dlg, SB_BOTTOM);
    EXPECT_EQ(dialog.GetFirstRow(), 15);
    Click(::GetDlgItem(dlg, IDOK));
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Numbers(dialog.m_choices.GetAt(0)->m_chosen), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(Numbers(dialog.m_choices.GetAt(1)->m_chosen), (std::vector<int32_t>{25}));
}

TEST_F(SelectLayerDlgTest, NoEntriesAndCancel) {
  {
    CSelectLayerDlg empty;
    DialogScript script;
    script.Then([](HWND dlg) {
      for (int id : CSelectLayerDlg::kRowIds) {
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, id)));
        EXPECT_EQ(Text(dlg, id), "");
      }
      Click(::GetDlgItem(dlg, IDOK));
    });
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_EQ(empty.m_choices.GetCount(), 0);
  }
  const Choice one("Skirt", 3, {1});
  CSelectLayerDlg dialog;
  dialog.m_choices.Add(one.Copy());
  DialogScript script;
  script.Then([](HWND dlg) {
    Click(::GetDlgItem(dlg, CSelectLayerDlg::kRowIds[2]));
    Click(::GetDlgItem(dlg, IDCANCEL));
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The caller's own entry is what it was; the dialog's copy was not stored.
  EXPECT_EQ(Numbers(one.entry->m_chosen), (std::vector<int32_t>{1}));
  EXPECT_EQ(Numbers(dialog.m_choices.GetAt(0)->m_chosen), (std::vector<int32_t>{1}));
}

}  // namespace
