// The parts paste command in the studio shown on a private Xvfb with the sample bodice
// open: chosen from its menu with the mouse it opens its dialog at its first step; the
// screen is pictured with the dialog up, then the dialog is cancelled
// (pictures/studio_parts_paste.png). The margin frame's command is not on the pattern
// design menu, which leaves it out.
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"

namespace {

using namespace vk_studio_test;

struct Shot {
  std::string server, path;
  int opened = 0;
  bool written = false;
  UINT templateId = 0;
};

void TakeAndCancel(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  if (CDialog* d = dynamic_cast<CDialog*>(CWnd::FromHandle(dlg))) shot->templateId = d->m_nIDHelp;
  uitest::PumpFor(600);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}

class ToolDialogsStudioX11Test : public ViewCommandsX11 {};

TEST_F(ToolDialogsStudioX11Test, PartsPasteOpensFromItsMenu) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  struct Row {
    UINT command;
    UINT templateId;
    const char* picture;
  };
  for (const Row& row : {Row{12703, 1639, "studio_parts_paste.png"}}) {
    SCOPED_TRACE(row.command);
    const int menu = MenuOf(row.command);
    ASSERT_GE(menu, 0) << "the command is on a menu";
    Shot shot{m_server, m_pictures + "/" + row.picture};
    SetModalDialogHook(&TakeAndCancel, &shot);
    EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), row.command));
    uitest::PumpFor(1500, [&] { return shot.opened > 0; });
    SetModalDialogHook(nullptr, nullptr);
    EXPECT_EQ(shot.opened, 1);
    EXPECT_EQ(shot.templateId, row.templateId);
    EXPECT_TRUE(shot.written);
    uitest::PumpFor(500);
  }
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
