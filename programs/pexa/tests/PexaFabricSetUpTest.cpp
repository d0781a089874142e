// The fabric set-up (command 21007) in the running marker program, headless: the
// fabric table from the command, the layer selector filled again with the fabrics in
// use, the selection kept while it is still valid, and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markersetup/FabricTableDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/Controls.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

class PexaFabricSetUpTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    // The frame's selector bar is not built yet: the workspace takes a combo box of
    // the test's as its layer selector.
    ASSERT_TRUE(m_selector.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 120, 200), Frame(), 4242));
    GetMarkerWorkspace()->SetSelectors(&m_selector, nullptr, nullptr);
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->LinkPieces();
    GetMarkerWorkspace()->RefreshSelectors();
  }
  void TearDown() override {
    if (CMarkerWorkspace* ws = GetMarkerWorkspace()) ws->SetSelectors(nullptr, nullptr, nullptr);
    PexaTest::TearDown();
  }
  static std::vector<std::string> Selector() {
    std::vector<std::string> names;
    CComboBox* box = GetMarkerWorkspace()->GetLayerSelector();
    for (int i = 0; box != nullptr && i < box->GetCount(); ++i) {
      CString text;
      box->GetLBText(i, text);
      names.push_back(text.GetString());
    }
    return names;
  }
  static int Selected() { return GetMarkerWorkspace()->GetLayerSelector()->GetCurSel(); }
  // Runs the command with one step for the fabric table.
  void Run(const std::function<void(HWND)>& step) {
    uitest::DialogScript script;
    script.Then(step);
    Frame()->SendMessage(WM_COMMAND, 21007, 0);
    EXPECT_EQ(script.Opened(), 1);
  }
  static CFabricTableDlg* Table(HWND h) { return static_cast<CFabricTableDlg*>(CWnd::FromHandlePermanent(h)); }
  CComboBox m_selector;
};

TEST_F(PexaFabricSetUpTest, TheSelectorShowsTheFabricsInUseAfterOK) {
  ASSERT_TRUE(pexa::HasCommandBody(21007));
  ASSERT_NE(GetMarkerWorkspace()->GetLayerSelector(), nullptr);
  ASSERT_EQ(Selector(), std::vector<std::string>{"Denim"});
  Run([](HWND h) {
    ::CheckDlgButton(h, CFabricTableDlg::kInUseFirst + 2, BST_CHECKED);
    ::SetWindowText(Table(h)->GetNameEdit(2), "Tweed");
    uitest::Click(::GetDlgItem(h, IDOK));
  });
  EXPECT_EQ(Selector(), (std::vector<std::string>{"Denim", "Tweed"}));
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(GetMarkerFile()->GetCurrentLayerNumber(), 1);
  CString name;
  GetMarkerFile()->GetLayer(2)->GetName(name);
  EXPECT_EQ(name, "Tweed");

  // The second fabric chosen stays chosen; taking the first out of use makes the
  // remembered place invalid, and the first one left is chosen.
  GetMarkerWorkspace()->GetLayerSelector()->SetCurSel(1);
  GetMarkerWorkspace()->SelectUsedLayer(1);
  Run([](HWND h) { uitest::Click(::GetDlgItem(h, IDOK)); });
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(GetMarkerFile()->GetCurrentLayerNumber(), 3);
  Run([](HWND h) {
    ::CheckDlgButton(h, CFabricTableDlg::kInUseFirst, BST_UNCHECKED);
    uitest::Click(::GetDlgItem(h, IDOK));
  });
  EXPECT_EQ(Selector(), std::vector<std::string>{"Tweed"});
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(GetMarkerFile()->GetCurrentLayerNumber(), 3);
  EXPECT_EQ(GetMarkerWorkspace()->GetAuxBed(), 1);
}

TEST_F(PexaFabricSetUpTest, CancelLeavesTheFabricsAndTheSelector) {
  Run([](HWND h) {
    ::CheckDlgButton(h, CFabricTableDlg::kInUseFirst + 1, BST_CHECKED);
    uitest::Click(::GetDlgItem(h, IDCANCEL));
  });
  EXPECT_EQ(Selector(), std::vector<std::string>{"Denim"});
  EXPECT_EQ(GetMarkerFile()->GetLayer(1)->IsInUse(), 0);
}

}  // namespace
