// The fabric table over a marker made in code: the name and bed checks at OK, the
// display unit through pages, OK and a row save, fewer beds taking pieces off the
// fabric, the grid's direction codes, and a file opened into a row.
#include "markersetup/FabricTableDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Display.h"
#include "markersetup/tests/FabricDialogKit.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::DialogScript;

namespace {

// Drives the fabric table dialog over a sample marker held in the global marker file and checks
// what reaches its layers. SetUp builds and links that marker afresh for each test. A dialog test
// queues its steps in a DialogScript before calling DoModal, because DoModal returns only after a
// step has clicked OK or Cancel. The steps read and type through the dialog's own controls; the
// checks after DoModal then read the layers. The name check and the direction codes are static
// functions and are tested without opening a window.
class FabricTableDlgTest : public FabricDialogTest {
 protected:
  void SetUp() override {
    FabricDialogTest::SetUp();
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->LinkPieces();
  }
  void TearDown() override {
    // The marker is global, so it is emptied here, before the base fixture takes down what it set
    // up first.
    GetMarkerFile()->Reset();
    FabricDialogTest::TearDown();
  }
  // The cast is unchecked, so h must be the handle of the table dialog itself, not that of the
  // grid dialog opened from it.
  static CFabricTableDlg* Self(HWND h) { return static_cast<CFabricTableDlg*>(CWnd::FromHandlePermanent(h)); }
  static std::string TextOf(HWND w) {
    CString text;
    CWnd::FromHandle(w)->GetWindowText(text);
    return text.GetString();
  }
  static void Put(HWND w, const char* text) { SetWindowText(w, text); }
  CMarkerLayer& Layer(int i) { return *GetMarkerFile()->GetLayer(i); }

};

// Builds one record per pair of in-use value and name. The index is the position counted from 0,
// while the messages count fabrics from 1: the row at index 2 is reported as fabric 3.
std::vector<std::unique_ptr<CFabricRecord>> Records(std::vector<std::pair<int, const char*>> rows) {
  std::vector<std::unique_ptr<CFabricRecord>> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto r = std::make_unique<CFabricRecord>();
    r->index = static_cast<int>(i);
    r->inUse = rows[i].first;
    r->SetName(rows[i].second);
    out.push_back(std::move(r));
  }
  return out;
}

TEST_F(FabricTableDlgTest, TheNameCheckStopsAtTheFirstProblem) {
  const std::string fabric = MarkerText(822).GetString();
  // An empty text would turn an expected message into "the names pass" in the table below, so the
  // texts must be loaded before any case is built.
  for (int number : {822, 40548, 40544, 40541}) ASSERT_FALSE(MarkerText(number).IsEmpty()) << number;
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> rows;
    std::string message;  // empty: the names pass
  } cases[] = {
      {"nothing in use", {{0, "A"}, {0, "B"}}, MarkerText(40548).GetString()},
      {"alike, not in use, before any in use", {{0, "A"}, {0, "A"}, {1, "C"}}, MarkerText(40548).GetString()},
      {"in use without a name", {{1, "A"}, {0, ""}, {1, ""}}, fabric + "3" + MarkerText(40544).GetString()},
      {"not in use without a name", {{1, "A"}, {0, ""}, {0, ""}}, ""},
      {"alike without case", {{1, "Denim"}, {0, "Lining"}, {1, "denim"}},
       fabric + "1, " + fabric + "3" + MarkerText(40541).GetString()},
      {"all differ", {{1, "Denim"}, {1, "Lining"}}, ""},
  };
  for (const Case& c : cases) {
    CString message;
    const int result = CFabricTableDlg::CheckNames(Records(c.rows), &message);
    // An empty expected message stands for result 0, any other for result 1. The message is
    // compared only in the second case.
    EXPECT_EQ(result, c.message.empty() ? 0 : 1) << c.what;
    if (!c.message.empty()) EXPECT_EQ(std::string(message.GetString()), c.message) << c.what;
  }
}

TEST_F(FabricTableDlgTest, DirectionCodesComeFromExactAngles) {
  // The comparison has no tolerance: 89.999 gets 0, the code of any angle other than 0 and 90,
  // while -0.0f equals 0.0f and so gets 1.
  const struct {
    float angle;
    int16_t code;
  } cases[] = {{0.0f, 1}, {90.0f, 2}, {45.0f, 0}, {89.999f, 0}, {-0.0f, 1}};
  for (const auto& c : cases) EXPECT_EQ(CFabricTableDlg::DirectionCode(c.angle), c.code) << c.angle;
}

TEST_F(FabricTableDlgTest, LengthsShowInTheDisplayUnitAndReadBackAsCentimetres) {
  for (int unit : {kUnitCM, kUnitMM}) {
    g_unitSetting.SetUnit(unit);
    // The pass before stored its table into the marker with OK, so each unit starts from a newly
    // built one.
    BuildSampleMarker(*GetMarkerFile());
    Layer(0).SetWidth(150.0f);
    const std::string path = folder / ("Data/row" + std::to_string(unit) + ".stf");
    // Queued before the dialog runs, since the save button asks for a file name in the middle of
    // the script.
    CommonDialogHook::PushFiles({CString(path.c_str())});
    DialogScript script;
    std::string shown, afterPages;
    script.Then([&](HWND h) {
      CFabricTableDlg* dlg = Self(h);
      shown = TextOf(dlg->GetNumberEdit(0, 1));
      // Turning the page and back makes the row go from edit to record and be shown again. In
      // millimetres the edit reads 1500.000 while the record must still hold 150; a missed
      // conversion in either direction would show here as a factor of ten.
      uitest::Click(GetDlgItem(h, CFabricTableDlg::kNextPage));
      EXPECT_EQ(dlg->GetPage(), 1);
      uitest::Click(GetDlgItem(h, CFabricTableDlg::kPreviousPage));
      afterPages = TextOf(dlg->GetNumberEdit(0, 1));
      EXPECT_FLOAT_EQ(dlg->GetRecord(0).width, 150.0f);
      uitest::Click(GetDlgItem(h, CFabricTableDlg::kSaveFirst));
      uitest::Click(GetDlgItem(h, IDOK));
    });
    CFabricTableDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The number is padded to eight characters, so 150.000 has a leading space and 1500.000 has
    // none.
    const std::string expected = unit == kUnitCM ? " 150.000" : "1500.000";
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(afterPages, expected);
    EXPECT_FLOAT_EQ(Layer(0).GetWidth(), 150.0f);
    // The file has to hold centimetres in both passes, whatever unit was on display when the row
    // was saved.
    CFabricRecord fromFile;
    ASSERT_EQ(LoadFabricRecordFile(path.c_str(), fromFile), kFabricFileOk);
    EXPECT_FLOAT_EQ(fromFile.width, 150.0f);
  }
}

TEST_F(FabricTableDlgTest, ThePageButtonsStopAtTheFirstAndLastPage) {
  DialogScript script;
  script.Then([&](HWND h) {
    CFabricTableDlg* dlg = Self(h);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CFabricTableDlg::kPreviousPage)));
    // Pages count from 0, so four clicks reach the last page, 4, and the two further ones must
    // change nothing.
    for (int i = 0; i < 6; ++i) uitest::Click(GetDlgItem(h, CFabricTableDlg::kNextPage));
    EXPECT_EQ(dlg->GetPage(), 4);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CFabricTableDlg::kNextPage)));
    uitest::Click(GetDlgItem(h, IDCANCEL));
  });
  CFabricTableDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Three beds lowered to one: the laid pieces on beds 2 and 3 go to the waiting area,
// each counted off its style piece once, in one step that undo takes back.
TEST_F(FabricTableDlgTest, FewerBedsTakeThePiecesOnTheLostBedsOffTheFabric) {
  CMarkerLayer& layer = Layer(0);
  ASSERT_EQ(layer.SetBedCount(3), 0);
  std::vector<CPlacedPiece*> lost;
  std::vector<int32_t> beds;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    CPlacedPiece* p = layer.GetPieces().GetAt(i);
    // The parts of a cut that were cut again are not laid: they stay where they are.
    if (p->GetBedNumber() == 2 && p->IsPlaced() && p->GetStylePiece() != nullptr) lost.push_back(p);
  }
  ASSERT_FALSE(lost.empty());
  // One piece moves on to bed 3 so that a piece from that bed is covered too. The bed numbers are
  // noted only after this, so the later comparisons expect the 3.
  lost.front()->SetBedNumber(3);
  for (CPlacedPiece* p : lost) beds.push_back(p->GetBedNumber());
  // The placed counts of layer 1 over the style pieces of those pieces, each once.
  auto placedTotal = [&] {
    // Placed pieces can share a style piece. With two of them on one style piece, adding its
    // counts twice would show a drop of 4 where only 2 pieces were taken off.
    std::set<CStylePiece*> stylePieces;
    for (CPlacedPiece* p : lost) stylePieces.insert(p->GetStylePiece());
    int32_t total = 0;
    for (CStylePiece* sp : stylePieces) {
      int32_t counts[CStylePiece::kSlots];
      sp->GetLayerPlacedCounts(1, counts);
      for (int32_t c : counts) total += c;
    }
    return total;
  };
  auto bedsNow = [&] {
    std::vector<int32_t> now;
    for (CPlacedPiece* p : lost) now.push_back(p->GetBedNumber());
    return now;
  };
  const int32_t placedBefore = placedTotal();

  // A bed count of 0 is refused with the fabric's number, and nothing changes.
  DialogScript refused;
  refused.Then([&](HWND h) {
    Put(Self(h)->GetNumberEdit(0, 3), "0");
    // The answer must be waiting before OK is clicked, because the message box comes up inside
    // that click.
    MessageBoxHook::PushAnswer(IDOK);
    uitest::Click(GetDlgItem(h, IDOK));
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()),
              std::string(MarkerText(822).GetString()) + "1" + MarkerText(40549).GetString());
    // The refused OK leaves the dialog open, so the script has to close it.
    uitest::Click(GetDlgItem(h, IDCANCEL));
  });
  {
    CFabricTableDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  EXPECT_EQ(layer.GetBedCount(), 3);
  EXPECT_EQ(bedsNow(), beds);

  DialogScript fewer;
  fewer.Then([&](HWND h) {
    Put(Self(h)->GetNumberEdit(0, 3), "1");
    uitest::Click(GetDlgItem(h, IDOK));
  });
  CFabricTableDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(layer.GetBedCount(), 1);
  // Bed number 0 marks a piece that is off the fabric.
  EXPECT_EQ(bedsNow(), std::vector<int32_t>(lost.size(), 0));
  // One placed piece fewer for each piece taken off.
  EXPECT_EQ(placedTotal(), placedBefore - static_cast<int32_t>(lost.size()));
  // A single Undo must bring back both the bed numbers and the placed counts.
  ASSERT_EQ(layer.Undo(), 0);
  EXPECT_EQ(bedsNow(), beds);
  EXPECT_EQ(placedTotal(), placedBefore);
}

TEST_F(FabricTableDlgTest, TheGridIsStoredWithItsDirectionCodes) {
  DialogScript script;
  script.Then([&](HWND h) {
    // This click opens the grid dialog for the second fabric, and the next queued step runs in it.
    // The OK on the following line is reached only once the grid has closed.
    uitest::Click(GetDlgItem(h, CFabricTableDlg::kFabricPageFirst + 1));
    uitest::Click(GetDlgItem(h, IDOK));
  });
  script.Then([&](HWND grid) {
    // Each comma ends a cell, so this gives two cells, 2.5 and 3, whose sum is the repeat of 5.5
    // checked below.
    SetWindowText(GetDlgItem(grid, 1021), "2.5,3,");
    SetWindowText(GetDlgItem(grid, 1025), "4,");
    // Control 2420 holds the first family's angle and 2419 the second's: 45 is stored with code 0,
    // 90 with code 2.
    SetWindowText(GetDlgItem(grid, 2420), "45");
    SetWindowText(GetDlgItem(grid, 2419), "90");
    uitest::Click(GetDlgItem(grid, IDOK));
  });
  CFabricTableDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  const CPlacementRules& rules = Layer(1).GetRules();
  int16_t code;
  float angle, repeat;
  rules.GetRotation(&code, &angle);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(angle, 45.0f);
  rules.GetRotation2(&code, &angle);
  EXPECT_EQ(code, 2);
  // Returns the number of cells and writes their sum, the repeat, through the pointer.
  EXPECT_EQ(rules.GetListValue(&repeat), 2);
  EXPECT_FLOAT_EQ(repeat, 5.5f);
  EXPECT_EQ(rules.GetFlag(), 1);
}

TEST_F(FabricTableDlgTest, AFileOpenedIntoARowReplacesWhatWasTyped) {
  CFabricRecord stored;
  stored.SetName("Tweed");
  stored.width = 140.0f;
  stored.bedCount = 3;
  const std::string path = folder / "Data/tweed.stf";
  ASSERT_EQ(SaveFabricRecordFile(path.c_str(), stored), kFabricFileOk);
  CommonDialogHook::PushFiles({CString(path.c_str())});
  DialogScript script;
  script.Then([&](HWND h) {
    CFabricTableDlg* dlg = Self(h);
    Put(dlg->GetNameEdit(1), "Typed");
    // Row 2 is typed into as well to show that opening a file into row 1 redraws the whole page
    // and drops typed text not yet taken into the records.
    Put(dlg->GetNameEdit(2), "Also typed");
    uitest::Click(GetDlgItem(h, CFabricTableDlg::kOpenFirst + 1));
    EXPECT_EQ(TextOf(dlg->GetNameEdit(1)), "Tweed");
    EXPECT_EQ(TextOf(dlg->GetNumberEdit(1, 1)), " 140.000");
    EXPECT_EQ(TextOf(dlg->GetNumberEdit(1, 3)), "3");
    EXPECT_EQ(TextOf(dlg->GetNameEdit(2)), "");  // the page shown again from the records
    uitest::Click(GetDlgItem(h, IDCANCEL));
  });
  CFabricTableDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  CString name;
  // Row 1 of the table belongs to layer 1, whose name in the sample marker must survive both the
  // typing and the opened file.
  Layer(1).GetName(name);
  EXPECT_EQ(name, "Lining");  // Cancel leaves the marker
}

}  // namespace
