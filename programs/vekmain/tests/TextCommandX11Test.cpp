// The text input command in the studio shown on a private Xvfb, driven as a person
// would: chosen from the Construct menu with the mouse, its text dialog shown over
// the bodice and confirmed, the text shown at the cursor, placed by a click on the
// bodice and the placing ended by a right click; then the text modification picks it
// and its dialog lists it. Pictures of the dialog, of the text following the cursor,
// after it was placed and of the modification's dialog (pictures/studio_text_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "studio/StudioController.h"
#include "control/ParamBranches.h"
#include "platform/ui/DialogManager.h"
#include "pattern/Shape.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "tools/text/TextTool.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kConstructMenu = 5;
constexpr UINT kTextInput = 11001, kTextModify = 11004;
constexpr int kFirstTextEdit = 2307;  // the text of the dialog's first text

class TextCommandX11Test : public ViewCommandsX11 {
 protected:
  bool Shot(const std::string& name, bool repaint) {
    if (repaint) View()->Invalidate();
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_text_" + name + ".png");
  }
  // The text dialog the command opens: its picture over the bodice, then its OK.
  struct DialogShot {
    std::string server, path;
    int opened = 0;
    bool written = false;
    std::string firstText{};  // what the dialog shows of the first text
  };
  static void ShootAndConfirm(HWND dlg, void* context) {
    auto* shot = static_cast<DialogShot*>(context);
    ++shot->opened;
    uitest::PumpFor(500);
    shot->written = uitest::WriteScreenPng(shot->server, shot->path);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  }
  static void ShootAndCancel(HWND dlg, void* context) {
    auto* shot = static_cast<DialogShot*>(context);
    ++shot->opened;
    uitest::PumpFor(500);
    char text[64] = {};
    ::GetDlgItemText(dlg, kFirstTextEdit, text, sizeof text);
    shot->firstText = text;
    shot->written = uitest::WriteScreenPng(shot->server, shot->path);
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  }
};

TEST_F(TextCommandX11Test, ATextPlacedFromTheConstructMenuInTheRunningStudio) {
  VK_BODICE_STUDIO_ON_XVFB(server);

  // What the text dialog leaves when confirmed: "FRONT", 2 cm high, centred.
  CParRecord dialog(TextParams::kSize);
  uint8_t* rec = dialog.Bytes().data() + TextParams::kRecord;
  RecSetI16(rec, TextRec::kHAlign, 2);
  RecSetI16(rec, TextRec::kVAlign, 2);
  RecSetF32(rec, TextRec::kHeight, 2);
  std::memcpy(rec + TextRec::kText, "FRONT", 5);
  dialog.SetWord(TextParams::kState, 7);
  ASSERT_TRUE(dialog.Write(kTextInput, static_cast<int32_t>(TextParams::kSize)));

  CRect client;
  View()->GetClientRect(&client);
  float left = 0, top = 0, right = 0, bottom = 0;
  View()->GetPainter().ViewToWorld(client.left, client.bottom, &left, &bottom);
  View()->GetPainter().ViewToWorld(client.right, client.top, &right, &top);
  const float x = left + (right - left) * 0.4f, y = bottom + (top - bottom) * 0.45f;
  CStyleFile* style = ActiveDoc()->GetStyle();
  const int32_t before = style->GetMaxElementNumber();

  // The dialog shows what the record holds; its OK keeps it.
  DialogShot dialogShot{m_server, m_pictures + "/studio_text_dialog.png"};
  SetModalDialogHook(&ShootAndConfirm, &dialogShot);
  ASSERT_TRUE(FromMenu(kConstructMenu, kTextInput));
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(x, y)));
  uitest::PumpFor(800);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(dialogShot.opened, 1);
  EXPECT_TRUE(dialogShot.written);
  ASSERT_TRUE(Shot("0_following", false));
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(x, y) + " click 1"));
  uitest::PumpFor(800);
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(x, y) + " click 3"));
  uitest::PumpFor(1000);
  // The right button ended the command: the view lets go of the pointer it held for
  // the text following it, with no move of the mouse, so the menu takes the next click.
  EXPECT_EQ(g_designController.GetCurrentScript(), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr) << "the view still holds the pointer";
  ASSERT_TRUE(Shot("1_placed", true));

  bool found = false;
  const int32_t master = style->GetMasterPiece();
  for (int32_t n = style->GetMaxElementNumber(); n > before && !found; --n) {
    CShape shape;
    if (style->GetElementShape(PackElementId(n, master, 0), shape) == 0 || shape.GetType() != kGeomText) continue;
    const auto* data = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
    float p[2] = {};
    shape.GetPoints(p);
    found = data != nullptr && std::strcmp(reinterpret_cast<const char*>(data + TextRec::kText), "FRONT") == 0;
    EXPECT_NEAR(p[0], x, 0.05f * (right - left));
    EXPECT_NEAR(p[1], y, 0.05f * (top - bottom));
  }
  EXPECT_TRUE(found) << "no text \"FRONT\" was placed";

  // The text modified, from the menu at once: picked on the bodice and the picking
  // ended with the right button, the dialog lists it in its second mode; pictured,
  // then cancelled.
  DialogShot modifyShot{m_server, m_pictures + "/studio_text_modify_dialog.png"};
  SetModalDialogHook(&ShootAndCancel, &modifyShot);
  const int modifyMenu = MenuOf(kTextModify);
  ASSERT_GE(modifyMenu, 0) << "no menu holds the text modification";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(modifyMenu), kTextModify));
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(x, y) + " click 1"));
  uitest::PumpFor(800);
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(x, y) + " click 3"));
  uitest::PumpFor(1500, [&] { return modifyShot.opened > 0; });
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(modifyShot.opened, 1);
  EXPECT_TRUE(modifyShot.written);
  EXPECT_EQ(modifyShot.firstText, "FRONT") << "the picked text is listed";
  uitest::PumpFor(500);

  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
