// The file view: the cells of a thumbnail page, a seven-file folder shown as six and
// then one in an offscreen window, every file read once however often it is painted,
// and a file that cannot be read drawn as an empty cell without a message.
#include <memory>

#include "dialogs/files/TuvoView.h"
#include "marker/MarkerFile.h"
#include "testkit/MarkerSamples.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "platform/sys/Files.h"
#include "platform/ui/Picture.h"

namespace {

// The layout test calls LayoutThumbnails directly. The others put a real CTuvoView into a popup
// owner, show it a folder made under the fixture's program folder, and pump messages so that
// pending paints run before they look at its state. ReadCount is how they tell a cached picture
// from a fresh read.
class TuvoViewTest : public filestest::FilesTest {};

TEST_F(TuvoViewTest, ThePagesCellsFollowTheFileCount) {
  const CRect area(0, 100, 605, 505);  // A is 595 x 395 from (5, 105)
  struct Row {
    int count, pageStart;
    std::vector<int> files;
    CRect first;
    bool name;
  };
  // A lone file gets the whole of A less 20 pixels on each side, and no name. The last row also
  // shows one file, yet its cell keeps the size and place of the six-cell grid: the layout goes by
  // the folder's count of 7, not by what is left for the page.
  const Row rows[] = {
      {1, 0, {0}, CRect(25, 125, 580, 480), false},
      {2, 0, {0, 1}, CRect(5, 203, 303, 402), true},
      {3, 0, {0, 1, 2}, CRect(5, 105, 303, 303), true},
      {6, 0, {0, 1, 2, 3, 4, 5}, CRect(5, 154, 204, 303), true},
      {7, 0, {0, 1, 2, 3, 4, 5}, CRect(5, 154, 204, 303), true},
      {7, 6, {6}, CRect(5, 154, 204, 303), true},
  };
  for (const Row& row : rows) {
    // The trace number packs both inputs: count 7 from page start 6 reports 76, from page start 0
    // it reports 70.
    SCOPED_TRACE(row.count * 10 + row.pageStart);
    const std::vector<ThumbnailCell> cells = LayoutThumbnails(area, row.count, row.pageStart);
    std::vector<int> files;
    for (const ThumbnailCell& c : cells) files.push_back(c.file);
    EXPECT_EQ(files, row.files);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0].rect, row.first);
    EXPECT_EQ(cells[0].showName, row.name);
  }
  // The grid's second row starts under the first cell.
  const std::vector<ThumbnailCell> six = LayoutThumbnails(area, 6, 0);
  EXPECT_EQ(six[3].rect.left, six[0].rect.left);
  // Rows advance by 297 / 2 = 148, here to 302, while the first cell's bottom is 303, so the two
  // rows overlap by one pixel.
  EXPECT_EQ(six[3].rect.top, 154 + 297 / 2);
  EXPECT_EQ(six[2].rect.left, six[0].rect.left + 2 * (595 / 3));
  EXPECT_TRUE(LayoutThumbnails(area, 0, 0).empty());
}

TEST_F(TuvoViewTest, ASevenFileFolderPagesAsSixAndOneAndReadsEachFileOnce) {
  const std::string samples = std::string(VK_TEST_PROGRAM_DIR) + "/Data/";
  const char* names[] = {"a.pac", "b.pac", "c.pac", "d.pac", "e.pac", "f.pac", "g.pac"};
  // Three samples serve seven names, so a, d and g hold the same bytes; reads are counted by file,
  // not by content.
  const char* from[] = {"Bodice.pac", "Skirt.pac", "Trouser.pac"};
  ASSERT_TRUE(folder.Write("Shown/keep", ""));
  for (int i = 0; i < 7; ++i)
    ASSERT_TRUE(CopyFile((samples + from[i % 3]).c_str(), (folder / ("Shown/" + std::string(names[i]))).c_str(), false));
  // Neither this file nor keep may enter the count of 7 below.
  ASSERT_TRUE(folder.Write("Shown/notes.txt", "not drawn"));
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
  auto* view = new CTuvoView;  // a view deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &owner, 1));
  view->OnInitialUpdate();
  view->SetShownFolder((folder / "Shown").c_str());
  uitest::PumpDialogs();
  ASSERT_EQ(view->m_fileCount, 7);
  ASSERT_EQ(view->m_shownFiles.size(), 6u);
  EXPECT_EQ(view->m_shownFiles[0], CString((folder / "Shown/a.pac").c_str()));
  EXPECT_TRUE(WriteWindowPng(view->m_hWnd, (std::string(VK_TEST_PROGRAM_DIR) + "/../files_view_page1.png").c_str()));
  // Kept by value to compare with the next page, whose single file must take the same cell.
  const CRect firstCell = view->m_shownRects[0];
  for (int i = 0; i < 3; ++i) {
    // Invalidating only marks the window. Pumping after each mark gives separate paints, where
    // three marks in a row would merge into one.
    view->InvalidateRect(nullptr, TRUE);
    uitest::PumpDialogs();
  }
  EXPECT_EQ(view->ReadCount(), 6);  // repaints draw from what was read
  view->SendMessage(WM_COMMAND, CTuvoView::kCommandNext, 0);
  uitest::PumpDialogs();
  ASSERT_EQ(view->m_shownFiles.size(), 1u);
  EXPECT_EQ(view->m_shownFiles[0], CString((folder / "Shown/g.pac").c_str()));
  EXPECT_EQ(view->m_shownRects[0], firstCell);
  EXPECT_EQ(view->ReadCount(), 7);
  view->SendMessage(WM_COMMAND, CTuvoView::kCommandNext, 0);  // no page after the last
  uitest::PumpDialogs();
  EXPECT_EQ(view->m_pageStart, 6);
  view->SendMessage(WM_COMMAND, CTuvoView::kCommandPrevious, 0);
  uitest::PumpDialogs();
  EXPECT_EQ(view->m_pageStart, 0);
  EXPECT_EQ(view->m_shownFiles.size(), 6u);
  // Going back reads nothing more: what was read for the first page outlives the page change.
  EXPECT_EQ(view->ReadCount(), 7);
  // The view goes first. Destroying the owner would take its child along, the view would delete
  // itself, and this pointer would dangle.
  view->DestroyWindow();
  owner.DestroyWindow();
}

TEST_F(TuvoViewTest, AFileThatCannotBeReadIsAnEmptyCellWithoutAMessage) {
  ASSERT_TRUE(folder.Write("Bad/broken.pac", "not a pattern"));
  ASSERT_TRUE(folder.Write("Bad/broken.pxm", "not a marker"));
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 500), nullptr, 0));
  auto* view = new CTuvoView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 500), &owner, 1));
  view->OnInitialUpdate();
  view->SetShownFolder((folder / "Bad").c_str());
  for (int i = 0; i < 3; ++i) {
    view->InvalidateRect(nullptr, TRUE);
    uitest::PumpDialogs();
  }
  EXPECT_EQ(view->m_fileCount, 2);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  // Two files over three rounds of painting: a failed read counts too and is remembered, so a
  // repaint does not try it again.
  EXPECT_EQ(view->ReadCount(), 2);
  view->DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace

namespace {

// A marker saved as ".pxm" in lower case: its thumbnail is drawn and its details row
// is made (the extension is not compared in its case).
TEST_F(TuvoViewTest, AMarkerInLowerCaseGetsItsThumbnailAndItsDetails) {
  CMarkerFile marker;
  BuildSampleMarker(marker);
  ASSERT_TRUE(folder.Write("Markers/keep", ""));
  const std::string path = folder / "Markers/order.pxm";
  ASSERT_EQ(marker.SaveFile(path.c_str()), 0);
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0));
  auto* view = new CTuvoView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &owner, 1));
  view->OnInitialUpdate();
  view->SetShownFolder((folder / "Markers").c_str());
  uitest::PumpDialogs();
  ASSERT_EQ(view->m_shownFiles.size(), 1u);
  int w = 0, h = 0;
  const std::vector<DWORD> px = GetWindowPixels(view->m_hWnd, &w, &h);
  int dark = 0;
  const CRect cell = view->m_shownRects[0];
  // The scan leaves out 25 pixels at the top, 15 at the bottom and 10 at each side of the cell,
  // and the tests against h and w keep the index inside the captured image. Any pixel that is not
  // pure white counts.
  for (int y = cell.top + 25; y < cell.bottom - 15 && y < h; ++y)
    for (int x = cell.left + 10; x < cell.right - 10 && x < w; ++x) dark += px[static_cast<size_t>(y * w + x)] != 0xFFFFFF;
  EXPECT_GT(dark, 50);  // the placed pieces' outlines
  view->SetShownFile(path.c_str(), 5);
  uitest::PumpDialogs();
  ASSERT_EQ(view->m_details.GetItemCount(), 1);
  EXPECT_EQ(view->m_details.GetItemText(0, 0), "order.pxm");
  EXPECT_EQ(view->m_details.GetItemText(0, 2), "Spring order 17");
  EXPECT_EQ(view->m_details.GetItemText(0, 7), CString(path.c_str()));
  EXPECT_TRUE(WriteWindowPng(view->m_hWnd, (std::string(VK_TEST_PROGRAM_DIR) + "/../files_view_marker.png").c_str()));
  view->DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
