// The marker set-up dialog, headless and modal, driven through its buttons: the
// opening with and without settings files, the style list named by place, a pattern
// loaded with one set per size, the grid's options laying the grid out again only when
// they changed, New without layers, the matching taking back its style pieces, Save
// with its file names and a failed save, and Open replacing the marker only when the
// file reads.
#include "markersetup/MarkerSetupDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "markerdialogs/ParWord.h"
#include "markerdialogs/tests/MarkerDialogKit.h"
#include "markersetup/PartSetOptionDlg.h"
#include "markersetup/PlaidMatchDlg.h"
#include "markerfiles/tests/PackageKit.h"
#include "markersetup/tests/PartSetGridKit.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/TempProgramFolder.h"

namespace {

namespace fs = std::filesystem;
using Dlg = CMarkerSetupDlg;


std::vector<std::string> Items(CComboBox& box) {
  std::vector<std::string> out;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    box.GetLBText(i, text);
    out.push_back(text.GetString());
  }
  return out;
}

std::string Text(HWND dlg, int id) {
  char text[512] = {};
  ::GetDlgItemText(dlg, id, text, sizeof text);
  return text;
}

CRect ClientRectOf(HWND dlg, int id) {
  CRect r;
  HWND item = ::GetDlgItem(dlg, id);
  ::GetWindowRect(item, &r);
  ::ScreenToClient(dlg, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(dlg, reinterpret_cast<POINT*>(&r.right));
  return r;
}

class MarkerSetupDlgTest : public gridtest::PartSetGridTest {
 protected:
  // Three piece packages of sizes S, M and L, each of two pieces cut once from the
  // fabric "Shell".
  void SetUp() override {
    gridtest::PartSetGridTest::SetUp();
    float width = 10;
    for (const char* name : {"Bodice.pac", "Skirt.pac", "Trouser.pac"}) {
      PieceGiven piece;
      piece.fabrics = {{"Shell", 1, 0}};
      piece.records = 2;
      piece.width = width;
      width += 4;
      WritePattern(Sample(name), {"S", "M", "L"}, piece);
    }
  }
  std::string Sample(const char* name) const { return Temp(name); }
  // Runs the dialog; `step` works in it and ends it. The dialog's result.
  INT_PTR Run(Dlg& dlg, const std::function<void(Dlg&)>& step) {
    uitest::DialogScript script;
    script.Then([&](HWND h) {
      step(dlg);
      if (::IsWindow(h) && ::IsWindowVisible(h)) ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
    });
    return dlg.DoModal();
  }
  void AddPattern(Dlg& dlg, const char* name) {
    CommonDialogHook::PushFiles({CString(Sample(name).c_str())});
    dlg.AddStyle();
  }
  std::string Par(const char* name) const { return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + name; }
  std::string Temp(const char* name) const { return (fs::path(g_folders.Path(CDataFolders::kPar)) / name).string(); }
};

TEST_F(MarkerSetupDlgTest, OpensOverTheScreenWithItsLayoutAndTheStoredSwitches) {
  // No settings files: the shrink switch divides, notches are not cut; no fabric in
  // use: the first one is, and is chosen.
  Dlg dlg;
  Run(dlg, [&](Dlg& d) {
    const HWND h = d.m_hWnd;
    EXPECT_EQ(::IsDlgButtonChecked(h, Dlg::kShrinkBox), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(h, Dlg::kNotchBox), BST_UNCHECKED);
    EXPECT_EQ(d.Grid().GetShrinkFlag(), 1);
    EXPECT_EQ(GetMarkerFile()->GetLayer(0)->IsInUse(), 1);
    EXPECT_EQ(d.FabricCombo().GetCount(), 1);
    EXPECT_EQ(d.FabricCombo().GetCurSel(), 0);
    EXPECT_EQ(d.GetCurrentLayerNumber(), 1);
    EXPECT_EQ(d.GetCurrentStyle(), nullptr);
    CRect window, client;
    d.GetWindowRect(&window);
    d.GetClientRect(&client);
    EXPECT_EQ(window, GetDisplay()->ScreenRect());
    EXPECT_GT(window.Width(), 700);
    const int w = client.Width(), hh = client.Height();
    const struct {
      int id;
      CRect rect;
    } rows[] = {{Dlg::kGrid, CRect(15, 110, w - 18, hh - 62)},
                {Dlg::kFileGroup, CRect(0, 0, w, 80)},
                {Dlg::kLoad, CRect(500, 20, 525, 44)},
                {IDCANCEL, CRect(w - 80, hh - 34, w - 10, hh - 10)},
                {Dlg::kOpen, CRect(w - 620, hh - 34, w - 520, hh - 10)},
                {Dlg::kShrinkBox, CRect(0, 0, 0, 0)}};
    for (const auto& row : rows) EXPECT_EQ(ClientRectOf(h, row.id), row.rect) << row.id;
    EXPECT_EQ(Text(h, Dlg::kLoad), "...");
    EXPECT_EQ(Items(d.StyleCombo()).size(), 0u);
  });
  // Stored switches are shown as stored.
  WriteParWord(Dlg::kShrinkSettings, 0);
  WriteParWord(Dlg::kNotchSettings, 1);
  Dlg again;
  Run(again, [&](Dlg& d) {
    EXPECT_EQ(::IsDlgButtonChecked(d.m_hWnd, Dlg::kShrinkBox), BST_UNCHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(d.m_hWnd, Dlg::kNotchBox), BST_CHECKED);
    EXPECT_EQ(d.Grid().GetShrinkFlag(), 0);
  });
}

// With the marker program's own texts, as it shows the dialog: no button, check box or
// radio button label is cut by the widths the layout gives them.
TEST_F(MarkerSetupDlgTest, EveryLabelFitsItsControl) {
  LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");
  std::vector<std::string> cut;
  Dlg dlg;
  Run(dlg, [&cut](Dlg& d) { cut = markerdialogs_test::CutLabels(d.m_hWnd); });
  FreeMarkerTextTable();
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

TEST_F(MarkerSetupDlgTest, StylesAreAddedLoadedAndDeletedAndTheComboNamesThemByPlace) {
  const std::string style = MarkerText(Dlg::kTextStyle).GetString();
  Dlg dlg;
  Run(dlg, [&](Dlg& d) {
    // A loaded pattern gives one set of every size in every layer, normal and
    // reversed by turns (before the grid writes its own view back).
    AddPattern(d, "Bodice.pac");
    const CMarkerStyle* first = d.GetCurrentStyle();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetSizeCount(), 3);
    EXPECT_TRUE(first->IsModified());
    for (int layer : {1, 50})
      for (int s = 1; s <= 3; ++s) {
        ASSERT_NE(first->GetSetList(layer, s), nullptr);
        EXPECT_EQ(first->GetSetList(layer, s)->GetFlagArray(), std::vector<int32_t>{(s - 1) % 2}) << layer << s;
      }
    AddPattern(d, "Skirt.pac");
    AddPattern(d, "Trouser.pac");
    EXPECT_EQ(Items(d.StyleCombo()), (std::vector<std::string>{style + "1", style + "2", style + "3"}));
    EXPECT_EQ(Text(d.m_hWnd, Dlg::kFileTitle), "Trouser");
    EXPECT_EQ(d.GetStyleCounter(), 3);
    // The pattern's fabric came into use and is offered.
    EXPECT_EQ(Items(d.FabricCombo()).back(), "Shell");
    // A cancelled load takes the new style away again.
    CommonDialogHook::PushCancel();
    d.AddStyle();
    EXPECT_EQ(d.GetStyles().GetCount(), 3);
    EXPECT_EQ(d.StyleCombo().GetCount(), 3);
    // The middle one chosen and deleted: the last item goes, the first style shows.
    d.StyleCombo().SetCurSel(1);
    d.SelectStyle(1);
    EXPECT_EQ(Text(d.m_hWnd, Dlg::kFileTitle), "Skirt");
    d.DeleteStyle();
    EXPECT_EQ(Items(d.StyleCombo()), (std::vector<std::string>{style + "1", style + "2"}));
    EXPECT_EQ(d.GetCurrentStyle(), d.GetStyles().GetAt(0));
    EXPECT_EQ(Text(d.m_hWnd, Dlg::kFileTitle), "Bodice");
    EXPECT_EQ(StyleFileTitle(d.GetStyles().GetAt(1)->GetFilePath()), "Trouser");
    d.DeleteStyle();
    d.DeleteStyle();
    EXPECT_EQ(d.StyleCombo().GetCount(), 0);
    EXPECT_EQ(d.GetCurrentStyle(), nullptr);
    EXPECT_EQ(Text(d.m_hWnd, Dlg::kFileTitle), "");
    EXPECT_EQ(d.Grid().GetColumns().GetCount(), 0);
  });
}

TEST_F(MarkerSetupDlgTest, APatternThatDoesNotImportLeavesTheStyleAsItWas) {
  const std::string broken = Temp("broken.pac");
  std::ofstream(broken, std::ios::binary) << "not a pattern";
  Dlg dlg;
  Run(dlg, [&](Dlg& d) {
    AddPattern(d, "Bodice.pac");
    const int pieces = d.GetCurrentStyle()->GetPieceCount();
    ASSERT_GT(pieces, 0);
    CommonDialogHook::PushFiles({CString(broken.c_str())});
    MessageBoxHook::PushAnswer(IDOK);
    EXPECT_FALSE(d.LoadPatternFile());
    EXPECT_EQ(d.GetCurrentStyle()->GetPieceCount(), pieces);
    EXPECT_EQ(Text(d.m_hWnd, Dlg::kFileTitle), "Bodice");
    EXPECT_GT(d.Grid().GetColumns().GetCount(), 0);
  });
}

TEST_F(MarkerSetupDlgTest, NewWithoutLayersWarnsAndStaysAndNewStoresTheSwitches) {
  GetMarkerFile()->Reset();
  Dlg bare;
  Run(bare, [&](Dlg& d) {
    MessageBoxHook::PushAnswer(IDOK);
    EXPECT_FALSE(d.Finish(IDOK));
    EXPECT_EQ(MessageBoxHook::LastText(), MarkerText(Dlg::kTextNoLayers));
    EXPECT_TRUE(::IsWindowVisible(d.m_hWnd));
  });
  GetMarkerFile()->CreateLayers(50, 120.0f, 1000.0f);
  Dlg dlg;
  const INT_PTR result = Run(dlg, [&](Dlg& d) {
    ::CheckDlgButton(d.m_hWnd, Dlg::kShrinkBox, BST_UNCHECKED);
    ::CheckDlgButton(d.m_hWnd, Dlg::kNotchBox, BST_CHECKED);
    uitest::Click(::GetDlgItem(d.m_hWnd, Dlg::kModify));
  });
  EXPECT_EQ(result, Dlg::kModify);
  EXPECT_EQ(ReadParWord(Dlg::kShrinkSettings, -5), 0);
  EXPECT_EQ(ReadParWord(Dlg::kNotchSettings, -5), 1);
}

TEST_F(MarkerSetupDlgTest, TheGridIsLaidOutAgainOnlyWhenTheOptionsWordChanged) {
  Dlg dlg;
  uitest::DialogScript script;
  int before = 0;
  script.Then([&](HWND h) {
    AddPattern(dlg, "Bodice.pac");
    ASSERT_TRUE(dlg.Grid().IsShown(CPexaPartSetGrid::kShowGaps));
    before = dlg.GetLayoutCount();
    uitest::Click(::GetDlgItem(h, Dlg::kGridOptions));  // OK unchanged
    EXPECT_EQ(dlg.GetLayoutCount(), before);
    uitest::Click(::GetDlgItem(h, Dlg::kGridOptions));  // the gap rows off, Cancel
    EXPECT_EQ(dlg.GetLayoutCount(), before);
    uitest::Click(::GetDlgItem(h, Dlg::kGridOptions));  // the gap rows off, OK
    EXPECT_EQ(dlg.GetLayoutCount(), before + 1);
    EXPECT_FALSE(dlg.Grid().IsShown(CPexaPartSetGrid::kShowGaps));
    ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  script.Then([](HWND o) { uitest::Click(::GetDlgItem(o, IDOK)); });
  script.Then([](HWND o) {
    ::CheckDlgButton(o, CPartSetOptionDlg::kFirstBox + 4, BST_UNCHECKED);
    uitest::Click(::GetDlgItem(o, IDCANCEL));
  });
  script.Then([](HWND o) {
    ::CheckDlgButton(o, CPartSetOptionDlg::kFirstBox + 4, BST_UNCHECKED);
    uitest::Click(::GetDlgItem(o, IDOK));
  });
  dlg.DoModal();
  EXPECT_EQ(script.Opened(), 4);
  EXPECT_EQ(ReadParWord(CPexaPartSetGrid::kShowSettings, -1), 15);
}

TEST_F(MarkerSetupDlgTest, TheMatchingsStylePiecesAreTakenBackOnOkOnly) {
  Dlg dlg;
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    AddPattern(dlg, "Bodice.pac");
    uitest::Click(::GetDlgItem(h, Dlg::kMatching));  // renamed, Cancel
    EXPECT_NE(dlg.GetStyles().GetAt(0)->GetPiece(0)->GetName(), "matched");
    uitest::Click(::GetDlgItem(h, Dlg::kMatching));  // renamed, OK
    EXPECT_EQ(dlg.GetStyles().GetAt(0)->GetPiece(0)->GetName(), "matched");
    ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  const auto rename = [](HWND m, int button) {
    auto* matching = static_cast<CPlaidMatchDlg*>(CWnd::FromHandlePermanent(m));
    ASSERT_EQ(matching->GetStyleCount(), 1);
    ASSERT_GT(matching->GetStyle(0)->GetPieceCount(), 0);
    matching->GetStyle(0)->GetPiece(0)->SetName("matched");
    uitest::Click(::GetDlgItem(m, button));
  };
  script.Then([&](HWND m) { rename(m, IDCANCEL); });
  script.Then([&](HWND m) { rename(m, IDOK); });
  dlg.DoModal();
  EXPECT_EQ(script.Opened(), 3);
}

TEST_F(MarkerSetupDlgTest, SaveMergesAndWritesUnderTheNameGivenWithItsEnding) {
  const struct {
    const char* typed;
    const char* written;
  } rows[] = {{"a", "a.Pxm"}, {"b.pxm", "b.pxm"}, {"C.PXM", "C.PXM"}};
  Dlg dlg;
  Run(dlg, [&](Dlg& d) {
    AddPattern(d, "Bodice.pac");
    for (const auto& row : rows) {
      SCOPED_TRACE(row.typed);
      CommonDialogHook::PushFiles({CString(Temp(row.typed).c_str())});
      ASSERT_TRUE(d.Save());
      EXPECT_TRUE(fs::exists(Temp(row.written)));
      EXPECT_EQ(std::string(GetCurrentMarkerPath()), Temp(row.written));
    }
    // The marker now holds the style's placed pieces, and the file reads back as it.
    EXPECT_EQ(GetMarkerFile()->GetStyleCount(), 1);
    CMarkerFile back;
    back.CreateLayers(50, 120.0f, 1000.0f);
    CFileStream in;
    ASSERT_TRUE(in.Open(Temp("a.Pxm").c_str(), 0, false));
    ASSERT_EQ(back.Load(in), 0);
    ASSERT_EQ(back.GetStyleCount(), 1);
    EXPECT_EQ(back.GetStyle(0)->GetPieceCount(), GetMarkerFile()->GetStyle(0)->GetPieceCount());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(back.GetLayer(i)->GetPieceCount(), GetMarkerFile()->GetLayer(i)->GetPieceCount());
    EXPECT_GT(back.GetLayer(0)->GetPieceCount(), 0);

    // An existing file: asked; No keeps it and the path.
    std::ofstream(Temp("a.Pxm"), std::ios::binary | std::ios::trunc) << "old";
    MessageBoxHook::PushAnswer(IDNO);
    CommonDialogHook::PushFiles({CString(Temp("a").c_str())});
    EXPECT_FALSE(d.Save());
    EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find(Temp("a.Pxm")), std::string::npos);
    EXPECT_EQ(fs::file_size(Temp("a.Pxm")), 3u);
    EXPECT_EQ(std::string(GetCurrentMarkerPath()), Temp("C.PXM"));
    // A save that cannot be written says so and keeps the path.
    CommonDialogHook::PushFiles({CString(Temp("missing/folder/x").c_str())});
    MessageBoxHook::PushAnswer(IDOK);
    EXPECT_FALSE(d.Save());
    EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find(MarkerText(Dlg::kTextSaveFailed).GetString()),
              std::string::npos);
    EXPECT_EQ(std::string(GetCurrentMarkerPath()), Temp("C.PXM"));
  });
}

TEST_F(MarkerSetupDlgTest, OpenReplacesTheMarkerOnlyWhenTheFileReads) {
  // A marker file of the Trouser style to open.
  {
    Dlg maker;
    Run(maker, [&](Dlg& d) {
      AddPattern(d, "Trouser.pac");
      CommonDialogHook::PushFiles({CString(Temp("trouser").c_str())});
      ASSERT_TRUE(d.Save());
    });
  }
  GetMarkerFile()->Reset();
  GetMarkerFile()->CreateLayers(50, 120.0f, 1000.0f);
  const auto opener = [](const char* path, std::string* error) {
    CFileStream in;
    CMarkerFile trial;
    trial.CreateLayers(50, 120.0f, 1000.0f);
    if (!in.Open(path, 0, false) || trial.Load(in) != 0) {
      *error = "damaged at offset 12";
      return false;
    }
    in.Close();
    CFileStream again;
    again.Open(path, 0, false);
    GetMarkerFile()->Clear();
    return GetMarkerFile()->Load(again) == 0;
  };
  std::ofstream(Temp("damaged.pxm"), std::ios::binary) << "PXM damaged";
  Dlg dlg;
  dlg.SetMarkerOpener(opener);
  Run(dlg, [&](Dlg& d) {
    AddPattern(d, "Bodice.pac");
    // Damaged: the set-up and the marker stay, the reader's reason is shown.
    CommonDialogHook::PushFiles({CString(Temp("damaged.pxm").c_str())});
    MessageBoxHook::PushAnswer(IDNO);
    MessageBoxHook::PushAnswer(IDOK);
    EXPECT_FALSE(d.Open());
    EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find("damaged at offset 12"), std::string::npos);
    EXPECT_EQ(d.GetStyles().GetCount(), 1);
    EXPECT_EQ(Text(d.m_hWnd, Dlg::kFileTitle), "Bodice");
    EXPECT_EQ(GetMarkerFile()->GetStyleCount(), 0);
    // A marker that reads: the set-up starts again on its styles.
    CommonDialogHook::PushFiles({CString(Temp("trouser.Pxm").c_str())});
    MessageBoxHook::PushAnswer(IDNO);
    ASSERT_TRUE(d.Open());
    ASSERT_EQ(d.GetStyles().GetCount(), 1);
    EXPECT_EQ(Text(d.m_hWnd, Dlg::kFileTitle), "Trouser");
    EXPECT_EQ(Items(d.StyleCombo()).size(), 1u);
    EXPECT_EQ(d.GetStyleCounter(), GetMarkerFile()->GetStyle(0)->GetStyleNumber());
    EXPECT_NE(d.GetStyles().GetAt(0), GetMarkerFile()->GetStyle(0)) << "the set-up edits copies";
  });
}

}  // namespace
