// The cut and plot options dialog headless: the defaults without a file and the 80
// bytes OK writes, the cut boxes enabling their notch boxes and the four radio
// buttons, the cut order stored and shown back, and a file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/FileBytes.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "layout/CutPlotOptionDlg.h"
#include "layout/tests/LayoutDialogTest.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

class CutPlotOptionDlgTest : public layouttest::LayoutDialogTest {
 protected:
  void SetUp() override {
    LayoutDialogTest::SetUp();
    std::error_code ec;
    std::filesystem::remove_all(CutPlotOptionsPath(), ec);
  }
  static CutPlotOptions Stored() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(CutPlotOptionsPath().c_str(), bytes, false));
    EXPECT_EQ(bytes.size(), 80u);
    CutPlotOptions words{};
    for (size_t i = 0; i < words.size() && 2 * i + 1 < bytes.size(); ++i)
      words[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return words;
  }
  static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }
};

TEST_F(CutPlotOptionDlgTest, DefaultsAndTheCutBoxesSteerTheirNeighbours) {
  DialogScript script;
  script.Then([](HWND dlg) {
    const CutPlotOptions defaults = DefaultCutPlotOptions();
    for (int i = 0; i < CutPlotOption::kCount; ++i) {
      const int id = CCutPlotOptionDlg::kWordControls[static_cast<size_t>(i)];
      if (id != 0) {
        EXPECT_EQ(::IsDlgButtonChecked(dlg, id), defaults[static_cast<size_t>(i)] != 0 ? 1u : 0u) << i;
      }
    }
    EXPECT_EQ(Text(dlg, CCutPlotOptionDlg::kQuantity), layouttest::TextOf(33318) + "/" + layouttest::TextOf(840));
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CCutPlotOptionDlg::kInwards), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CCutPlotOptionDlg::kPageByPage), BST_CHECKED);
    const int radios[] = {CCutPlotOptionDlg::kPieceByPiece, CCutPlotOptionDlg::kPageByPage,
                          CCutPlotOptionDlg::kInwards, CCutPlotOptionDlg::kOutwards};
    for (int id : radios) EXPECT_FALSE(Enabled(dlg, id)) << id;
    EXPECT_FALSE(Enabled(dlg, CCutPlotOptionDlg::kCutSeamNotches));
    // The seam cut opens its notch box and the radios; off again, they close.
    Click(::GetDlgItem(dlg, CCutPlotOptionDlg::kCutSeam));
    EXPECT_TRUE(Enabled(dlg, CCutPlotOptionDlg::kCutSeamNotches));
    for (int id : radios) EXPECT_TRUE(Enabled(dlg, id)) << id;
    Click(::GetDlgItem(dlg, CCutPlotOptionDlg::kCutSeamNotches));
    Click(::GetDlgItem(dlg, CCutPlotOptionDlg::kCutSeam));
    EXPECT_FALSE(Enabled(dlg, CCutPlotOptionDlg::kCutSeamNotches));
    for (int id : radios) EXPECT_FALSE(Enabled(dlg, id)) << id;
    Click(::GetDlgItem(dlg, IDOK));
  });
  CCutPlotOptionDlg first;
  ASSERT_EQ(first.DoModal(), IDOK);
  CutPlotOptions words = Stored();
  CutPlotOptions want = DefaultCutPlotOptions();
  for (int i = 33; i < 40; ++i) want[static_cast<size_t>(i)] = 0;
  want[14] = 1;  // the notch cut kept while its line cut is off
  want[19] = 0;  // nothing else cut: no cut order
  EXPECT_EQ(words, want);

  // The net cut with piece by piece, then page by page, and the file shown back.
  for (const auto& [radio, order] : {std::pair{CCutPlotOptionDlg::kPieceByPiece, 2}, {CCutPlotOptionDlg::kPageByPage, 1}}) {
    SCOPED_TRACE(order);
    script.Then([radio = radio](HWND dlg) {
      if (::IsDlgButtonChecked(dlg, CCutPlotOptionDlg::kCutNet) != BST_CHECKED)
        Click(::GetDlgItem(dlg, CCutPlotOptionDlg::kCutNet));
      EXPECT_TRUE(Enabled(dlg, CCutPlotOptionDlg::kCutNetNotches));
      Click(::GetDlgItem(dlg, radio));
      Click(::GetDlgItem(dlg, CCutPlotOptionDlg::kOutwards));
      Click(::GetDlgItem(dlg, IDOK));
    });
    CCutPlotOptionDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    words = Stored();
    EXPECT_EQ(words[19], order);
    EXPECT_EQ(words[18], 0);
    EXPECT_EQ(words[15], 1);
    script.Then([order = order](HWND dlg) {
      EXPECT_EQ(::IsDlgButtonChecked(dlg, CCutPlotOptionDlg::kPieceByPiece), order == 2 ? 1u : 0u);
      EXPECT_EQ(::IsDlgButtonChecked(dlg, CCutPlotOptionDlg::kPageByPage), order == 2 ? 0u : 1u);
      EXPECT_EQ(::IsDlgButtonChecked(dlg, CCutPlotOptionDlg::kOutwards), BST_CHECKED);
      EXPECT_TRUE(Enabled(dlg, CCutPlotOptionDlg::kPieceByPiece));
      ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    CCutPlotOptionDlg again;
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(Stored(), words);
  }
  EXPECT_TRUE(script.Done());
}

// Only the net line cut, on a plotter that cuts with its pen: the writer plots the
// net line and cuts nothing.
TEST_F(CutPlotOptionDlgTest, ANetCutOnAPenPlotterBecomesItsPlot) {
  DialogScript script;
  script.Then([](HWND dlg) {
    Click(::GetDlgItem(dlg, 2397));  // the net line's plot box off
    Click(::GetDlgItem(dlg, CCutPlotOptionDlg::kCutNet));
    Click(::GetDlgItem(dlg, IDOK));
  });
  CCutPlotOptionDlg dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  int16_t words[PlotOption::kCount] = {};
  ASSERT_EQ(LoadPlotOptions(words), 0);
  EXPECT_EQ(words[1], 0);
  EXPECT_EQ(words[15], 1);
  CPlotter pen;
  pen.m_cmdSelectKnife = pen.m_cmdSelectPen;
  AdjustOptionsForPlotter(words, pen);
  EXPECT_EQ(words[1], 1);
  for (int i = 13; i <= 17; ++i) EXPECT_EQ(words[i], 0) << i;
}

TEST_F(CutPlotOptionDlgTest, AFileThatCannotBeWrittenIsSaidAndTheDialogStays) {
  std::filesystem::create_directory(CutPlotOptionsPath());
  DialogScript script;
  bool stayed = false;
  script.Then([&stayed](HWND dlg) {
    MessageBoxHook::PushAnswer(IDOK);
    Click(::GetDlgItem(dlg, IDOK));
    stayed = ::IsWindow(dlg) && ::IsWindowVisible(dlg);
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  CCutPlotOptionDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(MessageBoxHook::LastText(), layouttest::TextOf(23203));
  EXPECT_TRUE(script.Done());
}

}  // namespace
