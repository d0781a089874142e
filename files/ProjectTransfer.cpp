// The project tree's carrying commands: copy, cut and paste, dragging items onto a
// folder, importing pattern and DXF files and whole folders, and exporting a folder.
// The disk goes first; tree items and index records follow only what happened there.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/Folders.h"
#include "dialogs/files/FilePreview.h"
#include "files/ProjectView.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/ResourceText.h"
#include "platform/ui/Window.h"
#include "shell/FolderDialog.h"
#include "shell/InfoDB.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTextReplace = 32704;
constexpr int kTextImportPatterns = 81315;
constexpr int kTextImportDxf = 88902;
constexpr int kTextImportFolders = 81316;
constexpr int kTextFoldersLabel = 81317;
constexpr int kTextImportButton = 81318;
constexpr int kTextSourceGone = 81319;
constexpr int kTextExport = 20042;
constexpr int kTextFolderName = 8104;

bool Exists(const char* path) { return FileExists(path) || FolderExists(path); }

// ReverseFind gives -1 when there is no separator, so a bare name comes back whole. With mixed
// separators the later one counts: "a/b\c.pac" gives "c.pac". A path that ends in a separator
// gives an empty string.
CString NamePart(const CString& path) {
  const int cut = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
  return path.Mid(cut + 1);
}

bool EndsWithPac(const char* name) {
  const size_t n = std::strlen(name);
  // The length test comes first so that a name shorter than three bytes is never read from before
  // its start.
  return n >= 3 && CString(name + n - 3).CompareNoCase("pac") == 0;
}

}  // namespace

// Paths are kept beside the item handles because a handle means nothing once its item is deleted,
// and the tree may be reread before the paste. OnPaste works from the paths alone.
void CProjectView::OnCopy() {
  m_copyPending = 1;
  m_cutPending = 0;
  GetTreeCtrl().GetSelectedList(m_rememberedItems);
  m_rememberedPaths.clear();
  for (HTREEITEM item : m_rememberedItems) m_rememberedPaths.push_back(GetItemPath(item));
}

// Lets OnCopy gather the selection, then swaps the two flags, so just one of them is set
// afterwards.
void CProjectView::OnCut() {
  OnCopy();
  m_copyPending = 0;
  m_cutPending = 1;
}

namespace {

// Searches from this item through its later siblings and goes down only where the path can lie.
// For "p/ab/x", the item "p/ab" is entered because the path begins with "p/ab/", while "p/a" is
// passed over. Items with an empty path are entered regardless, since they rule nothing out. The
// comparison heeds case.
HTREEITEM FindByPath(const CProjectView& view, HTREEITEM from, const CString& path) {
  const CTreeCtrl& tree = view.GetTreeCtrl();
  for (HTREEITEM item = from; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    const CString at = view.GetItemPath(item);
    if (!at.IsEmpty() && at == path) return item;
    if (at.IsEmpty() || (path.GetLength() > at.GetLength() && path.Left(at.GetLength() + 1) == at + "/"))
      if (HTREEITEM inside = FindByPath(view, tree.GetChildItem(item), path)) return inside;
  }
  return nullptr;
}

}  // namespace

// Carries the remembered paths into the one selected folder. A refusal before the loop keeps the
// pending copy or cut for another try; once the loop has run, it is spent, whatever became of the
// single sources.
void CProjectView::OnPaste() {
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  if (tree.GetSelectedCount() >= 2) return;
  HTREEITEM target = tree.GetSelectedItem();
  if (target == nullptr || target == m_rootItem) return;
  const CString folder = GetItemPath(target);
  // A file is no place to paste into.
  if (!FolderExists(folder)) return;
  if (!m_copyPending && !m_cutPending) return;
  for (const CString& source : m_rememberedPaths) {
    // A source may have been deleted or moved since it was remembered; it is passed over and the
    // others go on.
    if (source.IsEmpty() || !Exists(source)) continue;
    const CString destination = folder + "/" + NamePart(source);
    if (m_copyPending) {
      if (CopyFiles(source, folder)) {
        CInfoDB index;
        index.CopyPath(source, folder);
      }
    } else if (destination != source && MoveFiles(source, folder) && !Exists(source)) {
      if (HTREEITEM moved = FindByPath(*this, tree.GetRootItem(), source)) tree.DeleteItem(moved);
      CInfoDB index;
      index.RelocatePath(source, destination);
    }
  }
  m_copyPending = m_cutPending = 0;
  m_rememberedItems.clear();
  m_rememberedPaths.clear();
  // The copied or moved entries get no items in the loop; rereading the target folder is what
  // brings them into the tree.
  RereadItem(target);
}

// Returns false for an empty selection. One root or top folder among the selected items calls off
// the whole drag, not just that item, and empties the list so that nothing is left for Drop.
bool CProjectView::StartDrag() {
  GetTreeCtrl().GetSelectedList(m_draggedItems);
  m_dropTarget = nullptr;
  if (m_draggedItems.empty()) return false;
  for (HTREEITEM item : m_draggedItems)
    if (item == m_rootItem || IsTopFolder(item)) {
      m_draggedItems.clear();
      return false;
    }
  m_dragging = 1;
  return true;
}

namespace {

// A pop-up that shows the drag image where the pointer holds it; the pointer stays
// with the tree, which has the capture.
class CDragImageWnd : public CWnd {
 public:
  // The image list is borrowed: the view owns it and must destroy this window before deleting the
  // list, the order OnLButtonUp keeps.
  explicit CDragImageWnd(CImageList* images) : m_images(images) {}
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_PAINT) {
      // The paint context also validates the window; without it WM_PAINT would keep coming.
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
      if (m_images != nullptr) m_images->Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
      return 0;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }

 private:
  CImageList* m_images;
};

}  // namespace

// Paints the dragged items into one bitmap and wraps it in an image list. The caller owns the
// result and deletes it. Null means there is nothing to show, or a drawing object couldn't be
// made.
CImageList* CProjectView::CreateDragImage() {
  if (m_draggedItems.empty()) return nullptr;
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  CRect client;
  GetClientRect(&client);
  std::vector<std::pair<HTREEITEM, CRect>> labels;
  CRect all;
  for (HTREEITEM item : m_draggedItems) {
    CRect r;
    // An item without a rectangle, such as one under a collapsed parent, is left out of the
    // picture but stays in the drag.
    if (!tree.GetItemRect(item, &r, TRUE)) continue;
    if (r.left < 0) r.left = 0;
    if (r.right < client.right) r.right = client.right;
    // Grows the box around the labels; the first one replaces the empty rectangle, which would
    // otherwise pull the box to 0, 0. In a client 400 wide, labels at (20, 40) to (90, 56) and
    // (20, 56) to (120, 72) both stretch to 400, so the box is 380 by 32 and is then cut to 256 by
    // 32.
    all = labels.empty() ? r : CRect(std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                                     std::max(all.bottom, r.bottom));
    labels.emplace_back(item, r);
  }
  if (labels.empty() || all.IsRectEmpty()) return nullptr;
  // An image list holds images up to 256 pixels a side: a wider picture loses its
  // right end, which past the labels is clear anyway.
  constexpr int kLargestSide = 256;
  all.right = std::min(all.right, all.left + kLargestSide);
  all.bottom = std::min(all.bottom, all.top + kLargestSide);
  CClientDC screen(this);
  CDC memory;
  CBitmap bitmap;
  if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, all.Width(), all.Height()))
    return nullptr;
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  // Pure green is the mask colour: whatever keeps it in the bitmap becomes transparent in the
  // image list.
  const COLORREF clear = RGB(0, 255, 0);
  memory.FillSolidRect(0, 0, all.Width(), all.Height(), clear);
  CFont* oldFont = m_font.GetSafeHandle() != nullptr ? memory.SelectObject(&m_font) : nullptr;
  memory.SetBkMode(TRANSPARENT);
  memory.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  // Each item as the tree draws it: its icon, then its label.
  for (const auto& [item, r] : labels) {
    const CPoint at(r.left - all.left, r.top - all.top);
    TVITEM image{};
    image.mask = TVIF_IMAGE;
    image.hItem = item;
    int textLeft = at.x;
    if (m_imageList.IsCreated() && tree.SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&image))) {
      const CSize size = m_imageList.GetImageSize();
      // The icon is centred in its row: 16 pixels high in a row of 20, it starts 2 pixels down.
      m_imageList.Draw(&memory, image.iImage, CPoint(at.x, at.y + (r.Height() - size.cy) / 2), ILD_TRANSPARENT);
      textLeft += size.cx + 2;
    }
    CRect text(textLeft, at.y, at.x + r.Width(), at.y + r.Height());
    memory.DrawText(tree.GetItemText(item), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (oldFont != nullptr) memory.SelectObject(oldFont);
  // The bitmap has to leave the memory context before the image list can take it, since GDI
  // doesn't let a selected bitmap be used elsewhere.
  memory.SelectObject(oldBitmap);
  auto images = std::make_unique<CImageList>();
  if (!images->Create(all.Width(), all.Height(), ILC_COLOR24 | ILC_MASK, 1, 0) || images->Add(&bitmap, clear) < 0)
    return nullptr;
  return images.release();
}

// Starts a drag only if the selection allows it and a picture could be made; otherwise the state
// is put back, and the coming button release is handled as a plain click.
void CProjectView::OnBeginDrag(NMHDR* nm, LRESULT* result) {
  *result = 0;
  if (!StartDrag()) return;
  delete m_dragImage;
  m_dragImage = CreateDragImage();
  if (m_dragImage == nullptr) {
    m_dragging = 0;
    m_draggedItems.clear();
    return;
  }
  CPoint at = reinterpret_cast<NMTREEVIEW*>(nm)->ptDrag;
  ClientToScreen(&at);
  const CSize size = m_dragImage->GetImageSize();
  m_dragWindow = std::make_unique<CDragImageWnd>(m_dragImage);
  // Shown without activation, so the focus stays where it was. Should the window fail, the drag
  // goes on without a picture, which is why OnMouseMove tests the handle.
  if (m_dragWindow->CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, nullptr, "", WS_POPUP,
                             CRect(at.x - kDragHotspot, at.y - kDragHotspot, at.x - kDragHotspot + size.cx,
                                   at.y - kDragHotspot + size.cy),
                             nullptr, 0))
    m_dragWindow->ShowWindow(SW_SHOWNOACTIVATE);
  // With the capture the tree keeps getting moves and the button release when the pointer is
  // outside it.
  SetCapture();
}

void CProjectView::OnMouseMove(UINT, CPoint point) {
  if (m_dragging && m_dragWindow && m_dragWindow->m_hWnd != nullptr) {
    CPoint at = point;
    ClientToScreen(&at);
    m_dragWindow->SetWindowPos(nullptr, at.x - kDragHotspot, at.y - kDragHotspot, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_dragging) {
    UINT flags = 0;
    HTREEITEM item = GetTreeCtrl().HitTest(point, &flags);
    // A pointer beside an item's icon and label, or below the last item, gives no target; the
    // highlight is then cleared, and a release there drops nothing.
    m_dropTarget = (flags & TVHT_ONITEM) ? item : nullptr;
    SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(m_dropTarget));
  }
  Default();
}

// Takes the drag down completely, window before image list, and only then calls Drop, which may
// move files and delete tree items. The target is the one found by the last mouse move, not by the
// point of release.
void CProjectView::OnLButtonUp(UINT, CPoint) {
  if (!m_dragging) {
    Default();
    return;
  }
  m_dragging = 0;
  if (m_dragWindow && m_dragWindow->m_hWnd != nullptr) m_dragWindow->DestroyWindow();
  m_dragWindow.reset();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  delete m_dragImage;
  m_dragImage = nullptr;
  SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
  Drop(m_dropTarget);
  Default();
}

// Moves the dragged items one by one. The list is swapped out first, so m_draggedItems is empty
// whichever way this ends.
void CProjectView::Drop(HTREEITEM target) {
  m_dragging = 0;
  std::vector<HTREEITEM> items;
  items.swap(m_draggedItems);
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  CString targetTop;
  const CString targetPath = target != nullptr ? GetItemPath(target, nullptr, &targetTop) : CString();
  auto isProject = [&](const CString& top) {
    return std::any_of(m_projectPaths.begin(), m_projectPaths.end(), [&](const CString& p) { return p == top; });
  };
  for (HTREEITEM item : items) {
    // An unfit item ends the whole drop rather than being skipped: those moved before it stay
    // moved, those after it stay where they are. Being the root, the target itself or already a
    // child of the target makes an item unfit.
    if (item == m_rootItem || item == target || target == nullptr || !FolderExists(targetPath) ||
        tree.GetParentItem(item) == target)
      return;
    CString top;
    GetItemPath(item, nullptr, &top);
    // Within one top folder a move is allowed; between two, both have to be listed in
    // m_projectPaths. An item that fails this is skipped and the loop goes on.
    if (top == targetTop || (isProject(top) && isProject(targetTop))) MoveItemToFolder(item, target);
  }
}

// The item and the index record follow only when the move succeeded and the source is gone. The
// folder is reread in either case, so the tree shows what the disk holds.
void CProjectView::MoveItemToFolder(HTREEITEM item, HTREEITEM folderItem) {
  const CString folder = GetItemPath(folderItem);
  const CString source = GetItemPath(item);
  if (FolderExists(folder) && Exists(source)) {
    const CString destination = folder + "/" + NamePart(source);
    if (MoveFiles(source, folder) && !Exists(source)) {
      GetTreeCtrl().DeleteItem(item);
      CInfoDB index;
      index.RelocatePath(source, destination);
    }
  }
  RereadItem(folderItem);
}

// Without replace, true means that a new file appeared, and ImportFiles adds a tree item on that
// answer. A file overwritten after the question gives false, as the name was already in the folder
// and a second item would be a duplicate. With replace, the result is that of the copy itself.
bool CProjectView::CopyFileConfirm(const char* source, const char* destination, bool replace) {
  if (!FileExists(source)) return false;
  if (replace) return CopyFile(source, destination, false);
  if (!Exists(destination) && CopyFile(source, destination, true)) return true;
  CString question;
  question.Format(AfxLoadText(kTextReplace), static_cast<const char*>(NamePart(source)));
  if (AfxMessageBox(question, MB_YESNO) == IDYES) CopyFile(source, destination, false);
  return false;
}

namespace {

// Works on the selected item, which has to be a folder on disk, and adds items straight under it
// for the files that are new there, without rereading the folder.
void ImportFiles(CProjectView& view, const char* filter, const char* initial, const CString& title, int image) {
  CMultiSelTreeCtrl& tree = view.GetTreeCtrl();
  HTREEITEM target = tree.GetSelectedItem();
  if (target == nullptr) return;
  const CString folder = view.GetItemPath(target);
  if (!FolderExists(folder)) return;
  CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT, filter, &view);
  dialog.m_ofn.lpstrInitialDir = initial;
  // The dialog keeps bare pointers to the title and the start folder, so both must live until
  // DoModal returns.
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return;
  for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;) {
    const CString source = dialog.GetNextPathName(pos);
    const CString name = NamePart(source);
    if (name.IsEmpty()) continue;
    if (!view.CopyFileConfirm(source, folder + "/" + name, false)) continue;
    TVINSERTSTRUCT ins{};
    ins.hParent = target;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = const_cast<char*>(static_cast<const char*>(name));
    ins.item.iImage = ins.item.iSelectedImage = image;
    view.SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins));
  }
  tree.Expand(target, TVE_EXPAND);
}

}  // namespace

void CProjectView::OnImportPatterns() {
  ImportFiles(*this, "Prototype Files(*.Pac)|*.pac||", g_folders.Path(CDataFolders::kProtoType),
              AfxLoadText(kTextImportPatterns), kImagePac);
}

void CProjectView::OnImportDxf() {
  ImportFiles(*this, "DXF Files(*.dxf)|*.dxf||", g_folders.Path(CDataFolders::kDxf), AfxLoadText(kTextImportDxf),
              kImageExchange);
}

// Copies the chosen folders under the selected one and records the pattern files found in them. A
// vanished source or a folder that can't be created ends the import, with earlier folders kept; a
// failed copy just moves on to the next name.
void CProjectView::OnImportFolders() {
  HTREEITEM target = GetTreeCtrl().GetSelectedItem();
  if (target == nullptr) return;
  const CString folder = GetItemPath(target);
  CFolderDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, nullptr, this);
  const CString title = AfxLoadText(kTextImportFolders);
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_nameLabelText = AfxLoadText(kTextFoldersLabel);
  dialog.m_okText = AfxLoadText(kTextImportButton);
  if (dialog.DoModal() != IDOK) return;
  for (const CString& name : dialog.m_folderNames) {
    const CString source = dialog.m_folderPath + "/" + name;
    if (!FolderExists(source)) {
      AfxMessageBox(AfxLoadText(kTextSourceGone), MB_OK | MB_ICONSTOP);
      return;
    }
    const CString destination = folder + "/" + name;
    std::error_code ec;
    // A destination that already exists is used as it is, so the import merges into it. The error
    // code overload keeps a disk failure from throwing.
    if (!FolderExists(destination) && !fs::create_directory(static_cast<const char*>(destination), ec)) return;
    if (!CopyFolderTree(source, destination, false)) continue;
    RereadItem(target);
    CInfoDB index;
    char indexPath[260];
    CInfoDB::DefaultPath(indexPath);
    // An index that is there but could not be read is left alone.
    if (!index.Load() && FileExists(indexPath)) continue;
    IndexPatternFiles(destination, index);
    index.Save();
  }
}

// Copies the selected item's folder to the place chosen in the dialog; neither the tree nor the
// index changes. The first folder name alone is used, and an empty list is refused before front()
// is called on it.
void CProjectView::OnExport() {
  HTREEITEM caret = GetTreeCtrl().GetSelectedItem();
  if (caret == nullptr) return;
  const CString source = GetItemPath(caret);
  const CString start = AfxLoadText(kTextExport);
  CFolderDialog dialog(TRUE, nullptr, start, OFN_HIDEREADONLY, nullptr, this);
  dialog.m_nameLabelText = AfxLoadText(kTextFolderName);
  dialog.m_okText = AfxLoadText(kTextExport);
  if (dialog.DoModal() != IDOK || dialog.m_folderNames.empty()) return;
  const CString destination = dialog.m_folderPath + "/" + dialog.m_folderNames.front();
  std::error_code ec;
  if (!FolderExists(destination) && !fs::create_directory(static_cast<const char*>(destination), ec)) return;
  CopyFolderTree(source, destination, false);
}

// Walks folders depth first and adds a record for each readable pattern file to the caller's
// index, which the caller has to save. Other files and paths that don't exist are passed over.
void CProjectView::IndexPatternFiles(const char* path, CInfoDB& index) {
  std::error_code ec;
  if (FolderExists(path)) {
    std::vector<std::string> entries;
    // A read error ends the listing without throwing; the entries gathered up to then are still
    // indexed.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
      entries.push_back(it->path().string());
    // Directory order is unspecified, so sorting gives the same order of records on repeated runs.
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) IndexPatternFiles(entry.c_str(), index);
    return;
  }
  if (!FileExists(path) || !EndsWithPac(path)) return;
  // The style information comes from the file's own block, read quietly; a file
  // that cannot be read gets no record and the walk goes on.
  CFilePreview preview;
  if (!preview.Load(path, CFilePreview::kPattern)) return;
  StyleInfoRecord record = preview.Info();
  // A path the record can't take means no record, rather than one that points nowhere.
  if (!SetRecordPath(&record, path)) return;
  index.AddRecord(record);
}
