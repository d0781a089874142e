// The file dialogs' templates: every control the code names is there, inside the
// dialog and apart from the others (the style group frames its rows), and every text
// number the templates and the code use is in the text table.
#include <gtest/gtest.h>

#include <vector>

#include "base/TextTable.h"
#include "dialogs/files/PatternOpenDlg.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/FileDialogLayout.h"
#include "shell/PathView.h"
#include "shell/StyleInfoFields.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

bool Known(int number) {
  char text[128] = {};
  return g_textTable.Query(1, number, text) == 0 && text[0] != '\0';
}

TEST(FilesTemplateTest, ControlsAreThereInsideAndApartWithKnownTexts) {
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  ASSERT_TRUE(folder.Ok());
  g_textTable.Reload();
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  struct Row {
    int id;
    std::vector<int> controls;
  };
  std::vector<int> info = {kIdPathBar, kIdInfoGroup};
  for (int id : kInfoGroupControls) info.push_back(id);
  const Row rows[] = {
      {CPatternOpenDlg::IDD,
       {kIdPathBar, CPatternOpenDlg::kIdPreview, CPatternOpenDlg::kIdInfo, CPatternOpenDlg::kIdWithoutHistory}},
      {145, info},
      {CFavoriteDlg::IDD,
       {CFavoriteDlg::kIdPath, CFavoriteDlg::kIdName, CFavoriteDlg::kIdBrowse, CFavoriteDlg::kIdNameLabel,
        CFavoriteDlg::kIdPathGroup, 1, 2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    CDialogTemplate t;
    CTemplateError e;
    ASSERT_TRUE(LoadDialogTemplate(r.id, &t, &e)) << e.line << ": " << e.message.GetString();
    for (int id : r.controls) EXPECT_NE(t.Item(id), nullptr) << "control " << id;
    const CRect dialog(0, 0, t.size.cx, t.size.cy);
    for (size_t i = 0; i < t.items.size(); ++i) {
      const CDialogItemTemplate& a = t.items[i];
      CRect inside;
      inside.IntersectRect(&a.rect, &dialog);
      EXPECT_EQ(inside, a.rect) << "control " << a.id << " leaves the dialog";
      if (a.textNumber >= 0) {
        EXPECT_TRUE(Known(a.textNumber)) << "text " << a.textNumber;
      }
      for (size_t j = i + 1; j < t.items.size(); ++j) {
        // A group box frames its rows; a combo box's height is its opened list.
        if (a.kind == "groupbox" || t.items[j].kind == "groupbox" || a.kind == "combobox" || t.items[j].kind == "combobox")
          continue;
        CRect both;
        EXPECT_FALSE(both.IntersectRect(&a.rect, &t.items[j].rect)) << a.id << " overlaps " << t.items[j].id;
      }
    }
  }
  // The texts the code takes by number.
  for (int n : {25,    26,    27,    28,    29,    30,    31,    823,   851,   883,   901,   902,   915,   969,
                1006,  20006, 20061, 20062, 20063, 20064, 41701, 80012, 80017, 80018, 80032, 81310, 81700,
                81800, 81801, 81802, 81803, 81804, 81805, 81900, 81901, 32300, 32301, 32302, 32303})
    EXPECT_TRUE(Known(n)) << "text " << n;
}

}  // namespace
