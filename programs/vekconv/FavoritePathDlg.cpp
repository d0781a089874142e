#include "programs/vekconv/FavoritePathDlg.h"

IMPLEMENT_DYNAMIC(CFavoritePathDlg, CFavoriteDlg)

namespace {

std::unique_ptr<CFavoriteDlg> MakeFavoritePathDlg(CWnd* parent) { return std::make_unique<CFavoritePathDlg>(parent); }

}  // namespace

SPathViewOptions ImportPathViewOptions() {
  SPathViewOptions options;
  options.programFolderName = kProgramFolderFavorite;
  options.makeDialog = &MakeFavoritePathDlg;
  options.pagerFitsEntries = true;
  options.count = FavoriteCount::kWhatIsThere;
  options.tipFace = CVekTipWnd::kProgramTipFace;
  options.tipHeight = CVekTipWnd::kProgramTipHeight;
  return options;
}
