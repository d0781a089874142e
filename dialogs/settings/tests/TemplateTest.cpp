// The settings pages' templates: every control the code names is there, inside the
// page, overlapping no other and none of the swatches the display page makes in
// pixels, and every text number is in the text table.
#include <gtest/gtest.h>

#include <vector>

#include "base/TextTable.h"
#include "dialogs/settings/OptionSheet.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/DialogTemplate.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// Loads each settings template and checks it against a table row naming the controls and text
// numbers the code relies on. Geometry is checked in dialog units, except for the display page's
// swatches, which stand at fixed pixels and so need the control rectangles converted first. Text
// numbers from the row, the caption and the items are gathered into one list and looked up
// together. Ids builds the runs of consecutive control numbers, both ends included.
std::vector<int> Ids(int first, int last) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

TEST(SettingsTemplateTest, ControlsAreThereInsideAndApartWithKnownTexts) {
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  ASSERT_TRUE(folder.Ok());
  g_textTable.Reload();
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  struct Row {
    int id;
    std::vector<int> controls;
    std::vector<int> texts;  // set by the code
  };
  std::vector<int> show = Ids(2029, 2055);
  for (int id : {1032, 1033, 1034, 1035, 1036, 1037, 1038, 2062, 2063, 2064, 2065, 2066}) show.push_back(id);
  for (int id = 1225; id <= 1234; ++id) show.push_back(id);
  // An empty text list doesn't exempt a dialog: numbers found in its template are still looked up.
  // In the last row 1 and 2 are IDOK and IDCANCEL.
  const Row rows[] = {
      {1618, show,
       {846,  540, 541, 542, 866, 850, 851, 520, 820, 840, 823, 856, 857, 849, 528, 526, 529, 530,
        531,  532, 912, 860, 861, 862, 18463, 547, 546, 18519, 18520, 18521, 38092, 38093, 38094, 38095,
        18505, 527, 858, 864, 865, 924, 18014, 18015, 18501, 18502, 50042}},
      {1652, {2316, 2317, 2318, 2319, 2320, 2323, 2324, 2321, 2325, 2326, 2328, 2329, 2327, 2338, 2339, 2340, 2330,
              2331, 2332, 2333, 2342, 2343, 2344, 2345},
       {831, 832, 833, 834, 835, 18376, 18375, 827, 828, 829, 830, 18378, 838, 836, 837, 18377, 824, 806, 848,
        849, 18503}},
      {1620, Ids(2029, 2034), {38051, 38052, 38053, 38056, 38057, 38099, 38055}},
      {1666, {2401, 2029, 2030, 2031, 2402, 1032, 1033, 1061, 1059, 1008, 1060, 1009, 2032, 2033, 2034, 2035},
       {18504, 1163, 1162, 18511, 18513, 18514, 18515, 18516, 513, 514, 18517, 18522, 18523, 18524, 18512}},
      {5617, {2240, 2226, 2227, 2228, 2229, 2230, 2231, 2232, 2233, 2234, 1038, 1039, 2235, 2029, 2236, 2241, 2237,
              2244, 2238, 2030, 2031, 2242, 2243, 2239},
       {}},
      {5618, {2209, 2207, 2208}, {}},
      {5653, {1101, 1102, 1103, 1010, 1114}, {81406, 81404, 81405, 81601, 81600, 81602}},
      {5655, {1111, 1112, 1113, 1001, 1106, 1002, 1107, 1108, 1109, 1110}, {81505}},
      {165, {1, 2, 2358}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    CDialogTemplate t;
    CTemplateError e;
    ASSERT_TRUE(LoadDialogTemplate(r.id, &t, &e)) << e.line << ": " << e.message.GetString();
    for (int id : r.controls) EXPECT_NE(t.Item(id), nullptr) << "control " << id;
    const CRect dialog(0, 0, t.size.cx, t.size.cy);
    // Base units are the pixels covered by 4 horizontal and 8 vertical dialog units, hence the
    // divisions by 4 and 8 below.
    const CSize units = DialogBaseUnits(t);
    for (size_t i = 0; i < t.items.size(); ++i) {
      const CDialogItemTemplate& a = t.items[i];
      CRect inside;
      // The intersection equals the control only when the control lies wholly inside; one fully
      // outside gives an empty rectangle and fails too.
      inside.IntersectRect(&a.rect, &dialog);
      EXPECT_EQ(inside, a.rect) << "control " << a.id << " leaves the dialog";
      // Starting at i + 1 compares each pair once and no control with itself.
      for (size_t j = i + 1; j < t.items.size(); ++j) {
        // A group box frames the buttons of its group.
        if (a.kind == "groupbox" || t.items[j].kind == "groupbox") continue;
        CRect both;
        // Controls that merely touch pass: a right edge at 50 and a left edge at 50 share no area.
        EXPECT_FALSE(both.IntersectRect(&a.rect, &t.items[j].rect)) << a.id << " overlaps " << t.items[j].id;
      }
      if (r.id != COptionShow::IDD || a.kind == "groupbox") continue;
      // The swatches stand at fixed pixels: no control of the page may lie under one.
      const CRect px(a.rect.left * units.cx / 4, a.rect.top * units.cy / 8, a.rect.right * units.cx / 4,
                     a.rect.bottom * units.cy / 8);
      // Swatch 1 is left out of the overlap check, but must still fit the page below.
      for (int k = 2; k <= COptionShow::kColours; ++k) {
        CRect both;
        const CRect swatch = COptionShow::SwatchRect(k);
        EXPECT_FALSE(both.IntersectRect(&px, &swatch)) << "control " << a.id << " under swatch " << k;
      }
    }
    if (r.id == COptionShow::IDD) {
      // With base units of 6 by 13, for example, a page of 200 by 100 units would be 300 by 162
      // pixels, the half pixel dropped.
      const CRect page(0, 0, t.size.cx * units.cx / 4, t.size.cy * units.cy / 8);
      for (int k = 1; k <= COptionShow::kColours; ++k) {
        CRect inside;
        const CRect swatch = COptionShow::SwatchRect(k);
        inside.IntersectRect(&swatch, &page);
        EXPECT_EQ(inside, swatch) << "swatch " << k << " leaves the page";
      }
    }
    std::vector<int> texts = r.texts;
    // A negative number means the caption has no entry in the text table; the items follow the
    // same rule.
    if (t.captionNumber >= 0) texts.push_back(t.captionNumber);
    for (const auto& item : t.items) {
      if (item.textNumber >= 0) texts.push_back(item.textNumber);
    }
    for (int number : texts) {
      char text[256] = {};
      // Query answers 0 when it finds the number.
      EXPECT_EQ(g_textTable.Query(1, number, text), 0) << "text " << number;
    }
  }
  // An empty template is enough to print the base units, which helps when a swatch check fails on
  // another font.
  CDialogTemplate probe;
  const CSize u = DialogBaseUnits(probe);
  std::printf("dialog base units %ld x %ld\n", static_cast<long>(u.cx), static_cast<long>(u.cy));
}

}  // namespace
