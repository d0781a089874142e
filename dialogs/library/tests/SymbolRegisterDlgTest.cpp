// The symbol registration dialog: the record OK writes (golden bytes from its layout),
// Esc after an earlier OK, saving under a new name with ".sym", a failed save that
// lists nothing, the file keeping the origin of its save, and the preview's picture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "base/Folders.h"
#include "dialogs/library/SymbolRegisterDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/tool/ToolDialog.h"
#include "draw/LineStyleSet.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"

using libtest::Bytes;
using uitest::DialogScript;

namespace {

namespace R = SymbolRegisterRecord;

// A symbol of one line and a three-point polyline.
void Fill(CSymbolItem& s) {
  s.m_count = 2;
  s.m_primitives[0].kind = 2;
  const float line[4] = {0, 0, 2, 1};
  std::memcpy(s.m_primitives[0].values, line, sizeof line);
  s.m_primitives[1].kind = 8;
  const int16_t three = 3;
  std::memcpy(s.m_primitives[1].block, &three, 2);
  const float poly[6] = {0, 1, 1, 2, 2, 0};
  std::memcpy(s.m_primitives[1].values, poly, sizeof poly);
}

std::vector<uint8_t> Golden(std::initializer_list<int16_t> words) {
  std::vector<uint8_t> g(4, 0);
  const float size = 12.0f;
  std::memcpy(g.data(), &size, 4);
  for (int16_t w : words) {
    g.push_back(static_cast<uint8_t>(w & 0xFF));
    g.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
  }
  return g;
}

class SymbolRegisterDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    userDef = std::string(g_folders.Path(CDataFolders::kSymbol)) + "/UserDef";
    std::filesystem::create_directories(userDef);
  }
  int Run(const std::function<void(CSymbolRegisterDlg&, HWND)>& step) {
    DialogScript script;
    script.Then([&](HWND dlg) { step(*static_cast<CSymbolRegisterDlg*>(CWnd::FromHandlePermanent(dlg)), dlg); });
    CSymbolRegisterDlg d;
    Fill(d.GetSymbol());
    int result = static_cast<int>(d.DoModal());
    EXPECT_TRUE(script.Done());
    return result;
  }
  std::string userDef;
};

TEST_F(SymbolRegisterDlgTest, OkWritesTheRecordOfItsLayoutAndEscWritesEight) {
  struct Row {
    const char* name;
    std::vector<int> clicks;
    int button;
    std::vector<uint8_t> golden;
  };
  const Row rows[] = {
      {"first use: the middle of the symbol, no direction", {}, IDOK, Golden({0, 0, 1, 1, 0, 7})},
      {"right, top, pointing left, sized by its height", {1034, 1037, 1041, 1044}, IDOK, Golden({1, 0, 2, 2, 3, 7})},
      // Caught: Esc leaving the earlier OK's 7, so the command ran on.
      {"Esc after that OK", {}, IDCANCEL, Golden({1, 0, 2, 2, 3, 8})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Run([&](CSymbolRegisterDlg&, HWND dlg) {
      for (int id : r.clicks) uitest::Click(GetDlgItem(dlg, id));
      if (r.button == IDCANCEL) uitest::Press(VK_ESCAPE);
      else uitest::Click(GetDlgItem(dlg, r.button));
    });
    EXPECT_EQ(Bytes(ToolRecordPath("11101")), r.golden);
  }
}

TEST_F(SymbolRegisterDlgTest, SavingWritesTheSymbolAndListsItOnlyWhenWritten) {
  struct Row {
    const char* name;
    std::string typed;
    std::string file;  // empty: nothing written
    int listedMore;
  };
  const Row rows[] = {
      {"a new name takes .sym", userDef + "/Star.txt", userDef + "/Star.sym", 1},
      {"a file that cannot be made is not listed", userDef + "/no/such/folder/Bad", "", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int before = g_lineStyles.m_symbols.GetItemCount();
    Run([&](CSymbolRegisterDlg&, HWND dlg) {
      uitest::Click(GetDlgItem(dlg, 1034));  // right
      CommonDialogHook::PushFiles({r.typed.c_str()});
      uitest::Click(GetDlgItem(dlg, CSymbolRegisterDlg::kSave));
      uitest::Click(GetDlgItem(dlg, 1032));  // left, after the save
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    EXPECT_EQ(g_lineStyles.m_symbols.GetItemCount() - before, r.listedMore);
    if (r.file.empty()) continue;
    CSymbolItem saved;
    saved.SetName(r.file.c_str());
    ASSERT_EQ(saved.LoadSymbolLibrary(CSymbolItem::kKindUser), 0);
    EXPECT_EQ(saved.m_count, 2);
    EXPECT_EQ(saved.m_attributes[0], 2);  // the origin chosen when it was saved
  }
}

TEST_F(SymbolRegisterDlgTest, ThePreviewShowsTheSymbolWithItsMarks) {
  Run([&](CSymbolRegisterDlg& d, HWND dlg) {
    uitest::Click(GetDlgItem(dlg, 1039));  // pointing up: a second mark
    uitest::PumpDialogs();
    HWND preview = GetDlgItem(dlg, CSymbolRegisterDlg::kPreview);
    int w = 0, h = 0;
    std::vector<DWORD> px = GetWindowPixels(preview, &w, &h);
    int lit = 0;
    for (DWORD c : px) lit += c != 0 ? 1 : 0;
    EXPECT_GT(lit, 0);
    std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_symbol_register.png";
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, png.c_str()));
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
}

}  // namespace
