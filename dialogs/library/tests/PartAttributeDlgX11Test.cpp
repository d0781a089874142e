// The piece attribute dialog as a real window under a private Xvfb, leaving its
// pictures under the build folder (dialogs/pictures/<name>.png): the piece copy
// placement's mode with two material rows and its options, the piece making's mode
// with the grain length given as a length, and the attribute change of three picked
// pieces with its apply switches, the height switched on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/library/PartAttributeDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/library/tests/PieceSquares.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;
using D = CPartAttributeDlg;

// A stored record for `name`: block 0 with a name, two material rows (the second
// without a value), a note, the grain length definition and arrow kind.
void Store(const char* name, int16_t definition, int16_t kind) {
  CToolRecord r(D::kRecordSize);
  uint8_t* b = r.Data() + D::kFirstBlock;
  const auto word = [&](size_t at, int16_t v) { std::memcpy(b + at, &v, 2); };
  const auto real = [&](size_t at, float v) { std::memcpy(b + at, &v, 4); };
  std::strcpy(reinterpret_cast<char*>(b + D::kName), "Front");
  word(D::kRows, 2);
  std::strcpy(reinterpret_cast<char*>(b + D::kRowNames), "Cotton");
  std::strcpy(reinterpret_cast<char*>(b + D::kRowNames + 32), "Lining");
  word(D::kRowCounts, 2);
  word(D::kRowCounts + 2, 1);
  real(D::kRowValues, 1.5f);
  real(D::kRowValues + 4, -1);
  std::strcpy(reinterpret_cast<char*>(b + D::kNote), "Cut on fold");
  real(D::kHeight, 0.8f);
  word(D::kLengthDef, definition);
  real(D::kLengthValue, definition == 1 ? 0.5f : 12.0f);
  word(D::kGrainKind, kind);
  word(D::kVariant, 1);
  ASSERT_TRUE(r.Write(name));
}

}  // namespace

TEST(PartAttributeDlgX11Test, TheDialogOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&libtest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  g_unitSetting.SetUnit(kUnitCM);
  Store("11246", 1, -2);
  Store("11233", 2, 4);
  const struct {
    const char* name;
    int mode;
  } cases[] = {{"piece_attributes_place", D::kModePlace}, {"piece_attributes_make", D::kModeMake}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D d;
    d.m_mode = c.mode;
    ASSERT_TRUE(d.Create(D::IDD));
    d.ShowWindow(SW_SHOW);
    PumpFor(400);
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot(c.name).c_str()));
    d.DestroyWindow();
  }
  PieceSquares squares;
  ASSERT_TRUE(squares.Open());
  for (int k = 0; k < 3; ++k) squares.Square(k, "P");
  squares.Commit();
  squares.Change({0, 1, 2}, [](HWND dlg) {
    CheckDlgButton(dlg, 2036, BST_CHECKED);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(2036, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, 2036)));
    PumpFor(400);
    EXPECT_TRUE(WriteWindowPng(dlg, Shot("piece_attributes_three_pieces").c_str()));
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  squares.Close();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
