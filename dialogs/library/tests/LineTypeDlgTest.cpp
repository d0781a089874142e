// The line type dialogs: the change dialog's list (built-in kinds, system styles,
// user line types, in that order), what OK stores for each kind and what Cancel
// keeps (golden bytes), a stored file that was deleted since; the registration
// dialog's refusals (no name, a folder in the name, too small a size, a name in use
// kept) and a line type saved, scaled and listed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "base/Folders.h"
#include "base/UnitSetting.h"
#include "dialogs/library/LineTypeDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/tool/ToolDialog.h"
#include "draw/LineStyleSet.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

using libtest::Bytes;
using uitest::DialogScript;

namespace {

namespace R = LineTypeChoiceRecord;
using C = CLineTypeChangeDlg;
using G = CLineTypeRegisterDlg;

class LineTypeDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    g_unitSetting.SetUnit(kUnitCM);
    line = g_folders.Path(CDataFolders::kLine);
    std::filesystem::remove_all(line + "/SysDef");
    std::filesystem::remove_all(line + "/UserDef");
    ASSERT_TRUE(folder.Write("Line/SysDef/Zig.ldf", libtest::LineStyleFile(0.2f)));
    ASSERT_TRUE(folder.Write("Line/UserDef/Wave.lin", libtest::ZigLineTypeFile(2.0f)));
    std::remove(ToolRecordPath("12215").c_str());
    std::remove(ToolRecordPath("12216").c_str());
    std::remove(ToolRecordPath("11103").c_str());
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    g_lineStyles.Unload();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  template <class D>
  int Run(int button, const std::function<void(D&)>& step, int32_t mode = C::kModeChange) {
    DialogScript script;
    script.Then([&](HWND dlg) {
      step(*static_cast<D*>(CWnd::FromHandlePermanent(dlg)));
      if (button && IsWindow(dlg)) uitest::Click(GetDlgItem(dlg, button));
    });
    D d;
    d.m_mode = mode;
    const int result = static_cast<int>(d.DoModal());
    EXPECT_TRUE(script.Done());
    return result;
  }
  // A click inside row `index` of the list.
  static void ClickRow(C& d, int index) {
    CRect r;
    ASSERT_TRUE(d.GetList().GetItemRect(index, &r, LVIR_BOUNDS));
    uitest::ClickAt(d.GetList().m_hWnd, 40, r.CenterPoint().y);
  }
  static std::vector<uint8_t> Stored(const char* name) { return Bytes(ToolRecordPath(name)); }
  static int16_t WordIn(const std::vector<uint8_t>& b, size_t at) {
    int16_t v = 0;
    std::memcpy(&v, b.data() + 4 + at, 2);
    return v;
  }
  static std::string TextIn(const std::vector<uint8_t>& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + 4 + at));
  }
  std::string line;
};

TEST_F(LineTypeDlgTest, TheListHoldsTheBuiltInKindsThenTheSystemThenTheUserTypes) {
  ASSERT_TRUE(folder.Write("Line/SysDef/Alpha.LDF", libtest::LineStyleFile(0.3f)));
  Run<C>(IDCANCEL, [&](C& d) {
    CLineStyleList& list = d.GetList();
    ASSERT_EQ(list.GetEntryCount(), 6);
    const int16_t kinds[] = {0, 1, 2, 3, 3, 4};
    const char* names[] = {"Solid line", "Dashed line", "Dash-dot line", "Alpha", "Zig", "Wave"};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(list.GetEntry(i)->kind, kinds[i]);
      EXPECT_EQ(list.EntryName(i), names[i]);
    }
    EXPECT_EQ(list.GetEntry(6), nullptr);
    EXPECT_EQ(list.GetEntry(-1), nullptr);
    // No record: the first entry, its name above the list.
    EXPECT_EQ(list.m_picked, 0);
    EXPECT_EQ(uitest::Text(d.m_hWnd, C::kCurrent), "Solid line");
  });
}

TEST_F(LineTypeDlgTest, OkStoresTheChosenEntryAndCancelTheRecordAsLoaded) {
  const std::string ldf = line + "/SysDef/Zig.ldf", lin = line + "/UserDef/Wave.lin";
  const std::vector<uint8_t> style = Bytes(ldf);
  ASSERT_EQ(style.size(), R::kStyleSize);
  // A built-in kind.
  Run<C>(IDOK, [&](C& d) {
    ClickRow(d, 2);
    EXPECT_EQ(uitest::Text(d.m_hWnd, C::kCurrent), "Dash-dot line");
  });
  std::vector<uint8_t> b = Stored("12215");
  ASSERT_EQ(b.size(), 4 + R::kSize);
  float size = 0;
  std::memcpy(&size, b.data(), 4);
  EXPECT_EQ(size, 356.0f);
  EXPECT_EQ(WordIn(b, R::kKind), 2);
  EXPECT_EQ(WordIn(b, R::kExit), kExitOk);
  // A system style: its whole file in the style area, the path over its end.
  Run<C>(IDOK, [&](C& d) {
    EXPECT_EQ(d.GetList().m_picked, 2);  // the stored choice shown again
    ClickRow(d, 3);
  });
  b = Stored("12215");
  EXPECT_EQ(WordIn(b, R::kKind), 3);
  EXPECT_TRUE(std::equal(style.begin(), style.begin() + (R::kPath - R::kStyle), b.begin() + 4 + R::kStyle));
  EXPECT_EQ(TextIn(b, R::kPath), ldf);
  // A user type: kind 3, its path; the style area before the path as it was.
  Run<C>(IDOK, [&](C& d) {
    EXPECT_EQ(d.GetList().m_picked, 3);
    EXPECT_EQ(uitest::Text(d.m_hWnd, C::kCurrent), "Zig");
    ClickRow(d, 4);
  });
  const std::vector<uint8_t> user = Stored("12215");
  EXPECT_EQ(WordIn(user, R::kKind), 3);
  EXPECT_EQ(TextIn(user, R::kPath), lin);
  EXPECT_TRUE(std::equal(style.begin(), style.begin() + (R::kPath - R::kStyle), user.begin() + 4 + R::kStyle));
  // Cancel after another click: the record as it was loaded, with 8.
  Run<C>(IDCANCEL, [&](C& d) { ClickRow(d, 1); });
  std::vector<uint8_t> cancelled = Stored("12215");
  EXPECT_EQ(WordIn(cancelled, R::kExit), kExitCancel);
  cancelled[4 + R::kExit] = user[4 + R::kExit];
  EXPECT_EQ(cancelled, user);
  // Mode 2 keeps its own record.
  Run<C>(IDOK, [&](C& d) { ClickRow(d, 1); }, C::kModeCurrent);
  EXPECT_EQ(WordIn(Stored("12216"), R::kKind), 1);
}

TEST_F(LineTypeDlgTest, AStoredFileDeletedSinceStaysTheChoiceUntilAnotherIsMade) {
  const std::string gone = line + "/UserDef/Gone.lin";
  ASSERT_TRUE(folder.Write("Line/UserDef/Gone.lin", libtest::ZigLineTypeFile(1.0f)));
  Run<C>(IDOK, [&](C& d) { ClickRow(d, 3 + 1); });  // SysDef Zig, then Gone, Wave
  ASSERT_EQ(TextIn(Stored("12215"), R::kPath), gone);
  std::filesystem::remove(gone);
  const std::vector<uint8_t> before = Stored("12215");
  Run<C>(IDOK, [&](C& d) {
    EXPECT_EQ(d.GetList().m_picked, -1);  // no listed row is the stored choice
    EXPECT_EQ(uitest::Text(d.m_hWnd, C::kCurrent), "Gone");
  });
  // OK alone leaves the choice as it was (kind 3 and its path), not the solid line.
  EXPECT_EQ(Stored("12215"), before);
  Run<C>(IDOK, [&](C& d) { ClickRow(d, 0); });
  EXPECT_EQ(WordIn(Stored("12215"), R::kKind), 0);
}

TEST_F(LineTypeDlgTest, RegistrationRefusesWhatCannotBeSavedAndSavesAScaledListedType) {
  const auto fill = [](G& d, const char* name, const char* width, const char* height) {
    d.SetDlgItemText(G::kName, name);
    d.SetDlgItemText(G::kWidth, width);
    d.SetDlgItemText(G::kHeight, height);
  };
  struct Refusal {
    const char* what;
    const char* name;
    const char* width;
    const char* height;
    int focus;
  };
  const Refusal refusals[] = {{"no name", "", "4", "4", G::kName},
                              {"a folder in the name", "../Wave", "4", "4", G::kName},
                              {"too narrow", "Wide", "0.1", "4", G::kWidth},
                              {"too low", "Wide", "4", "abc", G::kHeight}};
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    Run<G>(IDCANCEL, [&](G& d) {
      fill(d, r.name, r.width, r.height);
      uitest::Click(d.GetDlgItem(IDOK)->m_hWnd);
      EXPECT_TRUE(IsWindow(d.m_hWnd));
      EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
      EXPECT_EQ(uitest::FocusId(), r.focus);
    });
    EXPECT_EQ(WordIn(Stored("11103"), 0), kExitCancel);
    EXPECT_FALSE(std::filesystem::exists(line + "/UserDef/Wide.lin"));
  }
  // A name in use, refused with No: the old file stays, the dialog open.
  const std::vector<uint8_t> wave = Bytes(line + "/UserDef/Wave.lin");
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDNO);
  Run<G>(IDCANCEL, [&](G& d) {
    fill(d, "Wave", "4", "4");
    uitest::Click(d.GetDlgItem(IDOK)->m_hWnd);
    EXPECT_TRUE(IsWindow(d.m_hWnd));
  });
  EXPECT_EQ(Bytes(line + "/UserDef/Wave.lin"), wave);
  // Saved: the motif (a zigzag 2 long, 1 high) scaled by the smaller factor, 4 / 2,
  // listed in the library and by the change dialog.
  g_lineStyles.LoadSystemLineStyles();
  EXPECT_EQ(Run<G>(0, [&](G& d) {
              CLineTypeItem zig;
              std::vector<uint8_t> bytes = Bytes(line + "/UserDef/Wave.lin");
              ASSERT_EQ(zig.ReadBytes(bytes, nullptr), 0);
              d.GetPreview().m_lineType.SetMotif({zig.GetPrimitive(0)}, FPoint{0, 0}, FPoint{2, 0});
              fill(d, "Wide", "4", "8");
              uitest::Click(d.GetDlgItem(IDOK)->m_hWnd);
            }),
            IDOK);
  EXPECT_EQ(WordIn(Stored("11103"), 0), kExitOk);
  const std::string wide = line + "/UserDef/Wide.lin";
  CLineTypeItem saved;
  ASSERT_EQ(saved.ReadBytes(Bytes(wide), nullptr), 0);
  EXPECT_FLOAT_EQ(saved.GetPeriod(), 4.0f);
  EXPECT_GE(g_lineStyles.m_lineTypes.Find(wide.c_str()), 0);
  Run<C>(IDCANCEL, [&](C& d) { EXPECT_EQ(d.GetList().EntryName(d.GetList().GetEntryCount() - 1), "Wide"); });
}

}  // namespace
