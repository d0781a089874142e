// The layer shrinkage (command 21046) on the sample marker and its dialog (608),
// headless: the factors, what moves and what stays, the kept percentages, one undo
// step, and the dialog's two ways of giving percentages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerdialogs/ShrinkageDlg.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/LayerShrinkage.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

// Plain copies of a piece's values, so a snapshot stays as it was while the layer is changed. In
// box, entries 0 and 2 are the limits along the length, 1 and 3 those across the width.
struct Seen {
  int32_t serial;
  int32_t bed;
  bool placed;
  float box[4];
  std::vector<FPoint> outline2;
};

// Keyed by serial number, so pieces are matched before and after even if their order changes. Two
// pieces with the same serial would share one entry, so an added piece needs a number of its own.
std::map<int32_t, Seen> Snapshot(const CMarkerLayer& layer) {
  std::map<int32_t, Seen> out;
  const CPlacedPieceList& pieces = layer.GetPieces();
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CPlacedPiece* p = pieces.GetAt(i);
    Seen s{p->GetSerialNumber(), p->GetBedNumber(), p->IsPlaced(), {}, {}};
    p->GetBoundingBox(s.box);
    s.outline2.assign(p->Outline2().GetData(), p->Outline2().GetData() + p->Outline2().GetSize());
    out[s.serial] = s;
  }
  return out;
}

// The tests change m_layer through Shrink or the frame's command, then compare snapshots or the
// saved bytes of the whole marker. m_layer must be fetched again whenever the current layer
// changes.
class PexaShrinkageTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    LoadSample();
  }
  void LoadSample() {
    BuildSampleMarker(*GetMarkerFile());
    // Building the sample must not leave undo steps behind, as a later test takes CanUndo being
    // false as proof that nothing was recorded.
    GetMarkerFile()->ClearAllHistory();
    // The number has to be set before the next line, which takes the layer from it.
    GetMarkerFile()->SetCurrentLayerNumber(1);
    m_layer = GetCurrentMarkerLayer();
    m_layer->Beds().RecalcStatistics();
  }
  // Saving and reading back compares everything the file format holds. The same path is used again
  // on each call, so the result is returned as a string and not as a file name.
  std::string MarkerBytes() {
    const std::string path = m_private / "marker.pxm";
    EXPECT_EQ(GetMarkerFile()->SaveFile(path.c_str()), 0);
    return ReadAll(path);
  }
  // A copy of the first piece on bed 1, moved so that its box centre is at c.
  CPlacedPiece* AddPieceCentredAt(FPoint c) {
    const CPlacedPieceList& pieces = m_layer->GetPieces();
    const CPlacedPiece* model = nullptr;
    for (int i = 0; i < pieces.GetCount() && model == nullptr; ++i)
      if (pieces.GetAt(i)->GetBedNumber() == 1 && pieces.GetAt(i)->IsPlaced()) model = pieces.GetAt(i);
    EXPECT_NE(model, nullptr);
    auto piece = std::make_unique<CPlacedPiece>();
    piece->CopyFrom(*model);
    // The copy brings the model's serial with it, which would clash in Snapshot. With 10 pieces in
    // the layer the new one becomes 9010.
    piece->SetSerialNumber(9000 + m_layer->GetPieceCount());
    FPoint now;
    piece->GetBoxCenter(&now);
    // The move is the difference of the centres: a box centred at (10, 15) and wanted at (100, 30)
    // moves by (90, 15).
    CPieceTransformAction move(c.x - now.x, c.y - now.y);
    piece->DoAction(&move);
    // Taken before the move below empties the unique_ptr. The layer owns the piece from then on,
    // so the pointer must not be used after the layer drops it.
    CPlacedPiece* raw = piece.get();
    m_layer->AddPiece(std::move(piece));
    return raw;
  }
  // A divide of 1 chooses the divide rule and 0 the multiply rule, with both percentages signed.
  // The result is false when the shrinkage is refused or the layer has nothing to scale.
  bool Shrink(int16_t divide, float length, float width) {
    return pexa::RunLayerStep(*m_layer, [&](CMarkerLayer& l) {
      return pexa::RecordLayerShrinkage(l, divide, length, width);
    });
  }
  CMarkerLayer* m_layer = nullptr;
};

TEST_F(PexaShrinkageTest, FactorsMoveEveryPieceInsideTheWidthAsTheLayoutScales) {
  struct Case {
    const char* name;
    int16_t divide;
    float length, width;
    double fx, fy;
  };
  // Dividing by 2 % gives 1 / (1 - 0.02), multiplying gives 1 + 0.02. A negative percentage turns
  // to the opposite operation: -2 % under divide gives 0.98, and -5 % under multiply gives 1 /
  // 1.05. Length and width are worked out separately.
  const Case cases[] = {
      {"divide, length 2 %", 1, 2, 0, 1 / 0.98, 1},
      {"multiply, length 2 %", 0, 2, 0, 1.02, 1},
      {"divide, length -2 %", 1, -2, 0, 0.98, 1},
      {"multiply, length -5 %", 0, -5, 0, 1 / 1.05, 1},
      {"divide, width -3 %", 1, 1, -3, 1 / 0.99, 0.97},
      {"multiply, -2 % and 3 %", 0, -2, 3, 1 / 1.02, 1.03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded afresh for each case, or the factors would pile up from one case to the next.
    LoadSample();
    CPlacedPiece* centred = AddPieceCentredAt({100, 30});
    const int32_t centredSerial = centred->GetSerialNumber();
    const float width = m_layer->GetWidth(), length = m_layer->GetLength();
    const std::map<int32_t, Seen> before = Snapshot(*m_layer);
    CPlacedPieceList inside, outside;
    // The split is made before the shrinkage, because the width it goes by is itself scaled.
    CLayerQueries(*m_layer).SplitPiecesByWidth(inside, outside, 0);
    // More than one, so that at least one piece of the sample is scaled besides the added one.
    ASSERT_GT(inside.GetCount(), 1);
    std::map<int32_t, bool> scaled;
    for (int i = 0; i < inside.GetCount(); ++i) scaled[inside.GetAt(i)->GetSerialNumber()] = true;

    ASSERT_TRUE(Shrink(c.divide, c.length, c.width));
    const std::map<int32_t, Seen> after = Snapshot(*m_layer);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [serial, was] : before) {
      // A serial that has gone makes at() throw, which fails the test.
      const Seen& now = after.at(serial);
      EXPECT_EQ(now.bed, was.bed);
      if (!scaled.count(serial)) {
        // Compared exactly and without a tolerance, since these pieces must not be touched at all.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(now.box[k], was.box[k]) << "unchanged " << serial;
        continue;
      }
      // Scaling is about the layer's origin, so the centre is multiplied as well as the size:
      // under 1 / 0.98 a centre at 100 goes to about 102.04. Checking both tells a scaled piece
      // from one that was merely moved.
      const double cx = (was.box[0] + was.box[2]) / 2, cy = (was.box[1] + was.box[3]) / 2;
      EXPECT_NEAR((now.box[0] + now.box[2]) / 2, cx * c.fx, 1e-3) << serial;
      EXPECT_NEAR((now.box[1] + now.box[3]) / 2, cy * c.fy, 1e-3) << serial;
      EXPECT_NEAR(now.box[2] - now.box[0], (was.box[2] - was.box[0]) * c.fx, 1e-3) << serial;
      EXPECT_NEAR(now.box[3] - now.box[1], (was.box[3] - was.box[1]) * c.fy, 1e-3) << serial;
      ASSERT_EQ(now.outline2.size(), was.outline2.size());
    }
    const Seen& moved = after.at(centredSerial);
    EXPECT_NEAR((moved.box[0] + moved.box[2]) / 2, 100 * c.fx, 1e-3);
    EXPECT_NEAR((moved.box[1] + moved.box[3]) / 2, 30 * c.fy, 1e-3);
    EXPECT_NEAR(m_layer->GetWidth(), width * c.fy, 1e-3);
    EXPECT_NEAR(m_layer->GetLength(), length * c.fx, 1e-2);
    // No case uses -2, so a mode that is never filled in cannot pass.
    int32_t mode = -2;
    float first = 0, second = 0;
    m_layer->GetShrinkage(&mode, &first, &second);
    EXPECT_EQ(mode, c.divide);
  }
}

TEST_F(PexaShrinkageTest, APieceBesideTheWidthStaysInTheLayerUnscaled) {
  // With its centre 80 past the edge, a piece less than 160 high lies wholly outside the width.
  CPlacedPiece* beside = AddPieceCentredAt({100, m_layer->GetWidth() + 80});
  const int32_t serial = beside->GetSerialNumber();
  const std::map<int32_t, Seen> before = Snapshot(*m_layer);
  ASSERT_TRUE(Shrink(1, 2, 2));
  // Looked up again by serial, so the check does not depend on the step keeping the same object.
  const CPlacedPiece* now = m_layer->FindPieceBySerialNumber(serial);
  ASSERT_NE(now, nullptr);
  float box[4];
  now->GetBoundingBox(box);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(box[k], before.at(serial).box[k]);
  EXPECT_EQ(now->GetBedNumber(), before.at(serial).bed);
}

TEST_F(PexaShrinkageTest, TwiceSumsTheKeptPercentagesAndScalesTwice) {
  int32_t mode0 = -2;
  float first0 = 0, second0 = 0;
  // The sample may already carry percentages, so the sums below start from them, or from 0 when
  // none can be read.
  if (m_layer->GetShrinkage(&mode0, &first0, &second0) != 0) first0 = second0 = 0;
  const float length = m_layer->GetLength();
  ASSERT_TRUE(Shrink(0, 2, 1));
  ASSERT_TRUE(Shrink(0, 2, 1));
  int32_t mode = -2;
  float first = 0, second = 0;
  m_layer->GetShrinkage(&mode, &first, &second);
  EXPECT_EQ(mode, 0);
  EXPECT_NEAR(first, first0 + 4, 1e-5);
  EXPECT_NEAR(second, second0 + 2, 1e-5);
  // The percentages add up to 4 but the scaling compounds: a length of 1000 becomes 1040.4, not
  // 1040.
  EXPECT_NEAR(m_layer->GetLength(), length * 1.02 * 1.02, 1e-2);
}

TEST_F(PexaShrinkageTest, RefusedOrEmptyChangesNothing) {
  const std::string bytes = MarkerBytes();
  // Here the divisor is 1 - 100 / 100 = 0. In the next line the factor itself comes to 0.
  EXPECT_FALSE(Shrink(1, 100, 0)) << "no finite factor";
  EXPECT_FALSE(Shrink(1, 0, -100)) << "no positive factor";
  // A layer without pieces on its beds.
  GetMarkerFile()->SetCurrentLayerNumber(3);
  // Shrink works on m_layer, so without this it would still scale layer 1.
  m_layer = GetCurrentMarkerLayer();
  EXPECT_FALSE(Shrink(1, 2, 0));
  EXPECT_EQ(MarkerBytes(), bytes);
  EXPECT_FALSE(GetMarkerFile()->CanUndo());
}

TEST_F(PexaShrinkageTest, TheCommandRunsTheDialogAndOneUndoGivesTheMarkerBack) {
  const std::string original = MarkerBytes();
  ASSERT_TRUE(pexa::HasCommandBody(21046));
  uitest::DialogScript script;
  script.Then([](HWND dlg) {
    ::SetDlgItemText(dlg, CShrinkageDlg::kLengthPercent, "2");
    ::CheckDlgButton(dlg, CShrinkageDlg::kDivide, BST_CHECKED);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Frame()->SendMessage(WM_COMMAND, 21046, 0);
  EXPECT_EQ(script.Opened(), 1);
  const std::string shrunk = MarkerBytes();
  // Without this check, a command that did nothing would pass the undo and redo comparisons below.
  EXPECT_NE(shrunk, original);
  Frame()->SendMessage(WM_COMMAND, 21008, 0);
  // Compared inside EXPECT_TRUE so that a failure does not print two whole marker files.
  EXPECT_TRUE(MarkerBytes() == original);
  Frame()->SendMessage(WM_COMMAND, 21009, 0);
  EXPECT_TRUE(MarkerBytes() == shrunk);

  // Cancel changes nothing.
  Frame()->SendMessage(WM_COMMAND, 21008, 0);
  uitest::DialogScript cancel;
  cancel.Then([](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
  Frame()->SendMessage(WM_COMMAND, 21046, 0);
  EXPECT_EQ(cancel.Opened(), 1);
  EXPECT_TRUE(MarkerBytes() == original);
}

// ---- the dialog

struct DialogAnswer {
  int16_t divide;
  float length, width;
  INT_PTR result;
};

// DoModal returns only once the dialog has ended, so drive must finish by sending OK or Cancel.
// The members are read afterwards and show what the dialog kept.
DialogAnswer RunDialog(CWnd* parent, const std::function<void(HWND)>& drive) {
  uitest::DialogScript script;
  script.Then(drive);
  CShrinkageDlg dlg(parent);
  const INT_PTR r = dlg.DoModal();
  return {dlg.m_divide, dlg.m_lengthPercent, dlg.m_widthPercent, r};
}

TEST_F(PexaShrinkageTest, DialogAnswersTable) {
  struct Case {
    const char* name;
    bool measured;
    bool divideBox;
    const char* edits[6];  // 331, 332, 1092, 1093, 1094, 1095
    int16_t divide;
    float length, width;
  };
  // Measured values give the loss as a share of the first: 100 to 97 is 3 %, 50 to 49 is 2 %,
  // while a growth from 100 to 103 counts as 0. They choose the divide rule even with its box
  // clear, unless a value is missing. Typed text counts up to its first non-numeric character, so
  // 1.5cm is 1.5 and abc is 0.
  const Case cases[] = {
      {"measured length", true, false, {"", "", "100", "97", "", ""}, 1, 3.0f, 0},
      {"measured, after above before", true, false, {"", "", "100", "103", "50", "49"}, 1, 0, 2.0f},
      {"measured, one empty value keeps the percentage", true, false, {"", "", "100", "", "", ""}, 0, 0, 0},
      {"typed, flag off", false, false, {"-2", "3", "", "", "", ""}, 0, -2, 3},
      {"typed, leading number", false, true, {"1.5cm", "abc", "", "", "", ""}, 1, 1.5f, 0},
  };
  const int ids[6] = {331, 332, 1092, 1093, 1094, 1095};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag outlives the dialog, so it is cleared first; otherwise a 1 remembered from the row
    // before could pass for this row's.
    CShrinkageDlg::WriteDivideFlag(0);
    DialogAnswer a = RunDialog(Frame(), [&](HWND dlg) {
      for (int i = 0; i < 6; ++i) ::SetDlgItemText(dlg, ids[i], c.edits[i]);
      ::CheckDlgButton(dlg, CShrinkageDlg::kDivide, c.divideBox ? BST_CHECKED : BST_UNCHECKED);
      if (c.measured) ::CheckRadioButton(dlg, CShrinkageDlg::kRatio, CShrinkageDlg::kMeasured, CShrinkageDlg::kMeasured);
      ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(a.result, IDOK);
    EXPECT_EQ(a.divide, c.divide);
    EXPECT_NEAR(a.length, c.length, 1e-4);
    EXPECT_NEAR(a.width, c.width, 1e-4);
    EXPECT_EQ(CShrinkageDlg::ReadDivideFlag(), c.divide) << "remembered";
  }
}

TEST_F(PexaShrinkageTest, DialogStartsFromTheFileAndRefusesAFactorlessPercentage) {
  char path[kPathBufferSize];
  BuildFilePath("$$PexaShrink", g_folders.Path(CDataFolders::kPar), ".par", path);
  // The result is ignored because the file may well be missing already, which is the state wanted.
  std::remove(path);
  // 99 is no button state, so the check below also fails if the dialog never opened.
  UINT checked = 99;
  CString shown;
  RunDialog(Frame(), [&](HWND dlg) {
    checked = ::IsDlgButtonChecked(dlg, CShrinkageDlg::kDivide);
    shown = uitest::Text(dlg, CShrinkageDlg::kLengthPercent);
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CShrinkageDlg::kRatio), UINT(BST_CHECKED));
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(checked, UINT(BST_CHECKED)) << "a missing file shows the divide rule";
  EXPECT_EQ(std::string(shown), "  0.00");

  MessageBoxHook::Reset();
  // The answer is queued before the dialog runs, ready for the message that refuses the
  // percentage.
  MessageBoxHook::PushAnswer(IDOK);
  bool stillOpen = false;
  DialogAnswer a = RunDialog(Frame(), [&](HWND dlg) {
    ::SetDlgItemText(dlg, CShrinkageDlg::kLengthPercent, "100");
    ::CheckDlgButton(dlg, CShrinkageDlg::kDivide, BST_CHECKED);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    // A refused OK must leave the window open, and the Cancel that follows is what lets DoModal
    // return.
    stillOpen = ::IsWindow(dlg) != FALSE;
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(a.result, IDCANCEL);
  // The refused 100 must not remain in the dialog's members.
  EXPECT_EQ(a.length, 0);
}

}  // namespace
