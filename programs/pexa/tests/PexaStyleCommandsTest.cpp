// The style commands through the frame on the sample marker: replacing a style's
// pattern file (21089), where a cancelled dialog leaves the marker as it was and a
// replacement gives the marker the merge makes, with every layer's history gone, no
// path and the plain title; the per-size sets (21030) and the block copy (21028) from
// their dialogs, each one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerdialogs/BlockCopyDlg.h"
#include "markerdialogs/SizeSetsDlg.h"
#include "markerfiles/StyleReplace.h"
#include "markerfiles/tests/PackageKit.h"
#include "markerfiles/tests/PieceShapesKit.h"
#include "markerviews/MarkerGlobals.h"
#include "pattern/PieceOutline.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/tests/MarkerCommandDriver.h"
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

// The block copy (21028) from its id with its dialog answered OK, on the sample marker
// made ready as a loaded marker is (the pieces know their style pieces) and with style
// 1's S pieces drawn as closed outlines (the sample's shapes close none, so no new set
// could be built of them) and asking for one piece per set: piece 1 a left, piece 2 a
// right one. The
// block is bed 1's two S pieces (x 0 to 45, y 0 to 30); no S piece waits, so the copy
// adds the sets it needs and lays their pieces, each copy one block on.
// One undo gives back the marker's bytes.
TEST_F(PexaStyleCommandsTest, ABlockCopyFromItsDialogLaysTheCopiesAndOneUndoGivesTheMarkerBack) {
  struct Copy {
    int piece;
    int32_t set;
    float x, y, angle;
  };
  struct Case {
    const char* name;
    bool lengthwise, slide;
    std::vector<int> rows;   // rows chosen, 0-based
    std::vector<int> turned;  // rows turned half round
    std::vector<int> flipped;
    float width, length;      // the fabric afterwards
    std::vector<Copy> copies;
  } cases[] = {
      // Modes (1, 2): two copies, the second turned about the block's centre (22.5, 15).
      {"lengthwise, as is then turned", true, false, {0, 1}, {1}, {}, 120, 1000,
       {{1, 3, 55, 15, 0}, {2, 3, 80, 15, 0}, {1, 4, 125, 15, 180}, {2, 4, 100, 15, 180}}},
      // Four copies across a 120 cm fabric of a 30 cm block widen it to 5 x 30; the
      // flipped third copy is mirrored about x = 22.5.
      {"widthwise, the third flipped", false, false, {0, 1, 2, 3}, {}, {2}, 150, 1000,
       {{1, 3, 10, 45, 0}, {2, 3, 35, 45, 0}, {1, 5, 35, 105, 0}, {2, 5, 10, 105, 0}, {1, 6, 10, 135, 0}}},
      // Slid back towards the fabric start, a copy that already abuts the block finds
      // no free place nearer and stays.
      {"lengthwise, slid back", true, true, {0}, {}, {}, 120, 1000, {{1, 3, 55, 15, 0}, {2, 3, 80, 15, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaySampleMarker();
    CMarkerFile& file = *GetMarkerFile();
    file.LinkPieces();
    CStylePieceList small;
    file.GetStyle(0)->SelectPieces(CStylePiece::kBySize, 1, small, 0, 1);
    ASSERT_EQ(small.GetCount(), 2);
    for (int i = 0; i < small.GetCount(); ++i) {
      CStylePiece* sp = small.GetAt(i);
      sp->Clear();
      AddOutlineLines(*sp, {{0, 0}, {20, 0}, {20, 30}, {0, 30}, {0, 0}});
      // As a loaded marker's pieces: the outline's shapes known, the outline built.
      CPointArray second, first;
      ASSERT_EQ(BuildPieceOutlines(*sp, &second, &first, 830, 1, nullptr), 0);
      sp->SetOutline(second.GetSize(), second.GetData());
      if (sp->GetPieceNumber() == 1) sp->SetLayerQuantity(1, 0, 1);
      else sp->SetLayerQuantity(1, 1, 0);
    }
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    layer->Beds().RecalcStatistics();
    const std::string before = CMarkerCommandDriver::MarkerBytes(m_private / "before.pxm");
    const int pieces = layer->GetPieceCount();

    CMarkerCommandDriver driver(*Frame());
    driver.AnswerDialog(CBlockCopyDlg::IDD, [&c](HWND dlg) {
      for (int r : c.rows) ::CheckDlgButton(dlg, CBlockCopyDlg::kRowBox[r], BST_CHECKED);
      for (int r : c.turned) ::CheckDlgButton(dlg, CBlockCopyDlg::kTurnBox[r], BST_CHECKED);
      for (int r : c.flipped) ::CheckDlgButton(dlg, CBlockCopyDlg::kFlipBox[r], BST_CHECKED);
      ::CheckDlgButton(dlg, CBlockCopyDlg::kLengthwise, c.lengthwise ? BST_CHECKED : BST_UNCHECKED);
      ::CheckDlgButton(dlg, CBlockCopyDlg::kWidthwise, c.lengthwise ? BST_UNCHECKED : BST_CHECKED);
      ::CheckDlgButton(dlg, CBlockCopyDlg::kNoSlide, c.slide ? BST_UNCHECKED : BST_CHECKED);
      ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    driver.Run(21028);
    EXPECT_EQ(driver.DialogsShown(), std::vector<UINT>{CBlockCopyDlg::IDD});
    EXPECT_FLOAT_EQ(layer->GetWidth(), c.width);
    EXPECT_FLOAT_EQ(layer->GetLength(), c.length);
    // One new set of S per copy, each a piece 1 and a piece 2.
    EXPECT_EQ(layer->GetPieceCount(), pieces + 2 * int(c.rows.size()));
    for (const Copy& want : c.copies) {
      const CPlacedPiece* got = nullptr;
      for (int i = pieces; i < layer->GetPieceCount(); ++i) {
        const CPlacedPiece* p = layer->GetPieces().GetAt(i);
        if (p->GetPieceNumber() == want.piece && p->GetSetNumber() == want.set) got = p;
      }
      ASSERT_NE(got, nullptr) << "piece " << want.piece << " of set " << want.set;
      FPoint centre;
      got->GetBoxCenter(&centre);
      EXPECT_EQ(got->GetBedNumber(), 1) << want.piece << "/" << want.set;
      EXPECT_NEAR(centre.x, want.x, 1e-3) << want.piece << "/" << want.set;
      EXPECT_NEAR(centre.y, want.y, 1e-3) << want.piece << "/" << want.set;
      EXPECT_NEAR(std::fabs(got->GetTransform().GetAngle()), want.angle, 1e-3) << want.piece << "/" << want.set;
    }
    ASSERT_TRUE(layer->CanUndo());
    driver.Run(21008);
    EXPECT_TRUE(CMarkerCommandDriver::MarkerBytes(m_private / "undone.pxm") == before);
    EXPECT_FALSE(layer->CanUndo()) << "the block copy took more than one step";
  }
}

}  // namespace
