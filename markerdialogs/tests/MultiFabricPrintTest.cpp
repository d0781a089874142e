// The output of several fabrics: pages of ten fabrics, the bed choice with its beds
// without content, choices kept over paging, the bands and the preview's page grid,
// and the print of the chosen beds on rows x columns pages at a private print
// system, from the dialog and again from the preview on the printer chosen before.
#include "markerdialogs/MultiFabricPrint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/tests/MarkerDialogKit.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Print.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/MarkerSamples.h"

namespace {

using D = CMultiFabricPrintDlg;
namespace fs = std::filesystem;

class MultiFabricPrintTest : public markerdialogs_test::MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    BuildSampleMarker(g_markerFile);
    g_markerFile.SetCurrentLayerNumber(1);
    g_markerFile.GetLayer(0)->Beds().RecalcStatistics();
  }
  void TearDown() override {
    PrintDialogHook::Reset();
    MarkerDialogTest::TearDown();
  }
  // Layers 1..count in use, named F1.., the rest not.
  static void UseLayers(int count) {
    for (int i = 0; i < 50; ++i) {
      CMarkerLayer* layer = g_markerFile.GetLayer(i);
      layer->SetInUse(i < count ? 1 : 0);
      CString name;
      name.Format("F%d", i + 1);
      if (i < count && i > 0) layer->SetName(name);
    }
  }
  static int ShownRows(HWND h) {
    int shown = 0;
    for (int r = 0; r < D::kRows; ++r) shown += IsWindowVisible(GetDlgItem(h, D::kChecks[r])) ? 1 : 0;
    return shown;
  }
  static std::string Get(HWND h, int id) { return uitest::Text(h, id).GetString(); }
  static void Set(HWND h, int id, const char* text) { SetWindowText(GetDlgItem(h, id), text); }
  static void Press(HWND h, int id) { uitest::Click(GetDlgItem(h, id)); }
  static bool Checked(HWND h, int id) { return IsDlgButtonChecked(h, id) == BST_CHECKED; }
};

TEST_F(MultiFabricPrintTest, FabricsComeInPagesOfTen) {
  const struct {
    int fabrics, pages, lastRows;
  } rows[] = {{23, 3, 3}, {45, 5, 5}, {10, 1, 10}, {1, 1, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fabrics);
    UseLayers(row.fabrics);
    D dlg(&g_markerFile);
    uitest::DialogScript script;
    script.Then([&](HWND h) {
      EXPECT_EQ(IsWindowVisible(GetDlgItem(h, D::kNext)) != 0, row.pages > 1);
      EXPECT_EQ(ShownRows(h), row.pages > 1 ? 10 : row.lastRows);
      EXPECT_EQ(Get(h, D::kFirstBedButton), "Denim");
      EXPECT_EQ(Get(h, D::kChecks[0]), "1");
      for (int p = 2; p <= row.pages; ++p) Press(h, D::kNext);
      EXPECT_EQ(dlg.m_nPage, row.pages);
      Press(h, D::kNext);  // not beyond the last
      EXPECT_EQ(dlg.m_nPage, row.pages);
      EXPECT_EQ(ShownRows(h), row.lastRows);
      if (row.pages > 1) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, D::kNext)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, D::kPrevious)));
        char name[16];
        std::snprintf(name, sizeof name, "F%d", (row.pages - 1) * 10 + 1);
        EXPECT_EQ(Get(h, D::kFirstBedButton), name);
      }
      Press(h, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(script.Done());
  }
}

TEST_F(MultiFabricPrintTest, TheBedChoiceLeavesBedsWithoutContentOutAndMarksTheRow) {
  CMarkerLayer& layer = *g_markerFile.GetLayer(0);
  ASSERT_EQ(layer.SetBedCount(3), 0);
  layer.Beds().SetBedLength(1, 100);
  layer.Beds().SetBedLength(2, 0);
  layer.Beds().SetBedArea(2, 0);
  layer.Beds().SetBedLength(3, 50);
  UseLayers(1);
  D dlg(&g_markerFile);
  uitest::DialogScript script;
  script
      .Then([&](HWND h) {
        Press(h, D::kFirstBedButton);  // the next two steps
        EXPECT_EQ(Get(h, D::kFirstBedLabel), "1 3 ");
        EXPECT_TRUE(Checked(h, D::kChecks[0]));
        Press(h, D::kFirstBedButton);
        EXPECT_EQ(Get(h, D::kFirstBedLabel), "");
        EXPECT_FALSE(Checked(h, D::kChecks[0]));
        EXPECT_TRUE(dlg.Choice().ChosenBeds().empty());
        Press(h, IDCANCEL);
      })
      .Then([&](HWND h) {
        const int* boxes = CBedChoiceDlg::kBoxes;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, boxes[1])));  // bed 2 has nothing
        for (int b = 3; b < 10; ++b) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, boxes[b]))) << b + 1;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, boxes[0])));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, boxes[2])));
        Press(h, CBedChoiceDlg::kClearAll);
        Press(h, CBedChoiceDlg::kSelectAll);
        EXPECT_TRUE(Checked(h, boxes[0]));
        EXPECT_FALSE(Checked(h, boxes[1]));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, boxes[1])));
        EXPECT_TRUE(Checked(h, boxes[2]));
        Press(h, IDOK);
      })
      .Then([&](HWND h) {
        EXPECT_TRUE(Checked(h, CBedChoiceDlg::kBoxes[0]));
        Press(h, CBedChoiceDlg::kClearAll);
        Press(h, IDOK);
      });
  dlg.DoModal();
  EXPECT_TRUE(script.Done());
}

TEST_F(MultiFabricPrintTest, ChoicesStayWithTheirFabricsOverPaging) {
  UseLayers(23);
  D dlg(&g_markerFile);
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    Press(h, D::kNext);
    Press(h, D::kChecks[1]);  // fabric 12
    Press(h, D::kPrevious);
    EXPECT_FALSE(Checked(h, D::kChecks[1]));
    Press(h, D::kNext);
    EXPECT_TRUE(Checked(h, D::kChecks[1]));
    EXPECT_EQ(dlg.Choice().checked[11], 1);
    EXPECT_EQ(dlg.Choice().checked[1], 0);
    // Rows or columns not above 0: the preview opens nothing (no step is left for it).
    for (const char* bad : {"0", "x", "-2"}) {
      Set(h, D::kRowsEdit, bad);
      Press(h, D::kPreview);
      Set(h, D::kRowsEdit, "1");
      Set(h, D::kColumnsEdit, bad);
      Press(h, D::kPreview);
      Set(h, D::kColumnsEdit, "1");
    }
    Press(h, IDCANCEL);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Done());
}

TEST(MultiFabricSheet, BandsAndThePreviewGrid) {
  // One bed on one page: 10 units kept all round.
  const DeviceRect one = MultiFabricBand(0, 1, 1, 1, 2400, 3400);
  EXPECT_EQ(one.left, 10);
  EXPECT_EQ(one.top, 10);
  EXPECT_EQ(one.right, 2390);
  EXPECT_EQ(one.bottom, 3390);
  // Three beds over two rows of three columns: l = (2 x 3400 - 30 - 10) / 3.
  const int l = (2 * 3400 - 40) / 3;
  for (int k = 0; k < 3; ++k) {
    const DeviceRect band = MultiFabricBand(k, 3, 2, 3, 2400, 3400);
    EXPECT_EQ(band.top, 10 * (k + 1) + k * l) << k;
    EXPECT_EQ(band.bottom - band.top, l) << k;
    EXPECT_EQ(band.right, 3 * 2400 - 10) << k;
  }
  const struct {
    double aspect;
    int width, height, rows, columns;
    double left, top, pageWidth, pageHeight;
  } grids[] = {
      {2.0, 300, 900, 1, 1, 0, 375, 300, 150},     // landscape in a tall pane: the width decides
      {2.0, 900, 100, 1, 1, 350, 0, 200, 100},     // landscape in a flat pane: then the height
      {0.5, 900, 400, 2, 3, 300, 0, 100, 200},     // upright: the height first
      {0.5, 200, 900, 1, 2, 0, 350, 100, 200},     // upright in a narrow pane: then the width
  };
  for (const auto& g : grids) {
    SCOPED_TRACE(g.width * 10000 + g.height);
    const PreviewGrid got = FitPreviewGrid(g.aspect, g.width, g.height, g.rows, g.columns);
    EXPECT_DOUBLE_EQ(got.left, g.left);
    EXPECT_DOUBLE_EQ(got.top, g.top);
    EXPECT_DOUBLE_EQ(got.pageWidth, g.pageWidth);
    EXPECT_DOUBLE_EQ(got.pageHeight, g.pageHeight);
  }
}

TEST_F(MultiFabricPrintTest, ChosenBedsPrintOnRowsByColumnsPagesAndAgainFromThePreview) {
  ASSERT_EQ(access(cupstest::kCupsd, X_OK), 0) << cupstest::kCupsd << " is needed (cups-daemon)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  // Another queue first: the preview's job must go to the queue chosen in the dialog,
  // not to whichever the print system would take by default.
  ASSERT_TRUE(cupsd.AddRawQueue("Desk"));
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));
  // Two fabrics: the sample's layer 1 with its two beds, and layer 2 with one bed of
  // fabric laid out but no pieces.
  CMarkerLayer& second = *g_markerFile.GetLayer(1);
  second.SetInUse(1);
  ASSERT_EQ(second.SetBedCount(1), 0);
  second.Beds().SetBedLength(1, 250);
  fs::create_directories("pictures");
  const std::string preview = (fs::current_path() / "pictures" / "multi_fabric_preview.png").string();
  fs::remove(preview);
  auto selectAll = [](HWND h) {
    uitest::Click(GetDlgItem(h, CBedChoiceDlg::kSelectAll));
    uitest::Click(GetDlgItem(h, IDOK));
  };
  D dlg(&g_markerFile);
  uitest::DialogScript script;
  script
      .Then([&](HWND h) {
        Press(h, D::kFirstBedButton);
        Press(h, D::kFirstBedButton + 1);
        EXPECT_EQ(Get(h, D::kFirstBedLabel), "1 2 ");
        EXPECT_EQ(Get(h, D::kFirstBedLabel + 1), "1 ");
        // Nothing printed for rows or columns not above 0.
        Set(h, D::kRowsEdit, "0");
        Press(h, IDOK);
        Set(h, D::kRowsEdit, "2");
        Set(h, D::kColumnsEdit, "3");
        PrintDialogHook::PushPrinter("Paper", 1);
        Press(h, IDOK);
        EXPECT_TRUE(IsWindow(h)) << "print keeps the dialog open";
        Press(h, D::kPreview);
        Press(h, IDCANCEL);
      })
      .Then(selectAll)
      .Then(selectAll)
      .Then([&](HWND h) {
        uitest::PumpDialogs();
        CRect client;
        GetClientRect(h, &client);
        EXPECT_GT(client.Width(), 0);
        EXPECT_TRUE(WriteWindowPng(h, preview.c_str()));
        Press(h, IDOK);  // prints again, on the printer chosen before
        Press(h, IDCANCEL);
      });
  dlg.DoModal();
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(fs::exists(preview));

  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  const char* pdftoppm = "/usr/bin/pdftoppm";
  for (size_t j = 0; j < jobs.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(jobs[j].name, "Pexa");
    int state = 0;
    const std::string pdf = cupsd.DeviceBytes(jobs[j].id, "Paper", &state);
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << pdf.substr(0, 40);
    if (access(pdftoppm, X_OK) != 0) continue;
    const std::string stem = "multi_fabric_print" + std::to_string(j + 1);
    const std::string file = (fs::current_path() / "pictures" / (stem + ".pdf")).string();
    cupstest::WriteFile(file, pdf);
    const std::string prefix = (fs::current_path() / "pictures" / stem).string();
    for (int k = 1; k <= 7; ++k) fs::remove(prefix + "-" + std::to_string(k) + ".png");
    ASSERT_EQ(std::system((std::string(pdftoppm) + " -png -r 20 '" + file + "' '" + prefix + "'").c_str()), 0);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(fs::exists(prefix + "-" + std::to_string(k) + ".png"), k <= 6) << k;
  }
}

}  // namespace
