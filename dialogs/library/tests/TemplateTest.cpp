// The library dialogs' templates: every control the code names is there, inside the
// dialog, overlapping no other, and every text number is in the text table.
#include <gtest/gtest.h>

#include <vector>

#include "base/TextTable.h"
#include "platform/ui/DialogTemplate.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

TEST(LibraryTemplateTest, ControlsAreThereInsideAndApartWithKnownTexts) {
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  ASSERT_TRUE(folder.Ok());
  g_textTable.Reload();
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  struct Row {
    int id;
    std::vector<int> controls;
    std::vector<int> texts;  // set by the code
  };
  const Row rows[] = {
      {147, {1, 1034, 1036, 1047, 2358, 2377}, {18131, 905, 816, 526, 904, 511}},
      {149, {1, 2, 1034, 405, 321, 322, 406, 323, 324, 404, 510, 1060, 1061, 1047, 2377, 2358},
       {18141, 901, 902, 817, 18142, 18143, 18144, 18145, 18146, 18147, 18148, 18149, 18150, 904, 526, 18151, 824}},
      {1061, {1, 2, 1001, 2215, 2385, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 2384, 2387, 1008, 1009, 1010, 1011,
              1012, 1013, 1014, 1015, 2376, 2377, 2378, 2379, 2380, 2381, 2382, 2383},
       {1120, 18181, 18182, 18183, 534, 535, 536, 18184, 18185, 18186, 18187, 18188, 23101, 901, 902}},
      {1060, {1, 1065, 1062, 1063, 1064, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 2388},
       {18171, 18172, 18173, 18174, 18175, 18176, 23103, 23104, 23105, 23106, 23107, 23108, 23109, 23110, 901}},
      {1640, {1, 2, 1001, 2215, 1032, 1033, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
              2376, 2377, 2378, 2379, 2380, 2381, 2382, 2383, 2384, 2385, 2386, 2387},
       {18221, 18222, 18223, 901, 902}},
      {5649, {1, 2378, 1008, 1225, 1226, 1227, 1228, 1229, 1230, 1231, 1232, 1233, 1234, 1235, 1236, 1239, 1240, 1245,
              1246, 2103, 1009, 2163, 1010, 2105, 1011},
       {18201, 901, 18162, 18163, 18164, 18165, 18166, 512, 513, 514, 516, 552, 553, 542}},
      {184, {1, 2, 1518, 1521, 1519, 2356, 1525, 2382, 1532, 1533, 1529, 1530, 1138, 1144, 1011, 1534, 1535, 1063,
             2361, 2362, 2363, 2364, 2365, 2366, 2042, 2381, 2367, 2368, 2369, 2370, 1008, 1064, 2371, 2372, 2373, 2374,
             2375, 2376, 2377, 2029, 2030, 2031, 2032, 2033, 2034, 2035, 2036, 2037, 2038, 2039, 2040, 2041},
       {18386, 18371, 18387, 839, 840, 18381, 836, 837, 18382, 18383, 901, 902}},
      {1622, {1, 2, 1001, 1008, 1009, 1010, 1011, 1012, 1013, 1032, 1033, 1034, 1035, 1036, 1037, 1225, 2029, 2067,
              2068, 2069, 2070, 2071, 2072, 2073, 2074, 2215, 2376, 2377, 2378, 2379, 2380, 2381, 2389},
       {18001, 18002, 18003, 18004, 18005, 18006, 18007, 18008, 18009, 18010, 18011, 18012, 18013, 18014, 18015,
        18016, 18017, 18018, 18019, 18020, 901, 902, 903}},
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
      for (size_t j = i + 1; j < t.items.size(); ++j) {
        // A group box frames the buttons of its group.
        if (a.kind == "groupbox" || t.items[j].kind == "groupbox") continue;
        CRect both;
        EXPECT_FALSE(both.IntersectRect(&a.rect, &t.items[j].rect)) << a.id << " overlaps " << t.items[j].id;
      }
    }
    std::vector<int> texts = r.texts;
    if (t.captionNumber >= 0) texts.push_back(t.captionNumber);
    for (const auto& item : t.items) {
      if (item.textNumber >= 0) texts.push_back(item.textNumber);
    }
    for (int number : texts) {
      char text[256] = {};
      EXPECT_EQ(g_textTable.Query(1, number, text), 0) << "text " << number;
    }
  }
}

}  // namespace
