// CFavoritePathDlg: the import program's favourite-folder dialog (template 1130), the
// path bar's add and edit dialog on this program's template, and the path bar's
// options for this program's file dialogs.
#pragma once
#include <memory>

#include "shell/PathView.h"

class CFavoritePathDlg : public CFavoriteDlg {
  DECLARE_DYNAMIC(CFavoritePathDlg)
 public:
  enum { IDD = 1130 };
  explicit CFavoritePathDlg(CWnd* parent = nullptr) : CFavoriteDlg(parent, IDD) {}
};

// The program folder's name in the path bar: its text (its Chinese wording "my CAD")
// from the program's table.
inline constexpr int kProgramFolderFavoriteText = 59125;
const char* ProgramFolderFavorite();

// The path bar of this program's open and save dialogs: its own dialog and program
// folder name, a pager over every entry, a short file read as far as it goes, and
// the tip in "MS Sans Serif" at 15.
SPathViewOptions ImportPathViewOptions();
