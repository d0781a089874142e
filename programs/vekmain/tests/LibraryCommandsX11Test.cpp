// The library commands in the studio shown on a private Xvfb, chosen from the
// Construct menu (the curve library from the Curves menu, the line type of new
// elements from its own) with the mouse as a person would: each library dialog opens over the
// sample with its folder's libraries, a picture of the screen is taken
// (pictures/studio_*.png), and its OK or Cancel writes the command's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "studio/StudioController.h"
#include "dialogs/tool/ToolDialog.h"
#include "dialogs/library/LineStyleLibDlg.h"
#include "draw/DashPattern.h"
#include "draw/SymbolLibrary.h"
#include "formula/CommandScript.h"
#include "formula/CurveSet.h"
#include "pattern/Shape.h"
#include "programs/vekmain/MainFrame.h"
#include "studio/StyleFile.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Picture.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "testkit/CurveFamilies.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kConstructMenu = 5;
constexpr UINT kTextLibrary = 11009;
constexpr UINT kTextTable = 11010;
constexpr UINT kInputMark = 11109;
constexpr UINT kLineTypeLibrary = 11108;
constexpr UINT kLineStyleLibrary = 16083;
constexpr UINT kCurvesMenu = 4;
constexpr UINT kCurveLibrary = 10603;
constexpr UINT kCurveBoard = 10606;
constexpr UINT kBoardHalfRound = 10026;
constexpr UINT kBoardPiece = 10030;
constexpr UINT kLineKindMenu = 9;
constexpr UINT kCurrentLineType = 12216;

// A family of three arcs between (0, 0) and (10, 0), `rise` apart, in its ".crv" form.
std::string ArcFile(float rise) { return CurveFileBytes(ArcFamily(3, rise), kCurveFileCrv); }

// A board curve 20 units wide in its ".crb" form; its reference point is its box's
// centre.
std::string BoardCurve() {
  return CurveFileBytes(OneCurveFamily({{0, 0}, {4, 5}, {10, 7}, {16, 5}, {20, 0}}, {10, 3.5f}), kCurveFileCrb);
}

// A system symbol of strokes in its file form (version 4): a plus and more.
std::string StrokeSymbol(float length, int strokes) {
  CSymbolItem s;
  s.m_kind = CSymbolItem::kKindSystem;
  s.m_count = static_cast<int16_t>(strokes);
  for (int i = 0; i < strokes; ++i) {
    const int16_t kind = static_cast<int16_t>(i % 2 + 1);
    const float a = length / static_cast<float>(i / 2 + 1);
    std::memcpy(s.m_records[i], &kind, 2);
    std::memcpy(s.m_records[i] + 4, &a, 4);
  }
  std::vector<uint8_t> bytes = s.ToBytes();
  return std::string(bytes.begin(), bytes.end());
}

// A text table of two rows in its file form (1151 bytes).
std::string TwoRows() {
  std::string b(1151, '\0');
  b.replace(16, 6, "SIZE &");
  b.replace(16 + 33, 5, "STYLE");
  const float h = 1.5f;
  std::memcpy(&b[544], &h, 4);
  std::memcpy(&b[548], &h, 4);
  b.replace(608, 1, "M");
  b[0] = b[1] = 1;
  return b;
}

// A text library of three texts in its file form: the count, then 64-byte entries.
std::string ThreeTexts() {
  std::string bytes("\x03\x00", 2);
  for (const char* t : {"FRONT", "BACK", "SLEEVE"}) {
    std::string entry(64, '\0');
    entry.replace(0, std::strlen(t), t);
    bytes += entry;
  }
  return bytes;
}

// A line style of a solid centre line and a zigzag of the unit beside it (352 bytes).
std::string ZigzagStyle(float unit) {
  uint8_t data[CDashPattern::kDataSize] = {};
  data[4] = 2;
  CDashPattern::StoreComponent(data, 0, DashComponent{kDashSolid, 0, 0, 0});
  CDashPattern::StoreComponent(data, 1, DashComponent{kDashZigzag, 0.3f, unit, 0.15f});
  return std::string(reinterpret_cast<const char*>(data), sizeof data);
}

struct Shot {
  std::string server, path;
  int button = IDOK;
  bool written = false;
  int opened = 0;
};

void TakeAndConfirm(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  uitest::PumpFor(600);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  ::SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(shot->button), 0);
}

// The line-style library composed as a user does: three kinds appended with ">>",
// the composite selected, the screen pictured, then OK.
void ComposeAndClose(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  auto click = [&](int id) {
    ::SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(::GetDlgItem(dlg, id)));
  };
  for (int kind : {2, 5, 9}) {
    click(CLineStyleLibDlg::kFirstKind + kind - 1);
    click(CLineStyleLibDlg::kAppend);
  }
  auto* d = static_cast<CLineStyleLibDlg*>(CWnd::FromHandlePermanent(dlg));
  if (d != nullptr && d->GetStrip().GetButton(0) != nullptr)
    d->GetStrip().SendMessage(WM_LIBRARY_BUTTON, kToggleClicked, reinterpret_cast<LPARAM>(d->GetStrip().GetButton(0)));
  uitest::PumpFor(600);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

class LibraryCommandsX11Test : public ViewCommandsX11 {
 protected:
  // The command chosen from the Construct menu of the studio on the sample; its
  // dialog pictured and confirmed. The record its OK wrote.
  std::vector<uint8_t> ConfirmFromMenu(UINT command, const std::string& picture, int button = IDOK,
                                       UINT menu = kConstructMenu) {
    Shot shot{m_server, m_pictures + "/" + picture, button};
    SetModalDialogHook(&TakeAndConfirm, &shot);
    EXPECT_TRUE(FromMenu(menu, command));
    uitest::PumpFor(500);
    SetModalDialogHook(nullptr, nullptr);
    EXPECT_EQ(shot.opened, 1);
    EXPECT_TRUE(shot.written);
    std::ifstream in(ToolRecordPath(std::to_string(command).c_str()), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void End() {
    EndStudio();
    ShutDownDisplay();
    InitDisplay(DisplayKind::kHeadless);
  }
};

TEST_F(LibraryCommandsX11Test, TheTextLibraryFromTheConstructMenu) {
  ASSERT_TRUE(m_folder.Write("Text/Labels.czl", ThreeTexts()));
  VK_BODICE_STUDIO_ON_XVFB(server);
  // OK recorded the library it showed, with the exit word 7.
  const std::vector<uint8_t> record = ConfirmFromMenu(kTextLibrary, "studio_text_library.png");
  ASSERT_EQ(record.size(), 4u + 258u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 4)), std::string(m_folder / "Text/Labels.czl"));
  EXPECT_EQ(record[260], 7);
  End();
}

TEST_F(LibraryCommandsX11Test, TheTextTableFromTheConstructMenu) {
  ASSERT_TRUE(m_folder.Write("Text/Label.wzf", TwoRows()));
  VK_BODICE_STUDIO_ON_XVFB(server);
  const std::vector<uint8_t> record = ConfirmFromMenu(kTextTable, "studio_text_table.png");
  ASSERT_EQ(record.size(), 4u + 1409u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 4)), std::string(m_folder / "Text/Label.wzf"));
  EXPECT_EQ(record[260], 7);
  End();
}

TEST_F(LibraryCommandsX11Test, TheSymbolLibraryOfTheInputMarkFromTheConstructMenu) {
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(m_folder.Write("Symbol/SysDef/Mark" + std::to_string(i) + ".sdf", StrokeSymbol(0.8f + 0.1f * i, 2 + i % 3)));
  }
  VK_BODICE_STUDIO_ON_XVFB(server);
  // Cancelled: the record is written with 8 and the command ends.
  const std::vector<uint8_t> record = ConfirmFromMenu(kInputMark, "studio_symbol_library.png", IDCANCEL);
  ASSERT_EQ(record.size(), 4u + 458u);
  EXPECT_EQ(record[4 + 456], 8);
  End();
}

TEST_F(LibraryCommandsX11Test, TheLineTypeLibraryFromTheConstructMenu) {
  for (int i = 0; i < 7; ++i)
    ASSERT_TRUE(m_folder.Write("Line/SysDef/Style" + std::to_string(i) + ".ldf", ZigzagStyle(0.12f + 0.04f * i)));
  VK_BODICE_STUDIO_ON_XVFB(server);
  const std::vector<uint8_t> record = ConfirmFromMenu(kLineTypeLibrary, "studio_line_type_library.png");
  ASSERT_EQ(record.size(), 4u + 260u);
  EXPECT_EQ(record[4 + 2], 7);  // the exit word at offset 2
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 8)), std::string(m_folder / "Line/SysDef/Style0.ldf"));
  End();
}

TEST_F(LibraryCommandsX11Test, TheCurveLibraryFromTheCurvesMenu) {
  for (int i = 0; i < 8; ++i)
    ASSERT_TRUE(m_folder.Write("Curve/Family" + std::to_string(i) + ".crv", ArcFile(0.5f + 0.25f * i)));
  VK_BODICE_STUDIO_ON_XVFB(server);
  // OK at once: the first file, chosen when the dialog opened, with 7.
  const std::vector<uint8_t> record = ConfirmFromMenu(kCurveLibrary, "studio_curve_library.png", IDOK, kCurvesMenu);
  ASSERT_EQ(record.size(), 4u + 258u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 4)), std::string(m_folder / "Curve/Family0.crv"));
  EXPECT_EQ(record[4 + 256], 7);
  End();
}

TEST_F(LibraryCommandsX11Test, TheLineTypeOfNewElementsFromItsMenu) {
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(m_folder.Write("Line/SysDef/Style" + std::to_string(i) + ".ldf", ZigzagStyle(0.12f + 0.04f * i)));
  VK_BODICE_STUDIO_ON_XVFB(server);
  // No record before: the solid line, kept by OK with 7.
  std::remove(ToolRecordPath("12216").c_str());
  const std::vector<uint8_t> record = ConfirmFromMenu(kCurrentLineType, "studio_line_type_change.png", IDOK, kLineKindMenu);
  ASSERT_EQ(record.size(), 4u + 356u);
  EXPECT_EQ(record[4], 0);
  EXPECT_EQ(record[4 + 354], 7);
  End();
}

TEST_F(LibraryCommandsX11Test, TheLineStyleLibraryFromTheConstructMenu) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Shot shot{m_server, m_pictures + "/studio_line_style_library.png"};
  SetModalDialogHook(&ComposeAndClose, &shot);
  EXPECT_TRUE(FromMenu(kConstructMenu, kLineStyleLibrary));
  uitest::PumpFor(500);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(shot.opened, 1);  // the dialog, not the note that it is not built
  EXPECT_TRUE(shot.written);
  End();
}

// The curve board from the Curves menu: its dialog lists the board file and OK takes
// it; the board follows the pointer, is put down left of the bodice, turned half round
// with its bar's button, and the piece between its ends is placed below it with the
// bar's placing button (pictures/studio_curve_board_*.png). The right button ends the
// board and its bar goes.
TEST_F(LibraryCommandsX11Test, TheCurveBoardFromTheCurvesMenu) {
  ASSERT_TRUE(m_folder.Write("Curve/Hip.crb", BoardCurve()));
  VK_BODICE_STUDIO_ON_XVFB(server);
  ASSERT_TRUE(Typed("ZO"));
  auto* frame = dynamic_cast<CMainFrame*>(Frame());
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->IsBoardBarVisible());
  Shot shot{m_server, m_pictures + "/studio_curve_board_library.png"};
  SetModalDialogHook(&TakeAndConfirm, &shot);
  EXPECT_TRUE(FromMenu(kCurvesMenu, kCurveBoard));
  uitest::PumpFor(500);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(shot.opened, 1);
  CCommandScript* board = g_designController.GetCurrentScript();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->GetCommandId(), kCurveBoard);
  EXPECT_TRUE(frame->IsBoardBarVisible());
  const auto boardPoints = [&]() {
    std::vector<FPoint> out;
    int16_t kind = 0, count = 0;
    FPoint* p = nullptr;
    if (board->CopyStoredCurve(0, &kind, &count, &p) == 0) out.assign(p, p + count);
    FreeMem(p);
    return out;
  };

  // Put down in the free band left of the bodice, its box centred on the click.
  CRect client;
  View()->GetClientRect(&client);
  float left = 0, top = 0, right = 0, bottom = 0;
  View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
  View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
  const FPoint at{left + (right - left) * 0.14f, (top + bottom) / 2 + (top - bottom) * 0.15f};
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(at.x + 3, at.y + 3)));
  uitest::PumpFor(300);
  ASSERT_TRUE(Click(at.x, at.y));
  std::vector<FPoint> placed = boardPoints();
  ASSERT_EQ(placed.size(), 5u);
  // One pixel of rounding between the click and its world point.
  const float pixel = std::fabs(right - left) / static_cast<float>(client.Width());
  EXPECT_NEAR((placed.front().x + placed.back().x) / 2, at.x, 2 * pixel);

  // The bar's buttons, clicked on the screen.
  const auto press = [&](UINT id) {
    const int index = frame->m_wndToolBar.CommandToIndex(id);
    if (index < 0) return false;
    CRect r;
    frame->m_wndToolBar.GetItemRect(index, &r);
    // The pointer first, then the click: the view lets the pointer go when it sees it
    // leave, and a click sent with the move could still reach the view.
    const std::string where = uitest::At(frame->m_wndToolBar.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    if (!uitest::RunTool(m_server, "mousemove " + where)) return false;
    uitest::PumpFor(300);
    const bool ok = uitest::RunTool(m_server, "click 1");
    uitest::PumpFor(600);
    return ok;
  };
  ASSERT_TRUE(press(kBoardHalfRound));
  // Half round about the centre of its points' box.
  const std::vector<FPoint> turned = boardPoints();
  ASSERT_EQ(turned.size(), 5u);
  FPoint lo = placed[0], hi = placed[0];
  for (const FPoint& p : placed) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  for (size_t i = 0; i < turned.size(); ++i) {
    EXPECT_NEAR(turned[i].x, lo.x + hi.x - placed[i].x, 0.01f) << i;
    EXPECT_NEAR(turned[i].y, lo.y + hi.y - placed[i].y, 0.01f) << i;
  }

  // Over the bodice at the view's centre, where the board crosses the pattern's
  // lines: taken up with a click and put down there, turned half round (a nested
  // command), the view painted again, turned back and put down where it was. The
  // turn leaves the board drawn once, as a paint draws it.
  const auto picture = [&]() {
    int width = 0, height = 0;
    return GetWindowPixels(View()->m_hWnd, &width, &height);
  };
  const auto moveTo = [&](FPoint p) {
    ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(p.x + 3 * pixel, p.y + 3 * pixel)));
    uitest::PumpFor(300);
    ASSERT_TRUE(Click(p.x, p.y));
  };
  const FPoint middle{(left + right) / 2, (top + bottom) / 2};
  ASSERT_TRUE(Click(at.x, at.y));
  ASSERT_NO_FATAL_FAILURE(moveTo(middle));
  ASSERT_TRUE(press(kBoardHalfRound));
  const std::vector<DWORD> turnedThere = picture();
  EXPECT_TRUE(uitest::WriteScreenPng(m_server, m_pictures + "/studio_curve_board_over_bodice.png"));
  View()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  uitest::PumpFor(300);
  EXPECT_TRUE(picture() == turnedThere) << "the board drawn otherwise than a paint draws it";
  ASSERT_TRUE(press(kBoardHalfRound));
  ASSERT_TRUE(Click(middle.x, middle.y));
  ASSERT_NO_FATAL_FAILURE(moveTo(at));
  const std::vector<FPoint> back = boardPoints();
  ASSERT_EQ(back.size(), turned.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_NEAR(back[i].x, turned[i].x, 2 * pixel) << i;
    EXPECT_NEAR(back[i].y, turned[i].y, 2 * pixel) << i;
  }

  CStyleFile* style = ActiveDoc()->GetStyle();
  const int32_t before = style->GetMaxElementNumber();
  ASSERT_TRUE(press(kBoardPiece));
  const float drop = (top - bottom) * 0.3f;
  ASSERT_TRUE(Click(back.front().x, back.front().y));
  ASSERT_TRUE(Click(back.back().x, back.back().y));
  ASSERT_TRUE(Click(back.back().x, back.back().y - drop));
  ASSERT_TRUE(Click(back.front().x, back.front().y - drop));
  uitest::PumpFor(600);
  EXPECT_TRUE(uitest::WriteScreenPng(m_server, m_pictures + "/studio_curve_board_placement.png"));
  ASSERT_EQ(style->GetMaxElementNumber(), before + 1);
  CShape shape;
  const int32_t piece = style->GetPieceTable().GetCurrentPiece();
  ASSERT_NE(g_designController.GetElement(PackElementId(before + 1, piece, 0), shape), 0);
  EXPECT_EQ(shape.GetType(), kGeomSmoothCurve);
  EXPECT_EQ(g_designController.GetCurrentScript(), board);

  ASSERT_TRUE(Click(at.x, at.y, 3));
  EXPECT_EQ(g_designController.GetCurrentScript(), nullptr);
  EXPECT_FALSE(frame->IsBoardBarVisible());
  End();
}

}  // namespace
