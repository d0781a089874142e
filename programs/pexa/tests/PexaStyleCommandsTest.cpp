// Replacing a style's pattern file (21089) through the frame on the sample marker:
// a cancelled dialog leaves the marker as it was; a replacement gives the marker the
// merge makes, with every layer's history gone, no path and the plain title.
#include <gtest/gtest.h>

#include <string>

#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerdialogs/SizeSetsDlg.h"
#include "markerfiles/StyleReplace.h"
#include "markerfiles/tests/PackageKit.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

class PexaStyleCommandsTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    CommonDialogHook::Reset();
    ASSERT_TRUE(StartOnSampleMarker());
  }
  void TearDown() override {
    CommonDialogHook::Reset();
    PexaTest::TearDown();
  }
  static std::string Bytes(const CMarkerFile& file, const std::string& path) {
    EXPECT_EQ(file.SaveFile(path.c_str()), 0);
    return ReadAll(path);
  }
  // A pattern whose sizes are the sample style's, "S" written small, holding the
  // piece named as style 1's first piece in size S.
  std::string NewPattern() {
    const std::string path = m_private / "Shirt01.pac";
    PieceGiven g;
    g.name = "Part 1-1";
    g.width = 24;
    WritePattern(path, {"s", "M", "L"}, g);
    return path;
  }
};

TEST_F(PexaStyleCommandsTest, ACancelledReplacementLeavesTheMarkerAsItWas) {
  ASSERT_TRUE(pexa::HasCommandBody(21089));
  const std::string before = Bytes(*GetMarkerFile(), m_private / "before.pxm");
  CommonDialogHook::PushCancel();
  Frame()->SendMessage(WM_COMMAND, 21089, 0);
  EXPECT_TRUE(Bytes(*GetMarkerFile(), m_private / "after.pxm") == before);
}

TEST_F(PexaStyleCommandsTest, AReplacementGivesTheMergedMarkerWithoutHistoryOrPath) {
  const std::string pattern = NewPattern();
  // An edit undone: the layer can redo it until the replacement clears the history.
  Frame()->SendMessage(WM_COMMAND, 21014, 0);
  Frame()->SendMessage(WM_COMMAND, 21008, 0);
  ASSERT_TRUE(GetCurrentMarkerLayer()->CanRedo());
  SetCurrentMarkerPath("/somewhere/marker.pxm");

  CommonDialogHook::PushFiles({CString(pattern.c_str())});
  Frame()->SendMessage(WM_COMMAND, 21089, 0);

  EXPECT_STREQ(GetMarkerFile()->GetStyle(0)->GetFilePath(), pattern.c_str());
  EXPECT_FALSE(GetCurrentMarkerLayer()->CanRedo());
  EXPECT_FALSE(GetCurrentMarkerLayer()->CanUndo());
  EXPECT_STREQ(GetCurrentMarkerPath(), "");
  CString title;
  Frame()->GetWindowText(title);
  EXPECT_STREQ(title.GetString(), "Pexa");

  // The marker saved is the one the merge makes of the sample marker.
  CMarkerFile expected;
  BuildSampleMarker(expected);
  expected.GetLayer(0)->Beds().RecalcStatistics();
  ASSERT_EQ(markerfiles::ReplaceStylePattern(expected, 0, pattern.c_str()), 0);
  EXPECT_TRUE(Bytes(*GetMarkerFile(), m_private / "replaced.pxm") == Bytes(expected, m_private / "expected.pxm"));
}

// The per-size set dialog (21030) and the block copy dialog (21028) answered Cancel
// leave the marker as it was.
TEST_F(PexaStyleCommandsTest, ACancelledSetOrBlockDialogLeavesTheMarkerAsItWas) {
  for (UINT id : {21030u, 21028u}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(pexa::HasCommandBody(id));
    const std::string before = Bytes(*GetMarkerFile(), m_private / "before.pxm");
    bool shown = false;
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      shown = true;
      ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    Frame()->SendMessage(WM_COMMAND, id, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Bytes(*GetMarkerFile(), m_private / "after.pxm") == before);
    EXPECT_FALSE(GetCurrentMarkerLayer()->CanUndo());
  }
}

// The per-size set dialog (21030) answered with one more normal set of the first size
// it lists (style 1's S, whose pieces are made to ask for a left and a right piece per
// set): the layer gains that set's pieces, and one undo gives back the marker.
TEST_F(PexaStyleCommandsTest, ASetAddedThroughItsDialogComesBackWithOneUndo) {
  GetMarkerFile()->LinkPieces();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  ASSERT_NE(layer, nullptr);
  CStylePieceList small;
  GetMarkerFile()->GetStyle(0)->SelectPieces(CStylePiece::kBySize, 1, small, 0, 1);
  ASSERT_GT(small.GetCount(), 0);
  for (int i = 0; i < small.GetCount(); ++i) small.GetAt(i)->SetLayerQuantity(1, 1, 1);
  layer->Beds().RecalcStatistics();
  const std::string before = Bytes(*GetMarkerFile(), m_private / "before.pxm");
  const int pieces = layer->GetPieceCount();
  uitest::DialogScript script;
  script.Then([](HWND dlg) {
    auto* self = static_cast<CSizeSetsDlg*>(CWnd::FromHandlePermanent(dlg));
    const bool listed = !self->Grid().GetSizes().empty() && self->Grid().GetSizes()[0] == 0;
    EXPECT_TRUE(listed) << "size S is not listed";
    if (listed) {
      const CRect cell = self->Grid().CellRect(1, 3);
      uitest::ClickAt(GetDlgItem(dlg, CSizeSetsDlg::kGrid), cell.CenterPoint().x, cell.CenterPoint().y);
      SetWindowText(GetDlgItem(dlg, CSizeSetsDlg::kCellEdit), "1");
      uitest::Press(VK_RETURN);
      uitest::PumpDialogs();
    }
    ::SendMessage(dlg, WM_COMMAND, listed ? IDOK : IDCANCEL, 0);
  });
  Frame()->SendMessage(WM_COMMAND, 21030, 0);
  EXPECT_EQ(script.Opened(), 1);
  // Each S piece gets a copy of its placed piece in the new third set.
  ASSERT_GT(layer->GetPieceCount(), pieces);
  for (int i = pieces; i < layer->GetPieceCount(); ++i) {
    EXPECT_EQ(layer->GetPieces().GetAt(i)->GetSizeNumber(), 1);
    EXPECT_EQ(layer->GetPieces().GetAt(i)->GetSetNumber(), 3);
  }
  ASSERT_EQ(layer->Undo(), 0);
  layer->Beds().RecalcStatistics();
  EXPECT_TRUE(Bytes(*GetMarkerFile(), m_private / "undone.pxm") == before);
}

}  // namespace
