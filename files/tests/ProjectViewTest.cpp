// The project tree over a private program folder: what the fill shows and in what
// order, the project list kept whole (a project that is away included), renaming on
// disk first, deleting to the trash, numbered new folders, the keys, the double click,
// the properties texts and the context menu of each kind of item.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/files/FilePreview.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "files/ProjectView.h"
#include "platform/sys/Files.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "shell/InfoDB.h"
#include "studio/Trash.h"

namespace fs = std::filesystem;

namespace {

// A plain function pointer cannot carry a test's state, so the opened paths are kept in a global.
// It outlives each test, so SetUp empties it.
std::vector<std::string> g_opened;
void RecordOpen(const char* path) { g_opened.push_back(path); }
int g_deleteProjectAsked = 0;
// Agrees to the deletion but leaves the folder unticked: the project must leave the list while its
// folder stays on disk. The counter tells this question apart from the ordinary delete box, which
// goes through MessageBoxHook.
bool AnswerDeleteProject(CWnd*, const char*, bool* deleteFiles) {
  ++g_deleteProjectAsked;
  *deleteFiles = false;
  return true;
}

// Reads in binary so that the bytes are compared as they stand. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Fixture that runs a real view in an owner window over a folder on disk. A test writes its
// folders, project list and records first and calls Open last, because the view reads them when it
// fills. What is written afterwards shows only after RebuildTree or a new Open.
class ProjectViewTest : public filestest::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // Sends the trash into the test's own folder, where the delete test looks for it under
    // home-data/Trash. Without this line a deletion would land in the trash of whoever runs the
    // tests.
    setenv("XDG_DATA_HOME", (folder / "home-data").c_str(), 1);
    g_opened.clear();
    g_deleteProjectAsked = 0;
    SetProjectFileOpener(&RecordOpen);
    SetProjectDialogPorts(ProjectDialogPorts{});
  }
  void TearDown() override {
    // The window goes first, while the opener, the ports and the folder it may still use are in
    // place. A test that has already called Close loses nothing, since the second call finds no
    // window to destroy.
    Close();
    SetProjectFileOpener(nullptr);
    SetProjectDialogPorts(ProjectDialogPorts{});
    unsetenv("XDG_DATA_HOME");
    FilesTest::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test would go on
  // with a view that is null or half made.
  void Open() {
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 600), nullptr, 0));
    view = new CProjectView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 600), &owner, 1));
    view->OnInitialUpdate();
  }
  // Destroying the owner takes the child view's window with it, so the pointer is only cleared,
  // not deleted. The queue is then drained, so that a mouse or key message posted by one test
  // cannot reach the window of the next.
  void Close() {
    if (owner.GetSafeHwnd() != nullptr) owner.DestroyWindow();
    view = nullptr;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  // Lists the direct children only, in sibling order and whether or not the parent is open. The
  // comparisons with whole vectors therefore check the order as well as the names.
  std::vector<std::string> Labels(HTREEITEM parent) {
    std::vector<std::string> out;
    CTreeCtrl& tree = view->GetTreeCtrl();
    for (HTREEITEM i = tree.GetChildItem(parent); i != nullptr; i = tree.GetNextSiblingItem(i))
      out.push_back(static_cast<const char*>(tree.GetItemText(i)));
    return out;
  }
  // Gives null when no direct child has the label, which is how the tests ask whether an item is
  // still there. The handle is good only until the tree is rebuilt.
  HTREEITEM Child(HTREEITEM parent, const char* label) {
    CTreeCtrl& tree = view->GetTreeCtrl();
    for (HTREEITEM i = tree.GetChildItem(parent); i != nullptr; i = tree.GetNextSiblingItem(i))
      if (tree.GetItemText(i) == label) return i;
    return nullptr;
  }
  // Only the image is asked for in the mask, so no text buffer has to be supplied with the
  // request.
  int ImageOf(HTREEITEM item) {
    TVITEM it{};
    it.mask = TVIF_HANDLE | TVIF_IMAGE;
    it.hItem = item;
    view->SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
    return it.iImage;
  }
  void Dir(const std::string& name) { fs::create_directories(folder / name); }
  // Loads the index file before adding, so that several calls add up instead of each replacing the
  // last one's record. It must run before the action under test, which is expected to change the
  // saved index.
  void Record(const std::string& path) {
    CInfoDB index;
    char file[260];
    CInfoDB::DefaultPath(file);
    index.LoadFrom(file);
    StyleInfoRecord r;
    ASSERT_TRUE(SetRecordPath(&r, path.c_str()));
    index.AddRecord(r);
    ASSERT_TRUE(index.SaveTo(file));
  }
  // Reads the index afresh from disk, so a change counts only once the view has saved it.
  std::vector<std::string> Records() {
    CInfoDB index;
    index.Load();
    std::vector<std::string> out;
    for (int i = 0; i < index.GetCount(); ++i) out.push_back(index.GetAt(i)->path);
    return out;
  }
  // A new label given through the tree's own edit box.
  void Rename(HTREEITEM item, const char* text) {
    // The message answers with the edit box's handle, or null when the item may not be edited.
    // Null here fails the helper at once, before any text is set.
    auto edit = reinterpret_cast<HWND>(view->SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(edit, nullptr);
    SetWindowText(edit, text);
    // A zero wParam ends the edit by accepting the text; a nonzero one would cancel it and no
    // rename would be tried.
    view->SendMessage(TVM_ENDEDITLABELNOW, 0, 0);
  }
  CWnd owner;
  CProjectView* view = nullptr;
};

TEST_F(ProjectViewTest, TheFillShowsFoldersFirstAndOnlyTheStudiosFiles) {
  Dir("ProtoType/z");
  // The names cover an extension in capitals, a type the tree leaves out (c.txt) and a file one
  // level down, so that filter, order and nesting are all checked in one fill.
  for (const char* f : {"ProtoType/a.PAC", "ProtoType/b.pxm", "ProtoType/c.txt", "ProtoType/z/in.dxf"})
    ASSERT_TRUE(folder.Write(f, "x"));
  // A program folder whose list was never kept shows its own Data folder with the samples.
  Open();
  EXPECT_EQ(Labels(view->m_rootItem), (std::vector<std::string>{"ProtoType", "Data", "DXF"}));
  ASSERT_EQ(view->m_projectItems.size(), 1u);
  // The samples are looked for one by one, not compared as a whole list, so further files in Data
  // do not break the test.
  const std::vector<std::string> samples = Labels(view->m_projectItems[0]);
  for (const char* sample : {"Bodice.pac", "Skirt.pac", "Trouser.pac"})
    EXPECT_NE(std::find(samples.begin(), samples.end(), sample), samples.end()) << sample;
  HTREEITEM proto = view->m_protoTypeItem;
  EXPECT_EQ(Labels(proto), (std::vector<std::string>{"z", "a.PAC", "b.pxm"}));
  EXPECT_EQ(ImageOf(Child(proto, "a.PAC")), CProjectView::kImagePac);
  EXPECT_EQ(ImageOf(Child(proto, "b.pxm")), CProjectView::kImagePxm);
  EXPECT_EQ(ImageOf(Child(proto, "z")), CProjectView::kImageFolder);
  EXPECT_EQ(Labels(Child(proto, "z")), (std::vector<std::string>{"in.dxf"}));
  EXPECT_EQ(view->GetItemPath(Child(Child(proto, "z"), "in.dxf")), CString((folder / "ProtoType/z/in.dxf").c_str()));
  Close();
  // The default has become a kept list: one entry, pointing at the Data folder.
  EXPECT_EQ(Ini("Attribute.ini", "Project", "Count"), "1");
  EXPECT_EQ(Ini("Attribute.ini", "Project", "Data1"), folder / "Data");
  // Once the user has taken it off the list it stays off.
  WriteProjectList((folder / "Attribute.ini").c_str(), {});
  // A list that is kept but empty differs from one that was never kept. Treating the two alike
  // would bring Data back at each start.
  Open();
  EXPECT_EQ(Labels(view->m_rootItem), (std::vector<std::string>{"ProtoType", "DXF"}));
  Close();
}

TEST_F(ProjectViewTest, ProjectsKeepTheirOrderAndOneThatIsAwayStaysListed) {
  const std::string ini = folder / "Attribute.ini";
  for (const char* p : {"P1", "P2", "P3"}) Dir(p);
  // Gone has no folder on disk and stands second of four. The tree shows P1, P2, P3, and the list
  // read back below is P1, P2, P3, Gone: the shown projects keep their order and the absent one
  // moves to the end.
  WriteProjectList(ini.c_str(), {CString((folder / "P1").c_str()), CString((folder / "Gone").c_str()),
                                 CString((folder / "P2").c_str()), CString((folder / "P3").c_str())});
  Open();
  EXPECT_EQ(Labels(view->m_rootItem), (std::vector<std::string>{"ProtoType", "P1", "P2", "P3", "DXF"}));
  Close();
  // The second run reads what the first one left behind, so a save that upset the order would show
  // here.
  Open();
  EXPECT_EQ(Labels(view->m_rootItem), (std::vector<std::string>{"ProtoType", "P1", "P2", "P3", "DXF"}));
  Close();
  // The folder that was away is written after the shown ones, never dropped.
  const std::vector<CString> kept = ReadProjectList(ini.c_str());
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[3], CString((folder / "Gone").c_str()));
  // A new entry is appended after the count there is (none: Count 1, Data1).
  const std::string fresh = folder / "fresh.ini";
  // Neither the ini file nor /x/Coats exists beforehand: the file is made on the first append, and
  // the path is written down without being looked for.
  AppendProject(fresh.c_str(), "/x/Coats");
  EXPECT_EQ(Ini("fresh.ini", "Project", "Count"), "1");
  EXPECT_EQ(Ini("fresh.ini", "Project", "Data1"), "/x/Coats");
}

TEST_F(ProjectViewTest, RenamingGoesToDiskFirstAndTheListAndIndexFollow) {
  Dir("Coats/Shirts");
  Dir("Coats/wool");
  ASSERT_TRUE(folder.Write("Coats/wool/a.pac", "x"));
  ASSERT_TRUE(folder.Write("Coats/Taken/keep", "x"));  // a folder the tree does not show
  const std::string ini = folder / "Attribute.ini";
  WriteProjectList(ini.c_str(), {CString((folder / "Coats").c_str())});
  Record(folder / "Coats/wool/a.pac");
  Open();
  HTREEITEM project = view->m_projectItems[0];
  // Another case of a sibling's name: refused with its message, nothing changes.
  MessageBoxHook::Reset();
  // The folder there is Shirts. On a file system that tells case apart the rename on disk could
  // succeed, so the refusal has to come from a comparison with the siblings that ignores case.
  Rename(Child(project, "wool"), "shirts");
  EXPECT_TRUE(Child(project, "wool") != nullptr);
  EXPECT_TRUE(fs::exists(folder / "Coats/wool"));
  // A name on disk already: the rename fails, so the label stays.
  Rename(Child(project, "wool"), "Taken");
  EXPECT_TRUE(Child(project, "wool") != nullptr);
  EXPECT_TRUE(fs::exists(folder / "Coats/wool/a.pac"));
  // The project itself: folder, Data1 and the record's path all follow.
  Rename(project, "Jackets");
  EXPECT_EQ(view->GetTreeCtrl().GetItemText(project), "Jackets");
  EXPECT_TRUE(fs::exists(folder / "Jackets/wool/a.pac"));
  EXPECT_FALSE(fs::exists(folder / "Coats"));
  // Read while the view is still open: the list is written with the rename and does not wait for
  // the window to close.
  EXPECT_EQ(Ini("Attribute.ini", "Project", "Data1"), folder / "Jackets");
  // Only the leading folder part of the record changes: Coats/wool/a.pac becomes
  // Jackets/wool/a.pac. One record is left, so the old path was replaced, not joined by a second.
  EXPECT_EQ(Records(), (std::vector<std::string>{folder / "Jackets/wool/a.pac"}));
  // The ProtoType and DXF items and the root keep their labels.
  EXPECT_EQ(view->SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(view->m_protoTypeItem)), 0);
  // Zero means no edit box was opened, the opposite of what Rename insists on.
  EXPECT_EQ(view->SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(view->m_rootItem)), 0);
}

TEST_F(ProjectViewTest, DeleteMovesTheSelectionToTheTrashAndDropsRecordsOnlyOfWhatWent) {
  Dir("ProtoType/Shirts");
  // The name begins with Shirts on purpose. Dropping records by a bare text prefix would take
  // ShirtsOld/b.pac along with Shirts/a.pac; the match has to end at a folder boundary.
  Dir("ProtoType/ShirtsOld");
  ASSERT_TRUE(folder.Write("ProtoType/Shirts/a.pac", "x"));
  ASSERT_TRUE(folder.Write("ProtoType/ShirtsOld/b.pac", "x"));
  Record(folder / "ProtoType/Shirts/a.pac");
  Record(folder / "ProtoType/ShirtsOld/b.pac");
  Open();
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  HTREEITEM proto = view->m_protoTypeItem;
  // The walk over selected items passes over collapsed branches, so a child of a closed folder
  // would not count as selected and the command would find nothing.
  tree.Expand(proto, TVE_EXPAND);
  HTREEITEM shirts = Child(proto, "Shirts");
  ASSERT_TRUE(tree.SelectItem(shirts));
  // Moving the caret does not select in this tree. The selected state is set separately, and the
  // delete command works from it.
  ASSERT_TRUE(tree.SetItemState(shirts, TVIS_SELECTED, TVIS_SELECTED));
  // The answer is queued beforehand because the box opens inside the SendMessage below, which
  // returns only after the box has been answered.
  MessageBoxHook::PushAnswer(IDYES);
  view->SendMessage(WM_COMMAND, 16010, 0);
  EXPECT_EQ(Labels(proto), (std::vector<std::string>{"ShirtsOld"}));
  const std::string trash = folder / "home-data/Trash";
  EXPECT_TRUE(fs::exists(trash + "/files/Shirts/a.pac"));
  const std::string info = ReadText(trash + "/info/Shirts.trashinfo");
  // The text searched for stops right after DeletionDate=, since the date differs with each run.
  // The path goes through TrashInfoPath so that it is written in the same form as in the info
  // file.
  EXPECT_NE(info.find("[Trash Info]\nPath=" + TrashInfoPath(folder / "ProtoType/Shirts") + "\nDeletionDate="), std::string::npos)
      << info;
  EXPECT_EQ(Records(), (std::vector<std::string>{folder / "ProtoType/ShirtsOld/b.pac"}));
  // An item whose file is not on disk stays, with its records.
  HTREEITEM old = Child(proto, "ShirtsOld");
  fs::rename(folder / "ProtoType/ShirtsOld", folder / "elsewhere");
  // Selected states add up in this tree, so what an earlier step selected is cleared before the
  // next item is chosen.
  tree.SelectAll(FALSE);
  tree.SetItemState(old, TVIS_SELECTED, TVIS_SELECTED);
  MessageBoxHook::PushAnswer(IDYES);
  view->SendMessage(WM_COMMAND, 16010, 0);
  EXPECT_EQ(Labels(proto), (std::vector<std::string>{"ShirtsOld"}));
  EXPECT_EQ(Records().size(), 1u);
  // A top folder asks, and nothing goes.
  tree.SelectAll(FALSE);
  tree.SetItemState(proto, TVIS_SELECTED, TVIS_SELECTED);
  MessageBoxHook::PushAnswer(IDYES);
  view->SendMessage(WM_COMMAND, 16010, 0);
  EXPECT_TRUE(fs::exists(folder / "ProtoType"));
  // A second file of a name already in the trash gets a numbered name.
  ASSERT_TRUE(folder.Write("again/Shirts", "y"));
  std::string name;
  // The folder deleted above took the name Shirts, and this is a plain file: both share one set of
  // names in the trash. Numbering begins at 2, and the info file carries the same number as the
  // stored one.
  ASSERT_TRUE(MoveToTrash((folder / "again/Shirts").c_str(), &name));
  EXPECT_EQ(name, "Shirts.2");
  EXPECT_TRUE(fs::exists(trash + "/info/Shirts.2.trashinfo"));
}

// Each entry is folder and label joined by a bar, so one comparison checks both, and the number of
// entries gives the number of mails. SetUp does not empty this list, so each row of the test does.
std::vector<std::string> g_mailed;
void RecordMail(CWnd*, const char* folder, const char* label) { g_mailed.push_back(std::string(folder) + "|" + label); }

// With several items selected there is one archive and one mail: of the first
// selected item in the tree's order, named by its label.
TEST_F(ProjectViewTest, CompressAndMailSendsTheFirstSelectedItemOnce) {
  Dir("ProtoType/Coats");
  Dir("ProtoType/Shirts");
  ProjectDialogPorts ports;
  ports.compressMail = &RecordMail;
  SetProjectDialogPorts(ports);
  Open();
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  HTREEITEM proto = view->m_protoTypeItem;
  tree.Expand(proto, TVE_EXPAND);
  HTREEITEM coats = Child(proto, "Coats"), shirts = Child(proto, "Shirts");
  ASSERT_NE(coats, nullptr);
  ASSERT_NE(shirts, nullptr);
  struct Row {
    const char* name;
    // Differs from the tree's order in the rows below, to show that the order of picking plays no
    // part.
    std::vector<HTREEITEM> selected;  // in the order the user picked them
    std::vector<std::string> mailed;
  };
  const std::string protoPath = folder / "ProtoType";
  // Coats stands above Shirts, so it is sent although Shirts was picked first. In the third row
  // ProtoType stands above its own child, so the parent is sent. The last label is read from the
  // tree, so the row holds whatever the tree calls that item.
  const Row rows[] = {
      {"nothing selected: nothing sent", {}, {}},
      {"two folders picked from below", {shirts, coats}, {protoPath + "/Coats|Coats"}},
      {"the top folder with one inside", {shirts, proto}, {protoPath + "|" + static_cast<const char*>(tree.GetItemText(proto))}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_mailed.clear();
    tree.SelectAll(FALSE);
    for (HTREEITEM item : row.selected) ASSERT_TRUE(tree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED));
    view->SendMessage(WM_COMMAND, 32843, 0);
    EXPECT_EQ(g_mailed, row.mailed);
  }
}

TEST_F(ProjectViewTest, NewFolderNumbersPastTheNamesThereAndTheKeysPickTheCommand) {
  Dir("ProtoType/New folder");
  // The first name carries no number and the second carries (2), so with both taken the next free
  // one is New folder (3).
  Dir("ProtoType/New folder (2)");
  Dir("P1");
  WriteProjectList((folder / "Attribute.ini").c_str(), {CString((folder / "P1").c_str())});
  ProjectDialogPorts ports;
  ports.confirmDeleteProject = &AnswerDeleteProject;
  SetProjectDialogPorts(ports);
  Open();
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  // Only the caret is placed and no item is given the selected state: the new folder goes into the
  // caret's item.
  ASSERT_TRUE(tree.SelectItem(view->m_protoTypeItem));
  view->SendMessage(WM_COMMAND, 20001, 0);
  EXPECT_TRUE(fs::is_directory(folder / "ProtoType/New folder (3)"));
  EXPECT_EQ(Labels(view->m_protoTypeItem).size(), 3u);
  // Delete on a project runs delete project (its folder stays: the box was not ticked).
  ASSERT_TRUE(tree.SelectItem(view->m_projectItems[0]));
  view->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(g_deleteProjectAsked, 1);
  EXPECT_TRUE(view->m_projectPaths.empty());
  EXPECT_TRUE(fs::exists(folder / "P1"));
  // The list on disk shrinks at once, with the view still open, and is kept as a count of 0, so
  // the next start does not put the Data folder back.
  EXPECT_EQ(Ini("Attribute.ini", "Project", "Count"), "0");
  // On another item it asks the delete question (answered No here).
  ASSERT_TRUE(tree.SelectItem(view->m_protoTypeItem));
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDNO);
  view->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  // One box was shown, so the key did reach the question. The project counter still stands at 1
  // from the step before, so this was the ordinary one.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(g_deleteProjectAsked, 1);
}

TEST_F(ProjectViewTest, ADoubleClickOpensAFileAndNeverFoldsAFolder) {
  Dir("ProtoType/z");
  ASSERT_TRUE(folder.Write("ProtoType/z/a.pxm", "x"));
  Open();
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  tree.Expand(view->m_protoTypeItem, TVE_EXPAND);
  HTREEITEM z = Child(view->m_protoTypeItem, "z");
  ASSERT_TRUE(tree.SelectItem(z));
  CRect r;
  // TRUE asks for the label's rectangle, not the whole row's, so its centre falls on the text. The
  // values are client coordinates, as the mouse messages expect.
  ASSERT_TRUE(tree.GetItemRect(z, &r, TRUE));
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
  // A tree control by default opens or closes a folder on a double click, so the view has to keep
  // the message from having that effect.
  EXPECT_EQ(tree.GetItemState(z, TVIS_EXPANDED), 0u);
  EXPECT_TRUE(g_opened.empty());
  // An item inside a closed folder has no rectangle, so the folder is opened before the file's
  // position is asked for.
  tree.Expand(z, TVE_EXPAND);
  HTREEITEM file = Child(z, "a.pxm");
  ASSERT_TRUE(tree.SelectItem(file));
  ASSERT_TRUE(tree.GetItemRect(file, &r, TRUE));
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
  EXPECT_EQ(g_opened, (std::vector<std::string>{folder / "ProtoType/z/a.pxm"}));
}

TEST_F(ProjectViewTest, PropertiesTextsAndTheContextMenuOfEachKind) {
  ASSERT_TRUE(folder.Write("ProtoType/Dresses/a.pxm", "x"));
  ASSERT_TRUE(folder.Write("DXF/in/b.dxf", "x"));
  struct Row {
    const char* path;
    const char* type;
  };
  const Row rows[] = {{"x/a.PAC", "Pac file"}, {"x/a.pxm", "Pxm file"}, {"x/a.Dxf", "Dfx file"},
                      {"x/folder", "Unknown"}, {"x.y/folder", ""}};
  for (const Row& row : rows) EXPECT_EQ(PropertiesTypeText(row.path), row.type) << row.path;
  EXPECT_EQ(PropertiesTimeText((folder / "nothing").c_str()), "Unknown");
  // A dash at index 4 fits a text that starts with a four-digit year, such as 2001-, and the check
  // holds on whatever day the file is written.
  EXPECT_EQ(PropertiesTimeText((folder / "ProtoType/Dresses/a.pxm").c_str()).Find('-'), 4);

  Open();
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  HTREEITEM dresses = Child(view->m_protoTypeItem, "Dresses");
  HTREEITEM in = Child(view->m_dxfItem, "in");
  // ProtoType and Dresses are both folders yet give 1 and 2: the index depends on where an item
  // stands in the tree as well as on what it is.
  EXPECT_EQ(view->ContextMenuIndex(view->m_rootItem), 0);
  EXPECT_EQ(view->ContextMenuIndex(view->m_protoTypeItem), 1);
  EXPECT_EQ(view->ContextMenuIndex(dresses), 2);
  EXPECT_EQ(view->ContextMenuIndex(Child(dresses, "a.pxm")), 3);
  EXPECT_EQ(view->ContextMenuIndex(view->m_dxfItem), 5);
  // The interface is in English: every item's text, the inserted ones too.
  auto expectEnglish = [](CMenu* sub) {
    for (UINT i = 0; i < sub->GetMenuItemCount(); ++i) {
      const CString text = GetMenuStringOf(sub->GetSafeHmenu(), i, MF_BYPOSITION);
      EXPECT_FALSE(text.IsEmpty()) << i;
      // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
      // pass the comparison.
      for (int k = 0; k < text.GetLength(); ++k) EXPECT_LT(static_cast<unsigned char>(text[k]), 0x80) << text.GetString();
    }
  };
  // A folder gets its top folder's import and the export, before rename.
  for (auto [item, import] : {std::pair{dresses, 13063u}, std::pair{in, 16068u}}) {
    // sub only wraps the handle that comes back and owns no menu, so menu is declared in the same
    // scope and stays alive while sub is read.
    CMenu menu;
    CMenu* sub = CMenu::FromHandle(view->BuildContextMenu(item, menu));
    ASSERT_NE(sub, nullptr);
    std::vector<UINT> ids;
    for (UINT i = 0; i < sub->GetMenuItemCount(); ++i) ids.push_back(sub->GetMenuItemID(static_cast<int>(i)));
    // The whole list is compared, so an item inserted in the wrong place fails too. The two
    // folders differ only in the sixth entry: 13063 under ProtoType and 16068 under DXF.
    EXPECT_EQ(ids, (std::vector<UINT>{16012, 13066, 16065, 32771, 16010, import, 16064, 16066, 32841, 178, 32838, 32843}));
    expectEnglish(sub);
  }
  for (HTREEITEM item : {view->m_rootItem, view->m_protoTypeItem, Child(dresses, "a.pxm"), view->m_dxfItem}) {
    CMenu menu;
    CMenu* sub = CMenu::FromHandle(view->BuildContextMenu(item, menu));
    ASSERT_NE(sub, nullptr);
    expectEnglish(sub);
  }
  (void)tree;
}

}  // namespace

namespace {

// Adds the two ways of pointing at items that moving and copying need: Select marks the sources,
// Caret names one item, such as the target of a paste.
class TransferTest : public ProjectViewTest {
 protected:
  void Select(std::initializer_list<HTREEITEM> items) {
    CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
    tree.SelectAll(FALSE);
    for (HTREEITEM item : items) {
      // An item counts as selected only while its parent is open, so each parent is expanded
      // first.
      tree.Expand(tree.GetParentItem(item), TVE_EXPAND);
      tree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    }
    // The first item also gets the caret, which leaves the selected states alone. The list must
    // hold at least one item, because its first element is read here.
    tree.SelectItem(*items.begin());
  }
  // Clears the selection as well, so that the items cut or copied before do not stay selected
  // beside the target.
  void Caret(HTREEITEM item) {
    CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
    tree.SelectAll(FALSE);
    tree.SelectItem(item);
  }
};

TEST_F(TransferTest, CutAndPasteMoveFilesAndTheirRecordsAndCopyDuplicatesAFolder) {
  ASSERT_TRUE(folder.Write("ProtoType/A/a.pac", "a"));
  ASSERT_TRUE(folder.Write("ProtoType/A/b.pac", "b"));
  ASSERT_TRUE(folder.Write("ProtoType/A/gone.pac", "g"));
  ASSERT_TRUE(folder.Write("ProtoType/Spring/Coat/c.pac", "c"));
  Dir("ProtoType/B");
  // gone.pac gets no record, so the three paths expected after the paste account for all the
  // records made here.
  for (const char* f : {"ProtoType/A/a.pac", "ProtoType/A/b.pac", "ProtoType/Spring/Coat/c.pac"}) Record(folder / f);
  Open();
  HTREEITEM proto = view->m_protoTypeItem, a = Child(proto, "A"), b = Child(proto, "B");
  Select({Child(a, "a.pac"), Child(a, "b.pac"), Child(a, "gone.pac")});
  view->SendMessage(WM_COMMAND, 16065, 0);
  // One of them goes outside the program, and the tree is read again, before the paste.
  fs::remove(folder / "ProtoType/A/gone.pac");
  // A rebuild makes each old item handle worthless, so the handles are fetched again below. The
  // pending cut has to survive this, which it can only do if it does not rest on tree items.
  view->RebuildTree();
  proto = view->m_protoTypeItem;
  a = Child(proto, "A");
  b = Child(proto, "B");
  // A paste onto a file does nothing.
  Caret(Child(a, "a.pac"));
  view->SendMessage(WM_COMMAND, 32771, 0);
  EXPECT_TRUE(fs::exists(folder / "ProtoType/A/a.pac"));
  // The refused paste on a file did not use up the cut, so the same files can still be pasted
  // here. The file that vanished is passed over and does not hold back the other two.
  Caret(b);
  view->SendMessage(WM_COMMAND, 32771, 0);
  EXPECT_TRUE(Labels(a).empty());
  EXPECT_EQ(Labels(b), (std::vector<std::string>{"a.pac", "b.pac"}));
  EXPECT_TRUE(fs::exists(folder / "ProtoType/B/b.pac"));
  EXPECT_FALSE(fs::exists(folder / "ProtoType/A/a.pac"));
  // Still three records: the two moved ones were given new paths and none was added.
  EXPECT_EQ(Records(), (std::vector<std::string>{folder / "ProtoType/B/a.pac", folder / "ProtoType/B/b.pac",
                                                 folder / "ProtoType/Spring/Coat/c.pac"}));
  // A second paste has nothing pending.
  view->SendMessage(WM_COMMAND, 32771, 0);
  EXPECT_EQ(Labels(b).size(), 2u);

  Select({Child(proto, "Spring")});
  view->SendMessage(WM_COMMAND, 13066, 0);
  Caret(b);
  view->SendMessage(WM_COMMAND, 32771, 0);
  EXPECT_TRUE(fs::exists(folder / "ProtoType/B/Spring/Coat/c.pac"));
  EXPECT_TRUE(fs::exists(folder / "ProtoType/Spring/Coat/c.pac"));
  EXPECT_EQ(Labels(b), (std::vector<std::string>{"Spring", "a.pac", "b.pac"}));
  const std::vector<std::string> records = Records();
  EXPECT_EQ(std::count(records.begin(), records.end(), folder / "ProtoType/B/Spring/Coat/c.pac"), 1);
  // Three records from before and one for the copied c.pac. Unlike a cut, a copy leaves the
  // source's file and record in place.
  EXPECT_EQ(records.size(), 4u);
}

TEST_F(TransferTest, DropsMoveWithinATopFolderAndBetweenProjectsOnly) {
  ASSERT_TRUE(folder.Write("ProtoType/p.pac", "p"));
  ASSERT_TRUE(folder.Write("ProtoType/In/keep.pac", "k"));
  ASSERT_TRUE(folder.Write("P1/Shirts/s.pac", "s"));
  Dir("P2/Box");
  WriteProjectList((folder / "Attribute.ini").c_str(), {CString((folder / "P1").c_str()), CString((folder / "P2").c_str())});
  Record(folder / "P1/Shirts/s.pac");
  Open();
  HTREEITEM proto = view->m_protoTypeItem;
  HTREEITEM p1 = view->m_projectItems[0], p2 = view->m_projectItems[1];
  // From ProtoType onto a project's folder: nothing moves.
  Select({Child(proto, "p.pac")});
  // The drag may begin although this target will be refused: whether a move is allowed is settled
  // in Drop, when the target is known.
  ASSERT_TRUE(view->StartDrag());
  view->Drop(Child(p2, "Box"));
  EXPECT_TRUE(fs::exists(folder / "ProtoType/p.pac"));
  // A selection whose first item lies in the target already: nothing at all moves.
  Select({Child(Child(proto, "In"), "keep.pac"), Child(proto, "p.pac")});
  ASSERT_TRUE(view->StartDrag());
  view->Drop(Child(proto, "In"));
  // p.pac on its own could go into In, but keep.pac comes first and already lies there, so the
  // whole drop is called off instead of moving half of it.
  EXPECT_TRUE(fs::exists(folder / "ProtoType/p.pac"));
  // Top folders are never dragged.
  Select({proto});
  EXPECT_FALSE(view->StartDrag());
  // From one project onto the other's folder, with the mouse: the folder and its record move.
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  HTREEITEM shirts = Child(p1, "Shirts");
  HTREEITEM box = Child(p2, "Box");
  tree.Expand(p2, TVE_EXPAND);
  Caret(shirts);
  // Both rectangles are read after the branch is opened and the caret placed, since either can
  // shift the rows and leave an earlier position pointing at another item.
  CRect from, to;
  ASSERT_TRUE(tree.GetItemRect(shirts, &from, TRUE));
  ASSERT_TRUE(tree.GetItemRect(box, &to, TRUE));
  const CPoint f = from.CenterPoint(), t = to.CenterPoint();
  ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(f.x + 30, f.y));
  // The button-down runs its own loop that takes messages from the queue. The move posted above,
  // 30 pixels to the side, is what that loop finds and takes for a drag. With nothing in the queue
  // this call would have nothing to end its wait.
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(f.x, f.y));
  // The button-down has returned with the drag still under way, so the move and the release that
  // follow are sent straight to the view.
  EXPECT_EQ(view->m_dragging, 1);
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(t.x, t.y));
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(view->SendMessage(TVM_GETNEXTITEM, TVGN_DROPHILITE, 0)), box);
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(t.x, t.y));
  EXPECT_EQ(view->m_dragging, 0);
  EXPECT_TRUE(fs::exists(folder / "P2/Box/Shirts/s.pac"));
  EXPECT_EQ(Labels(p1), std::vector<std::string>{});
  EXPECT_EQ(Labels(box), (std::vector<std::string>{"Shirts"}));
  EXPECT_EQ(Records(), (std::vector<std::string>{folder / "P2/Box/Shirts/s.pac"}));
}

TEST_F(TransferTest, ACopyOverAFileAsksAndTheIndexReadsEachPatternsOwnInformation) {
  ASSERT_TRUE(folder.Write("from/a.pac", "new"));
  ASSERT_TRUE(folder.Write("to/a.pac", "old"));
  Open();
  const std::string from = folder / "from/a.pac", to = folder / "to/a.pac";
  MessageBoxHook::PushAnswer(IDNO);
  EXPECT_FALSE(view->CopyFileConfirm(from.c_str(), to.c_str(), false));
  EXPECT_EQ(ReadText(to), "old");
  MessageBoxHook::PushAnswer(IDYES);
  // Yes replaces the contents, yet the answer is false just as for No. True comes back only below,
  // where b.pac did not exist. A caller therefore cannot take false to mean that nothing was
  // written.
  EXPECT_FALSE(view->CopyFileConfirm(from.c_str(), to.c_str(), false));
  EXPECT_EQ(ReadText(to), "new");
  EXPECT_TRUE(view->CopyFileConfirm(from.c_str(), (folder / "to/b.pac").c_str(), false));

  // A short file among real patterns is passed over; the walk goes on past it.
  const std::string samples = std::string(VK_TEST_PROGRAM_DIR) + "/Data/";
  // The name starts with 0 to sort ahead of the real patterns, so an index that gave up at the
  // first unreadable file would come out empty.
  ASSERT_TRUE(folder.Write("imp/0short.pac", "too short"));
  fs::create_directories(folder / "imp/sub");
  ASSERT_TRUE(CopyFile((samples + "Skirt.pac").c_str(), (folder / "imp/Skirt.pac").c_str(), false));
  // Copied one folder down and with its extension in capitals, so the count of 2 needs both the
  // descent into subfolders and a match that ignores case.
  ASSERT_TRUE(CopyFile((samples + "Bodice.pac").c_str(), (folder / "imp/sub/Bodice.PAC").c_str(), false));
  CInfoDB index;
  CProjectView::IndexPatternFiles((folder / "imp").c_str(), index);
  ASSERT_EQ(index.GetCount(), 2);
  EXPECT_EQ(std::string(index.GetAt(0)->path), folder / "imp/Skirt.pac");
  EXPECT_EQ(std::string(index.GetAt(1)->path), folder / "imp/sub/Bodice.PAC");
  // The expected style is read from the same file by the preview, so the test does not depend on
  // what the sample happens to contain.
  CFilePreview preview;
  ASSERT_TRUE(preview.Load((folder / "imp/Skirt.pac").c_str(), CFilePreview::kPattern));
  EXPECT_STREQ(index.GetAt(0)->style, preview.Info().style);
}

}  // namespace

// The drag image shows the dragged items' icons and labels where they stand, on the
// clear colour; a drag carries it beside the pointer and the drop takes it away.
TEST_F(TransferTest, TheDragImageShowsTheDraggedItemsBesideThePointer) {
  ASSERT_TRUE(folder.Write("ProtoType/a.pac", "a"));
  ASSERT_TRUE(folder.Write("ProtoType/b.pac", "b"));
  Open();
  HTREEITEM proto = view->m_protoTypeItem;
  CMultiSelTreeCtrl& tree = view->GetTreeCtrl();
  tree.Expand(proto, TVE_EXPAND);
  HTREEITEM a = Child(proto, "a.pac"), b = Child(proto, "b.pac");
  Select({a, b});
  ASSERT_TRUE(view->StartDrag());
  // CreateDragImage hands its image over to the caller, so it is held here for deletion at the end
  // of the test.
  std::unique_ptr<CImageList> image(view->CreateDragImage());
  ASSERT_NE(image, nullptr);
  CRect ra, rb, client;
  ASSERT_TRUE(tree.GetItemRect(a, &ra, TRUE));
  ASSERT_TRUE(tree.GetItemRect(b, &rb, TRUE));
  view->GetClientRect(&client);
  // From the labels' left to the client's right edge (as far as an image list's
  // largest side), over both rows.
  EXPECT_EQ(image->GetImageCount(), 1);
  // For example, with labels starting at 60 in a client area 400 wide, the 340 pixels left are cut
  // to 256. The height runs from the top of the first row to the bottom of the second.
  EXPECT_EQ(image->GetImageSize(),
            CSize(std::min<int>(client.right - std::min(ra.left, rb.left), 256), rb.bottom - ra.top));
  // The icon stands at each label's start; what lies right of the text is clear.
  auto opaque = [&](int x0, int y0, int x1, int y1) {
    // Counts the drawn pixels, with x1 and y1 left out of the area. A clear pixel reads as
    // CLR_INVALID, and each comparison adds 0 or 1.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += image->GetPixel(0, x, y) != CLR_INVALID;
    return n;
  };
  const int rowHeight = ra.Height();
  // The first 16 columns hold the icon, and the letters are looked for from column 18. The limits
  // are kept low because the exact number of pixels depends on the pictures and the font.
  EXPECT_GT(opaque(0, 0, 16, rowHeight), 20) << "the first item's icon";
  EXPECT_GT(opaque(0, rb.top - ra.top, 16, rb.top - ra.top + rowHeight), 20) << "the second item's icon";
  EXPECT_GT(opaque(18, 0, ra.Width(), rowHeight), 0) << "the first label's letters";
  const CSize size = image->GetImageSize();
  // The short labels end well before the last 20 columns, so a drawn pixel there would mean the
  // background had been painted in.
  EXPECT_EQ(opaque(size.cx - 20, 0, size.cx, size.cy), 0) << "clear past the labels";
  // The image is built from this list, so emptying it must give null. It also drops what the
  // direct StartDrag call left, before the mouse starts a drag of its own.
  view->m_draggedItems.clear();
  EXPECT_EQ(view->CreateDragImage(), nullptr) << "nothing dragged, no image";

  // With the mouse: the image's window follows the pointer, held at the hotspot.
  Caret(a);
  CRect from;
  ASSERT_TRUE(tree.GetItemRect(a, &from, TRUE));
  const CPoint f = from.CenterPoint();
  ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(f.x + 30, f.y));
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(f.x, f.y));
  ASSERT_EQ(view->m_dragging, 1);
  ASSERT_NE(view->m_dragWindow, nullptr);
  EXPECT_TRUE(view->m_dragWindow->IsWindowVisible());
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(f.x + 5, f.y + 40));
  CRect shown;
  view->m_dragWindow->GetWindowRect(&shown);
  CPoint pointer(f.x + 5, f.y + 40);
  // GetWindowRect answers in screen coordinates while the mouse position is in the view's, so the
  // pointer is converted before the two are compared.
  view->ClientToScreen(&pointer);
  EXPECT_EQ(shown.TopLeft(), CPoint(pointer.x - CProjectView::kDragHotspot, pointer.y - CProjectView::kDragHotspot));
  // Lets the drag window paint itself before its picture is taken; the calls so far went straight
  // to the view and left the queue unread.
  for (MSG m; PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);) DispatchMessage(&m);
  // Only the writing is checked. The picture lands one level above the test program's folder,
  // where it can be looked at by eye.
  EXPECT_TRUE(WriteWindowPng(view->m_dragWindow->m_hWnd,
                             (std::string(VK_TEST_PROGRAM_DIR) + "/../files_drag_image.png").c_str()));
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(f.x + 5, f.y + 40));
  EXPECT_EQ(view->m_dragging, 0);
  EXPECT_EQ(view->m_dragWindow, nullptr);
  // The drop must let go of both the window and the image, or the picture would stay on screen
  // after the drag and the next one would start with leftovers.
  EXPECT_EQ(view->m_dragImage, nullptr);
}
