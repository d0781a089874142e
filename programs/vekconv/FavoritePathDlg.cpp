/*
 * Supplies the path bar options for file dialogs, with a factory the path bar can call to make its
 * favourite-folder dialog.
 */
#include "programs/vekconv/FavoritePathDlg.h"

#include "programs/vekconv/VekconvText.h"

IMPLEMENT_DYNAMIC(CFavoritePathDlg, CFavoriteDlg)

namespace {

std::unique_ptr<CFavoriteDlg> MakeFavoritePathDlg(CWnd* parent) { return std::make_unique<CFavoritePathDlg>(parent); }

}  // namespace

const char* ProgramFolderFavorite() {
  // Static so that the returned pointer outlives the call. The next call assigns the string again,
  // so callers should not keep an earlier pointer.
  static CString name;
  name = vekconv::Text(kProgramFolderFavoriteText);
  return name.GetString();
}

SPathViewOptions ImportPathViewOptions() {
  SPathViewOptions options;
  options.programFolderName = ProgramFolderFavorite();
  options.makeDialog = &MakeFavoritePathDlg;
  options.pagerFitsEntries = true;
  options.count = FavoriteCount::kWhatIsThere;
  options.tipFace = CVekTipWnd::kProgramTipFace;
  options.tipHeight = CVekTipWnd::kProgramTipHeight;
  return options;
}
