// The grading window in a headless studio: the template's triple, the grading context
// menu file, the refresh after grading that turns every size tab on, the zoom to the
// shown layers, and a picture of the sample's nest of sizes with its grade points.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "control/ControllerMessages.h"
#include "pattern/PatternBounds.h"
#include "pattern/PatternGrading.h"
#include "pattern/PieceTable.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "studio/SamoDoc.h"
#include "studio/SamoView.h"
#include "studio/StyleFile.h"
#include "studio/tests/ShowEverything.h"
#include "studio/tests/StudioWindowKit.h"

namespace {

// Each test opens Bodice.pac in a headless window, drives it by window messages or direct calls,
// and then checks the view, the style behind it or the pixels drawn. The fixture sets the global
// module word to 1 before a test opens its document and puts the old value back afterwards. Open
// keeps the document and returns its view, and from the view the tests reach the style with its
// pieces, layers and grade points. The menu files are written before the click that reads them and
// are removed in TearDown.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Takes the four bytes as they lie in memory, so 3 becomes 03 00 00 00 on a little-endian machine.
// The explicit length keeps the zero bytes, where a plain C string would end.
std::string Count(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }
// One menu record: four id bytes, then a text field of exactly kContextMenuTextBytes. Short text
// is padded with zeros and longer text is cut, so records have equal length and can be joined with
// +.
std::string Entry(int32_t id, const std::string& text) {
  std::string e(reinterpret_cast<const char*>(&id), 4);
  std::string t = text;
  t.resize(kContextMenuTextBytes, '\0');
  return e + t;
}

class SamoViewTest : public StudioWindowTest {
 protected:
  CMultiDocTemplate* MakeTemplate() override {
    return new CMultiDocTemplate(130, RUNTIME_CLASS(CSamoDoc), RUNTIME_CLASS(CSamoFrame), RUNTIME_CLASS(CSamoView));
  }
  void SetUp() override {
    StudioWindowTest::SetUp();
    m_module = g_sysAttr.m_words[kWordModule];
    g_sysAttr.m_words[kWordModule] = 1;  // the grading module
  }
  // Runs even when an ASSERT ends the test early. Removing a file that does not exist is no error,
  // so tests that wrote no menu file pass through here as well.
  void TearDown() override {
    g_sysAttr.m_words[kWordModule] = m_module;
    std::filesystem::remove(static_cast<const char*>(ContextMenuFilePath("$$14507")));
    std::filesystem::remove(static_cast<const char*>(ContextMenuFilePath()));
    StudioWindowTest::TearDown();
  }
  // Returns null when the style does not open, and also when its view is of another class; in the
  // second case m_doc is set all the same.
  CSamoView* Open(int width = 800, int height = 600) {
    CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"), width, height);
    if (doc == nullptr) return nullptr;
    m_doc = doc;
    return dynamic_cast<CSamoView*>(ViewOf(doc));
  }

  // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the whole
  // life of the window.
  ShowEverything m_display;
  CVekDoc* m_doc = nullptr;
  int16_t m_module = 0;
};

TEST_F(SamoViewTest, TheTemplateMakesTheGradingTriple) {
  CSamoView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(dynamic_cast<CSamoDoc*>(m_doc), nullptr);
  EXPECT_NE(dynamic_cast<CSamoFrame*>(view->GetParentFrame()), nullptr);
  EXPECT_EQ(CVekView::Controller().GetPainter(), &view->GetPainter());
}

TEST_F(SamoViewTest, TheGradingContextMenuComesFromItsOwnFile) {
  CSamoView* view = Open();
  ASSERT_NE(view, nullptr);
  auto* main = static_cast<KitMainFrame*>(m_main);
  // The pattern design window's file is not the grading window's.
  std::ofstream(static_cast<const char*>(ContextMenuFilePath()), std::ios::binary) << Count(1) + Entry(12101, "Zoom");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the click. The middle record, id -1 with no text, keeps its place in the popup, which puts
  // Expand at index 2.
  std::ofstream(static_cast<const char*>(ContextMenuFilePath("$$14507")), std::ios::binary)
      << Count(3) + Entry(57603, "Save") + Entry(-1, "") + Entry(14202, "Expand");
  view->SendMessage(WM_RBUTTONDOWN, 0, At(200, 200));
  ASSERT_EQ(main->popups.size(), 1u);
  const auto& items = main->popups[0];
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, 57603u);
  EXPECT_EQ(items[0].text, "Save");
  EXPECT_TRUE(items[0].isDefault);
  EXPECT_EQ(items[2].id, 14202u);
  EXPECT_EQ(items[2].text, "Expand");
  EXPECT_FALSE(items[2].isDefault);
}

TEST_F(SamoViewTest, TheRefreshAfterGradingTurnsEverySizeTabOn) {
  CSamoView* view = Open();
  ASSERT_NE(view, nullptr);
  view->InitStyleView();
  CSizeTabStrip& strip = view->GetVekFrame()->GetTabStrip();
  ASSERT_GT(strip.GetCount(), 2);
  CPieceTable& pieces = view->GetStyle()->GetPieceTable();
  // A plain click on the first tab leaves only it picked.
  strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(strip.GetTabHeight() / 4 + strip.GetTabWidth() / 2, 4));
  // Tabs count from 0, so this is the second one. Seeing it off first gives the refresh something
  // to change.
  ASSERT_EQ(strip.GetTab(1).selected, 0);
  pieces.SetPieceShown(pieces.GetShownPieceId(2), 0);
  // A posted message waits in the queue, so nothing can be checked until Pump has delivered it.
  view->PostMessage(CSamoView::kMessageRefresh, 0, 0);
  Pump();
  for (int i = 0; i < strip.GetCount(); ++i) EXPECT_EQ(strip.GetTab(i).selected, 1) << "tab " << i;
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
    const int32_t id = pieces.GetShownPieceId(i);
    if (pieces.IsPieceChecked(id)) {
      EXPECT_TRUE(pieces.IsPieceShown(id)) << "piece " << id;
    }
  }
}

TEST_F(SamoViewTest, ZoomToThePatternTakesTheShownLayersOnly) {
  CSamoView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  CStyleFile* style = view->GetStyle();
  // This is a reference to the style's own list: cutting it to one layer changes what the zoom
  // command sees, and the same list then gives the expected bounds.
  CIntArray& layers = style->GetWorkingLayers();
  CIntArray used;
  ASSERT_GT(style->GetUsedLayerNumbers(used), 0);
  layers.RemoveAll();
  layers.Add(used.GetAt(0));
  view->SendMessage(WM_COMMAND, CRelkView::kCommandZoomPattern, 0);
  CBoundBox expected;
  GetPatternBounds(&expected, style, 1, &layers);
  const CBoundBox& extent = view->GetExtent();
  // The margin widens the box outwards, so it is subtracted at xmin and added at ymax. If it were
  // 2, bounds starting at x = 10 would give an extent starting at 8.
  EXPECT_NEAR(extent.xmin, expected.xmin - CVekView::kFitMargin, 1e-3);
  EXPECT_NEAR(extent.ymax, expected.ymax + CVekView::kFitMargin, 1e-3);
}

TEST_F(SamoViewTest, PictureOfTheNestOfSizesWithItsGradePoints) {
  CSamoView* view = Open(900, 700);
  ASSERT_NE(view, nullptr);
  CStyleFile* style = view->GetStyle();
  // The grading module draws the shown layers: all of them here.
  style->GetUsedLayerNumbers(style->GetWorkingLayers());
  view->InitStyleView();
  std::filesystem::create_directories("pictures");
  const std::string folder = (std::filesystem::current_path() / "pictures").string();
  int width = 0, height = 0;
  ASSERT_TRUE(view->WritePicture((folder + "/samo_bodice_sizes.png").c_str()));
  const std::vector<DWORD> plain = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
  // The ends of the current piece's elements made grade points with a fixed rule.
  const int32_t current = style->GetPieceTable().GetCurrentPiece();
  CIntArray pieces;
  pieces.Add(current);
  CPatternGrading& g = style->GetGrading();
  // The limit is tested once per element, and an element can add two points, so a count of 23 can
  // still end at 25.
  for (int e = 0; e < style->GetElementCount() && g.GetGradePointCount() < 24; ++e) {
    int32_t ends[2] = {0, 0};
    const int32_t number = style->GetElementAt(e)->GetNumber();
    if (style->GetElementLinks(current, number, &ends[0], &ends[1]) != 2) continue;
    for (int32_t key : ends) {
      // Elements can share an end; the lookup keeps a key that already has a grade point from
      // getting a second one.
      if (key <= 0 || g.FindGradePoint(key) >= 1) continue;
      const int32_t gp = g.AddGradePoint(key);
      const std::string rule = "P" + std::to_string(gp) + "=0,0";
      g.SetGradeRules(gp, 0, pieces, 1, rule.c_str(), 0);
    }
  }
  ASSERT_GT(g.GetGradePointCount(), 4);
  // The grading module's display words (from 546): cut lines, grade point labels and
  // their kind.
  constexpr int16_t kGradingDisplay = 546;
  int16_t saved[3];
  for (int k = 0; k < 3; ++k) {
    saved[k] = g_sysAttr.m_words[kGradingDisplay + k];
    g_sysAttr.m_words[kGradingDisplay + k] = 1;  // the label kind 1: the grade point's number
  }
  // A horizontal cut line across the middle of the view.
  const WorldRect& w = view->GetPainter().GetWorldWindow();
  const float y = (w.y0 + w.y1) / 2;
  // Two x, y pairs, hence the count of 2 below. A window of x 0 to 100 and y 10 to 50 gives a line
  // from (5, 30) to (95, 30).
  const float chain[4] = {w.x0 + 5, y, w.x1 - 5, y};
  ASSERT_GT(style->GetSpecialElementEdit().AddSpecialElement(0, chain, 2), kSpecialElementBase);
  ASSERT_TRUE(view->WritePicture((folder + "/samo_bodice_grade_points.png").c_str()));
  for (int k = 0; k < 3; ++k) g_sysAttr.m_words[kGradingDisplay + k] = saved[k];
  const std::vector<DWORD> marked = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
  int changed = 0;
  for (size_t i = 0; i < marked.size() && i < plain.size(); ++i) changed += marked[i] != plain[i] ? 1 : 0;
  EXPECT_GT(changed, 0) << "the grade points' marks are drawn";
  std::printf("grade points: %d, pixels changed by their marks: %d\n", g.GetGradePointCount(), changed);
}

}  // namespace
