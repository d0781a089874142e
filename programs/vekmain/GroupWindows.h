// The windows the command groups open in the studio: the picture's and the part file's
// file dialogs over the main window, the clear question, the redraw of the view the
// controller draws through, and the view's sleeve relation switch.
#pragma once
#include "commands/CommandTools.h"

class CStudioGroupWindows : public CGroupWindowPort {
 public:
  bool ChooseFile(bool save, bool mustExist, const char* filter, const char* folder, char path[256]) override;
  void RedrawView() override;
  bool AskYesNo(const char* text) override;
  void ClearPattern() override;
  bool ShowsSleeveRelation() const override;
};
