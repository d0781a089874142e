// The marker plans: the rows' figures from the slot files, saving with and without
// the question, the note cut to its field, nothing done without a chosen row, and a
// recall that puts the plan's layer and pieces back and leaves nothing to undo.
#include "markerdialogs/MarkerPlansDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/Folders.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStep.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerdialogs/tests/MarkerDialogKit.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/MarkerSamples.h"

namespace {

using D = CMarkerPlansDlg;

class MarkerPlansDlgTest : public markerdialogs_test::MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    BuildSampleMarker(g_markerFile);
    g_markerFile.SetCurrentLayerNumber(1);
  }
  std::string Slot(int n) const { return folder.Read("Par/TempLayer" + std::to_string(n) + ".lts"); }
  bool HasSlot(int n) const {
    return std::filesystem::exists(folder / ("Par/TempLayer" + std::to_string(n) + ".lts"));
  }

  // Runs the dialog on the sample marker with `drive`, which closes it with Cancel.
  void Run(const std::function<void(HWND)>& drive) {
    D dlg(&g_markerFile);
    uitest::DialogScript script;
    script.Then([&](HWND h) {
      drive(h);
      uitest::Click(GetDlgItem(h, IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Done());
  }
  static void SetText(HWND h, int id, const char* text) { SetWindowText(GetDlgItem(h, id), text); }
  static void Click(HWND h, int id) { uitest::Click(GetDlgItem(h, id)); }
  static std::string Get(HWND h, int id) { return uitest::Text(h, id).GetString(); }
  static void Choose(HWND h, int slot) { uitest::Click(GetDlgItem(h, D::kFirstRadio + slot - 1)); }
  struct Row {
    std::string name, util, length, width, counts, note;
  };
  static Row RowOf(HWND h, int slot) {
    const int i = slot - 1;
    return {Get(h, D::kNameIds[i]), Get(h, D::kUtilIds[i]), Get(h, D::kLengthIds[i]),
            Get(h, D::kWidthIds[i]), Get(h, D::kCountIds[i]), Get(h, D::kNoteIds[i])};
  }
};

TEST_F(MarkerPlansDlgTest, EmptySlotsShowZerosAndSavingFillsTheRow) {
  CMarkerLayer& layer = *g_markerFile.GetCurrentLayer();
  CPlacedPieceList onBeds;
  const int stored = CLayerQueries(layer).SelectPieces(CPlacedPiece::kCritOnBed, 1, onBeds, 1);
  Run([&](HWND h) {
    EXPECT_EQ(Get(h, 2106), "On beds/Count");
    for (int slot : {1, 3, 20}) {
      SCOPED_TRACE(slot);
      const Row row = RowOf(h, slot);
      EXPECT_EQ(row.name, "");
      EXPECT_EQ(row.util, "0.00%");
      EXPECT_EQ(row.length, "0.00");
      EXPECT_EQ(row.width, "0.00");
      EXPECT_EQ(row.counts, "0/0");
      EXPECT_EQ(row.note, "");
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, D::kLengthIds[slot - 1])));
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, D::kNoteIds[slot - 1])));
    }
    // Into an empty slot without a question; the note keeps 19 characters.
    Choose(h, 3);
    SetText(h, D::kNoteIds[2], "abcdefghijklmnopqrstuvwxy");
    Click(h, D::kSave);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
    ASSERT_TRUE(HasSlot(3));
    const Row row = RowOf(h, 3);
    EXPECT_EQ(row.name, "Denim");
    EXPECT_EQ(row.note, "abcdefghijklmnopqrs");
    EXPECT_EQ(row.width, "120.00");
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", layer.Beds().GetStoredUsedLength());
    EXPECT_EQ(row.length, text);
    std::snprintf(text, sizeof text, "%d/", stored);
    EXPECT_EQ(row.counts.rfind(text, 0), 0u) << row.counts;
    EXPECT_NE(row.counts, std::string(text) + std::to_string(stored)) << "the waiting piece counts in the sum";
  });
}

TEST_F(MarkerPlansDlgTest, SavingIntoAUsedSlotAsksFirst) {
  ASSERT_EQ(SaveLayerSlot(g_markerFile, g_folders.Path(CDataFolders::kPar), 5, "old"), 0);
  const std::string before = Slot(5);
  Run([&](HWND h) {
    EXPECT_EQ(RowOf(h, 5).note, "old");
    Choose(h, 5);
    SetText(h, D::kNoteIds[4], "new");
    MessageBoxHook::PushAnswer(IDNO);
    Click(h, D::kSave);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(MessageBoxHook::LastText(), MarkerText(49267));
    EXPECT_EQ(Slot(5), before);
    EXPECT_EQ(RowOf(h, 5).note, "new");  // typed, not saved
    MessageBoxHook::PushAnswer(IDYES);
    Click(h, D::kSave);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
    EXPECT_NE(Slot(5), before);
  });
  SLayerSlotHeader header;
  std::vector<std::unique_ptr<CPlacedPiece>> none;
  ASSERT_EQ(LoadLayerSlot(g_folders.Path(CDataFolders::kPar), 5, 1, header, none), 0);
  EXPECT_STREQ(header.note, "new");
}

// A damaged plan is refused on recall with where it is damaged, the marker as it
// was; a plan that cannot be saved is said, the row keeping the typed note.
TEST_F(MarkerPlansDlgTest, ADamagedPlanOrAFailedSaveIsSaid) {
  const char* par = g_folders.Path(CDataFolders::kPar);
  ASSERT_EQ(SaveLayerSlot(g_markerFile, par, 3, "cut"), 0);
  const std::string whole = Slot(3);
  ASSERT_GT(whole.size(), 100u);
  folder.Write("Par/TempLayer3.lts", whole.substr(0, whole.size() - 40));
  // Slot 4's file cannot be replaced: a folder with a file in it stands in its place.
  std::filesystem::create_directories(std::string(par) + "/TempLayer4.lts/held");
  folder.Write("Par/TempLayer4.lts/held/x", "x");
  CMarkerLayer& layer = *g_markerFile.GetCurrentLayer();
  const int pieces = layer.GetPieceCount();
  Run([&](HWND h) {
    Choose(h, 3);
    MessageBoxHook::PushAnswer(IDYES);  // recall this plan?
    MessageBoxHook::PushAnswer(IDOK);
    Click(h, D::kRecall);
    ASSERT_EQ(MessageBoxHook::ShownCount(), 2);
    const std::string said = MessageBoxHook::LastText().GetString();
    EXPECT_EQ(said.rfind("The plan in slot 3 could not be read (", 0), 0u) << said;
    EXPECT_NE(said.find("offset"), std::string::npos) << said;
    EXPECT_EQ(layer.GetPieceCount(), pieces);

    Choose(h, 4);
    SetText(h, D::kNoteIds[3], "typed");
    MessageBoxHook::PushAnswer(IDYES);  // replace the used slot?
    MessageBoxHook::PushAnswer(IDOK);
    Click(h, D::kSave);
    ASSERT_EQ(MessageBoxHook::ShownCount(), 4);
    EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()),
              "The plan could not be saved in slot 4. The plan saved there before is kept.");
    EXPECT_EQ(RowOf(h, 4).note, "typed");
  });
}

TEST_F(MarkerPlansDlgTest, WithoutAChosenRowNothingIsWrittenOrChanged) {
  ASSERT_EQ(SaveLayerSlot(g_markerFile, g_folders.Path(CDataFolders::kPar), 2, "kept"), 0);
  CMarkerLayer& layer = *g_markerFile.GetCurrentLayer();
  const int32_t steps = layer.GetStepCount();
  Run([&](HWND h) {
    SetText(h, D::kNoteIds[0], "typed");
    Click(h, D::kSave);
    Click(h, D::kRecall);
  });
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  for (int n = 1; n <= D::kSlots; ++n) EXPECT_EQ(HasSlot(n), n == 2) << n;
  EXPECT_EQ(layer.GetStepCount(), steps);
}

TEST_F(MarkerPlansDlgTest, RecallPutsThePlanBackOnItsLayerWithNothingToUndo) {
  CMarkerLayer& layer = *g_markerFile.GetCurrentLayer();
  CPlacedPieceList onBeds;
  ASSERT_GT(CLayerQueries(layer).SelectPieces(CPlacedPiece::kCritOnBed, 1, onBeds, 1), 1);
  CPlacedPiece* moved = onBeds.GetAt(0);
  const int32_t bed = moved->GetBedNumber();
  const CPieceTransform place = moved->GetTransform();
  ASSERT_EQ(SaveLayerSlot(g_markerFile, g_folders.Path(CDataFolders::kPar), 3, "plan"), 0);
  // A piece taken off the fabric, undoably, and another layer made current.
  {
    CMarkerStep step(layer);
    auto retract = std::make_unique<CPieceReturnAction>();
    layer.RecordPieceAction(moved, std::move(retract));
    step.Commit();
  }
  ASSERT_EQ(moved->GetBedNumber(), 0);
  ASSERT_TRUE(layer.CanUndo());
  g_markerFile.SetCurrentLayerNumber(2);
  ASSERT_NE(g_markerFile.GetCurrentLayer(), nullptr);

  Run([&](HWND h) {
    Choose(h, 3);
    MessageBoxHook::PushAnswer(IDNO);
    Click(h, D::kRecall);
    EXPECT_EQ(MessageBoxHook::LastText(), MarkerText(49266));
    EXPECT_EQ(g_markerFile.GetCurrentLayerNumber(), 2);
    EXPECT_EQ(moved->GetBedNumber(), 0);
    MessageBoxHook::PushAnswer(IDYES);
    Click(h, D::kRecall);
  });
  EXPECT_EQ(g_markerFile.GetCurrentLayerNumber(), 1);
  EXPECT_EQ(moved->GetBedNumber(), bed);
  FPoint at, was;
  moved->GetTransform().GetOffset(&at);
  place.GetOffset(&was);
  EXPECT_EQ(at.x, was.x);
  EXPECT_EQ(at.y, was.y);
  EXPECT_FALSE(layer.CanUndo());
  EXPECT_FALSE(layer.CanRedo());
  CPlacedPieceList after;
  EXPECT_EQ(CLayerQueries(layer).SelectPieces(CPlacedPiece::kCritOnBed, 1, after, 1), onBeds.GetCount());
  EXPECT_NE(moved->GetStylePiece(), nullptr);
}

}  // namespace
