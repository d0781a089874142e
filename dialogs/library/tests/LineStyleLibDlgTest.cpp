// The line-style library dialog: the composite built from its elements (golden bytes
// from the record's layout, saved as a 352-byte file), removal, which fields each
// element kind uses, apply in the display unit, the refusals with their messages, and
// a picture of the dialog with its element buttons and preview.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "base/Folders.h"
#include "base/UnitSetting.h"
#include "dialogs/library/LineStyleLibDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "draw/LineStyleSet.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"

using libtest::Bytes;
using uitest::DialogScript;

namespace {

namespace R = LineStyleRecord;
using Record = std::vector<uint8_t>;

// A record as the layout gives it: word 1 at 0, the count at 4, then the elements.
struct Element {
  int16_t kind;
  float v1, v2, v3;
};
Record Golden(std::initializer_list<Element> elements) {
  Record r(R::kSize, 0);
  r[0] = 1;
  r[R::kCount] = static_cast<uint8_t>(elements.size());
  size_t at = R::kElements;
  for (const Element& e : elements) {
    std::memcpy(&r[at], &e.kind, 2);
    std::memcpy(&r[at + 4], &e.v1, 4);
    std::memcpy(&r[at + 8], &e.v2, 4);
    std::memcpy(&r[at + 12], &e.v3, 4);
    at += R::kElementSize;
  }
  return r;
}

class LineStyleLibDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    g_lineStyles.LoadSystemLineStyles();
    m_unit = g_unitSetting.GetUnit();
    g_unitSetting.SetUnit(kUnitCM);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override {
    g_unitSetting.SetUnit(m_unit);
    g_lineStyles.Unload();
    MessageBoxHook::Reset();
  }
  // Runs the dialog: `step` inside it, then OK. `more` are the steps of dialogs it opens.
  void Run(const std::function<void(CLineStyleLibDlg&)>& step, std::vector<std::function<void(HWND)>> more = {}) {
    DialogScript script;
    CLineStyleLibDlg* dialog = nullptr;
    script.Then([&](HWND dlg) {
      dialog = static_cast<CLineStyleLibDlg*>(CWnd::FromHandlePermanent(dlg));
      step(*dialog);
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    for (auto& m : more) script.Then(m);
    CLineStyleLibDlg d;
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_TRUE(script.Done());
  }
  static void Press(CLineStyleLibDlg& d, int id) { uitest::Click(d.GetDlgItem(id)->m_hWnd); }
  static void Append(CLineStyleLibDlg& d, int kind) {
    Press(d, CLineStyleLibDlg::kFirstKind + kind - 1);
    Press(d, CLineStyleLibDlg::kAppend);
  }
  static Record Composite(CLineStyleLibDlg& d) { return Record(d.GetComposite(), d.GetComposite() + R::kSize); }
  static Record Preview(CLineStyleLibDlg& d) {
    return Record(d.GetPreview().GetLineStyle(), d.GetPreview().GetLineStyle() + R::kSize);
  }
  static void Select(CLineStyleLibDlg& d, int index) { uitest::Click(d.GetStrip().GetButton(index)->m_hWnd); }
  static bool On(CLineStyleLibDlg& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  int16_t m_unit = kUnitCM;
};

TEST_F(LineStyleLibDlgTest, TheElementsMakeTheCompositeThatIsSaved) {
  const std::string saved = std::string(g_folders.Path(CDataFolders::kLine)) + "/SysDef/Mine.ldf";
  const Record both = Golden({{2, 0, 0.8f, 0.2f}, {9, 0, 0.5f, 0.5f}});
  Run(
      [&](CLineStyleLibDlg& d) {
        EXPECT_EQ(d.GetPressedKind(), 1);  // kind 1 pressed at the start
        Append(d, 2);
        EXPECT_EQ(Composite(d), Golden({{2, 0, 0.8f, 0.2f}}));
        EXPECT_EQ(Preview(d), Golden({{2, 0, 0.8f, 0.2f}}));  // the new element shown
        Append(d, 9);
        EXPECT_EQ(d.GetStrip().GetCount(), 3);
        EXPECT_EQ(d.GetPressedKind(), 9);
        EXPECT_EQ(Composite(d), both);
        // A click on the composite shows it.
        Select(d, 0);
        EXPECT_EQ(Preview(d), both);
        Press(d, CLineStyleLibDlg::kSave);
      },
      {[](HWND names) {
        SetDlgItemText(names, CLibraryNameDlg::kName, "Mine");
        uitest::Click(GetDlgItem(names, IDOK));
      }});
  EXPECT_EQ(Bytes(saved), both);
}

TEST_F(LineStyleLibDlgTest, RemovingTheFirstOfTwoLeavesTheSecondAlone) {
  Run([&](CLineStyleLibDlg& d) {
    Append(d, 4);
    Append(d, 7);
    Select(d, 1);
    Press(d, CLineStyleLibDlg::kRemove);
    EXPECT_EQ(d.GetStrip().GetCount(), 2);
    EXPECT_EQ(d.GetStrip().GetPressed(), d.GetStrip().GetButton(0));  // the composite selected
    EXPECT_EQ(Composite(d), Golden({{7, 0, 1, 1}}));
    EXPECT_EQ(Preview(d), Golden({{7, 0, 1, 1}}));
    // "<<" on the composite removes nothing; the last element leaves it empty.
    Press(d, CLineStyleLibDlg::kRemove);
    EXPECT_EQ(d.GetStrip().GetCount(), 2);
    Select(d, 1);
    Press(d, CLineStyleLibDlg::kRemove);
    EXPECT_EQ(d.GetStrip().GetCount(), 1);
    EXPECT_EQ(Composite(d)[R::kCount], 0);
  });
}

TEST_F(LineStyleLibDlgTest, EachKindUsesItsValuesAndTheCompositeNone) {
  struct Row {
    const char* name;
    int kind;  // 0: the composite
    bool v1, v2, v3;
    int label2, label3;
  };
  const Row rows[] = {{"the composite", 0, false, false, false, 0, 0}, {"solid", 1, true, false, false, 513, 514},
                      {"dashed", 2, true, true, true, 552, 553},        {"sine", 4, true, true, true, 513, 514},
                      {"half circles", 7, true, true, false, 513, 514}, {"ticks", 8, true, true, true, 542, 514},
                      {"arrows", 9, true, true, false, 513, 514}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Run([&](CLineStyleLibDlg& d) {
      if (r.kind) Append(d, r.kind);
      const bool on[3] = {r.v1, r.v2, r.v3};
      for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(On(d, CLineStyleLibDlg::kValueEdits[v]), on[v]) << v;
        EXPECT_EQ(On(d, CLineStyleLibDlg::kValueLabels[v]), on[v]) << v;
      }
      EXPECT_EQ(On(d, CLineStyleLibDlg::kApply), r.kind != 0);
      if (r.kind) {
        CString label;
        d.GetDlgItemText(CLineStyleLibDlg::kValueLabels[0], label);
        EXPECT_EQ(label, AfxLoadText(516));
        d.GetDlgItemText(CLineStyleLibDlg::kValueLabels[1], label);
        EXPECT_EQ(label, AfxLoadText(r.label2));
        d.GetDlgItemText(CLineStyleLibDlg::kValueLabels[2], label);
        EXPECT_EQ(label, AfxLoadText(r.label3));
      }
    });
  }
}

TEST_F(LineStyleLibDlgTest, ApplyReadsTheFieldsInTheDisplayUnit) {
  Run([&](CLineStyleLibDlg& d) {
    Append(d, 4);
    Press(d, CLineStyleLibDlg::kApply);  // unchanged fields: unchanged values
    EXPECT_EQ(Composite(d), Golden({{4, 0, 1, 1}}));
    g_unitSetting.SetUnit(kUnitMM);
    Select(d, 1);  // shown again in millimetres
    CString shown;
    d.GetDlgItemText(CLineStyleLibDlg::kValueEdits[1], shown);
    EXPECT_FLOAT_EQ(g_unitSetting.ParseLength(shown.GetString()), 1.0f);
    d.SetDlgItemText(CLineStyleLibDlg::kValueEdits[0], "2");
    d.SetDlgItemText(CLineStyleLibDlg::kValueEdits[2], "5");
    Press(d, CLineStyleLibDlg::kApply);
    EXPECT_EQ(Composite(d), Golden({{4, 0.2f, 1, 0.5f}}));
    EXPECT_EQ(Preview(d), Golden({{4, 0.2f, 1, 0.5f}}));
    // A kind-1 element's unused values stay as they were whatever the fields held.
    Append(d, 1);
    d.SetDlgItemText(CLineStyleLibDlg::kValueEdits[1], "9");
    Press(d, CLineStyleLibDlg::kApply);
    EXPECT_EQ(Composite(d), Golden({{4, 0.2f, 1, 0.5f}, {1, 0, 1, 1}}));
  });
}

TEST_F(LineStyleLibDlgTest, ASixthElementAndAnEmptySaveAreRefused) {
  const std::string folder = std::string(g_folders.Path(CDataFolders::kLine)) + "/SysDef";
  MessageBoxHook::PushAnswer(IDOK);
  MessageBoxHook::PushAnswer(IDOK);
  Run([&](CLineStyleLibDlg& d) {
    Press(d, CLineStyleLibDlg::kSave);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(18164));
    for (int kind : {1, 2, 3, 5, 6}) Append(d, kind);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    const Record five = Composite(d);
    EXPECT_EQ(five[R::kCount], 5);
    Append(d, 10);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
    EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(18165));
    EXPECT_EQ(d.GetStrip().GetCount(), 6);
    EXPECT_EQ(Composite(d), five);
  });
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_empty(folder, ec) || !std::filesystem::exists(folder, ec));
}

TEST_F(LineStyleLibDlgTest, TheDialogShowsItsElementsAndTheComposite) {
  Run([&](CLineStyleLibDlg& d) {
    for (int kind : {2, 5, 8}) Append(d, kind);
    Select(d, 0);
    uitest::PumpDialogs();
    auto lit = [](HWND h, int inset) {
      int w = 0, ht = 0;
      std::vector<DWORD> px = GetWindowPixels(h, &w, &ht);
      int n = 0;
      for (int y = inset; y < ht - inset; ++y)
        for (int x = inset; x < w - inset; ++x) {
          const DWORD c = px[static_cast<size_t>(y * w + x)];
          n += c != 0 && c != GetSysColor(COLOR_BTNFACE) && c != GetSysColor(COLOR_BTNSHADOW) ? 1 : 0;
        }
      return n;
    };
    EXPECT_GT(lit(d.GetPreview().m_hWnd, 12), 0);  // a preview that draws nothing is a fault
    for (int i = 0; i < d.GetStrip().GetCount(); ++i) EXPECT_GT(lit(d.GetStrip().GetButton(i)->m_hWnd, 4), 0) << i;
    for (int k = 0; k < R::kKinds; ++k) EXPECT_GT(lit(d.GetKindButton(k).m_hWnd, 4), 0) << k;
    for (int id : {CLineStyleLibDlg::kFirstKind + 10, CLineStyleLibDlg::kFirstKind + 11})
      EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible());
    std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_line_style_dialog.png";
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, png.c_str()));
  });
}

}  // namespace
