/*
 * Builds two tool bars from files in the resource folder, button layouts from .tbr files and
 * pictures from bitmap strips. On the main bar CreateBar makes the window, loads the buttons, sets
 * the images and then lays three drop-down lists over placeholder buttons; the order matters, as
 * the images use the button count and the lists use the buttons' places. The lists are handed to
 * the workspace, and a choice in one comes back to a handler that cancels pending work and selects
 * through the workspace. The dialog bar loads in one call and refreshes its buttons when it
 * receives the update message.
 */
#include "markerdialogs/MarkerToolBars.h"

#include <fstream>
#include <iterator>
#include <string>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/BitmapButton.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/FileDialogLayout.h"

IMPLEMENT_DYNAMIC(CMarkerToolBar, CToolBarEx)
IMPLEMENT_DYNAMIC(CMarkerDialogToolBar, CToolBarEx)

namespace {

constexpr COLORREF kTransparent = 0xC0C0C0;
constexpr int kImage = CMarkerToolBar::kImage;
constexpr int kButton = CMarkerToolBar::kButton;

// Returns the whole file as raw bytes. A file that cannot be opened gives an empty string, just
// like an empty file, so the caller tests only for empty.
std::string ReadResource(const std::string& relative) {
  std::ifstream in(std::string(AfxGetResourceFolder().GetString()) + "/" + relative, std::ios::binary);
  if (!in) return std::string();
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// FALSE when the file is missing, empty or cannot be parsed; SetButtons is not reached then, so
// the bar keeps the buttons it had.
BOOL LoadMarkerToolBarResource(CToolBar* bar, UINT id) {
  const std::string text = ReadResource("Toolbar/" + std::to_string(id) + ".tbr");
  SToolBarResource resource;
  if (text.empty() || !ParseToolBarResource(text.data(), text.size(), &resource, nullptr, nullptr)) return FALSE;
  return bar->SetButtons(resource.buttons.data(), static_cast<int>(resource.buttons.size()));
}

std::unique_ptr<CImageList> LoadToolBarImages(int number, int initialCount, int width) {
  return LoadBitmapResource((std::to_string(number) + ".bmp").c_str(), width, ILC_MASK | ILC_COLOR24, kTransparent,
                            initialCount, 10);
}

// ---- the main tool bar

BEGIN_MESSAGE_MAP(CMarkerToolBar, CToolBarEx)
  ON_CBN_SELCHANGE(CMarkerToolBar::kLayerList, OnLayerChosen)
  ON_CBN_SELCHANGE(CMarkerToolBar::kStyleList, OnStyleChosen)
  ON_CBN_SELCHANGE(CMarkerToolBar::kBedList, OnBedChosen)
END_MESSAGE_MAP()

CMarkerToolBar::CMarkerToolBar() = default;
CMarkerToolBar::~CMarkerToolBar() = default;

// The workspace is stored first because CreateLists hands the lists to it. When the window or the
// buttons fail, FALSE is returned before any image or list is made.
BOOL CMarkerToolBar::CreateBar(CFrameWnd* frame, CMarkerWorkspace* workspace) {
  m_workspace = workspace;
  SetStripGripper(true);
  if (!CreateEx(frame, TBSTYLE_FLAT,
                WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY |
                    CBRS_SIZE_DYNAMIC,
                CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !LoadMarkerToolBarResource(this, kResource))
    return FALSE;
  RebuildImages();
  CreateLists();
  return TRUE;
}

// The bar is given bare pointers by message while the members own both lists, so the lists must
// live as long as the bar draws from them. GetCount sizes the lists, which is why the buttons are
// loaded first.
void CMarkerToolBar::RebuildImages() {
  m_largeButtons = GetPrivateProfileInt("ToolBars", "LargeIcon", 0, ProgramMainIni()) != 0;
  SetSizes(CSize(kButton, kButton), CSize(kImage, kImage));
  m_normal = LoadToolBarImages(kNormalBitmap, GetCount());
  m_disabled = LoadToolBarImages(kDisabledBitmap, GetCount());
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_normal.get()));
  SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(m_disabled.get()));
  Invalidate();
}

void CMarkerToolBar::CreateLists() {
  struct Place {
    UINT button, list;
    int widthInButtons;
  };
  // The rows follow the order of m_lists: layer, style, bed. With 29-pixel buttons the lists are
  // 87, 116 and 87 pixels wide.
  const Place places[3] = {{kLayerPlace, kLayerList, 3}, {kStylePlace, kStyleList, 4}, {kBedPlace, kBedList, 3}};
  for (int i = 0; i < 3; ++i) {
    const int index = CommandToIndex(places[i].button);
    // Without its placeholder a list gets no window, and the workspace receives null for it below.
    if (index < 0) continue;
    // The placeholder becomes a separator as wide as the list, which stands in it.
    const int width = kButton * places[i].widthInButtons;
    // For a separator the last argument is its width in pixels, not an image index.
    SetButtonInfo(index, places[i].button, TBBS_SEPARATOR, width);
    CRect rect;
    GetItemRect(index, &rect);
    rect.right = rect.left + width;
    // The height given to a drop-down list includes its opened part: 29 * 20 = 580 pixels.
    rect.bottom = rect.top + kButton * kDropHeights;
    m_lists[i].Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, rect, this, places[i].list);
  }
  if (m_workspace)
    m_workspace->SetSelectors(LayerList().GetSafeHwnd() ? &LayerList() : nullptr,
                              StyleList().GetSafeHwnd() ? &StyleList() : nullptr,
                              BedList().GetSafeHwnd() ? &BedList() : nullptr);
}

void CMarkerToolBar::OnLayerChosen() {
  const int i = LayerList().GetCurSel();
  if (i < 0) return;
  // Cancelled before the selection moves, while the layer that owns the pending actions is still
  // the current one.
  g_markerFile.CancelPending();
  // Refills the bed list with the layer's beds (1 to 10) and shows bed 1.
  if (m_workspace) m_workspace->SelectUsedLayer(i);
}

void CMarkerToolBar::OnStyleChosen() {
  const int i = StyleList().GetCurSel();
  if (i < 0) return;
  g_markerFile.CancelPending();
  if (m_workspace) {
    m_workspace->SelectStyle(i);
    m_workspace->RedrawAllViews();
  }
}

void CMarkerToolBar::OnBedChosen() {
  const int i = BedList().GetCurSel();
  if (i < 0) return;
  g_markerFile.CancelPending();
  // Beds count from 1 and list entries from 0, so the first entry selects bed 1.
  if (m_workspace) m_workspace->SelectBed(i + 1);
}

// ---- the dialog tool bar

BEGIN_MESSAGE_MAP(CMarkerDialogToolBar, CToolBarEx)
  ON_MESSAGE(CMarkerDialogToolBar::kUpdateMessage, OnUpdateButtons)
END_MESSAGE_MAP()

CMarkerDialogToolBar::CMarkerDialogToolBar() = default;
CMarkerDialogToolBar::~CMarkerDialogToolBar() = default;

// The bar's window must exist already, since the images are handed over by message. Buttons come
// first here too, for the count.
BOOL CMarkerDialogToolBar::LoadBar(UINT resource, int normal, int disabled) {
  if (!LoadMarkerToolBarResource(this, resource)) return FALSE;
  SetSizes(CSize(kImageWidth + 7, kImageHeight + 7), CSize(kImageWidth, kImageHeight));
  m_normal = LoadToolBarImages(normal, GetCount(), kImageWidth);
  m_disabled = LoadToolBarImages(disabled, GetCount(), kImageWidth);
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_normal.get()));
  // The hot list is the normal list again, so a button under the mouse keeps its picture.
  SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(m_normal.get()));
  SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(m_disabled.get()));
  return TRUE;
}

LRESULT CMarkerDialogToolBar::OnUpdateButtons(WPARAM wParam, LPARAM) {
  CWnd* parent = GetParent();
  if (!parent || !(GetStyle() & WS_VISIBLE)) return 0;
  // The handlers are the dialog's: it is no frame, so the bar runs the update itself.
  CToolCmdUI ui;
  // DoUpdate sends the command to the parent's update handlers, and m_pOther with m_nIndex tells
  // the result which button of this bar to change.
  ui.m_pOther = this;
  for (int i = 0; i < GetCount(); ++i) {
    UINT id = 0, style = 0;
    int image = 0;
    GetButtonInfo(i, id, style, image);
    if (style & TBBS_SEPARATOR) continue;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nID = id;
    ui.DoUpdate(parent, static_cast<BOOL>(wParam));
  }
  return 0;
}
