// The templates of these dialogs as the program folder lays them out: each loads, has
// the controls its dialog looks up, and every text number it or its dialog names is in
// the marker program's texts.
#include <gtest/gtest.h>

#include <vector>

#include "markerviews/MarkerText.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"

namespace {

// Each row is checked by loading its template, looking up the listed controls and gathering text
// numbers from three places: the row itself, the template's caption and its items. A number that
// turns up twice does no harm, since it is just looked up again.
TEST(MarkerDialogTemplates, EachHasItsControlsAndItsTexts) {
  InitDisplay(DisplayKind::kHeadless);
  // The resource folder and the text table are set through global calls, so the folder is kept as
  // a copy here and put back after the loop, where the table is freed too.
  const CString saved = AfxGetResourceFolder();
  AfxSetResourceFolder(VK_PEXA_RESOURCES);
  LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");  // as the program loads its own texts
  struct Row {
    int id;
    std::vector<int> controls;
    std::vector<int> texts;  // named in code
  };
  // A row holds a template number, the controls that must be in it, and the texts its dialog asks
  // for in code. Template 155 has an empty third list, so there just the caption and item texts
  // are checked. When a dialog starts to use another control or text, add it to the row, or this
  // test cannot notice its loss.
  const Row rows[] = {
      {1189, {2120, 2121, 2122, 2123, 2124, 1, 2}, {40491, 40492, 40493, 40494, 40495, 901, 902}},
      {5633, {1032, 1033, 1034, 1, 2}, {40512, 40516, 40517, 40518}},
      {5621, {1067, 1008, 1056, 1068, 1009, 31241, 1, 2}, {40161, 40162, 40163}},
      {5622, {1121, 1122, 1, 2}, {40321, 849, 40322, 40255}},
      {5645, {1119, 1003, 1040, 1025, 1042, 1027, 1043, 1028, 1044, 1035}, {969, 25, 823, 27}},
      {5647, {1018, 1019, 1016, 1007, 1017, 1015, 1021, 1020, 1011}, {40131}},
      {614, {127, 1152, 1156, 1157, 1158, 1159, 1160, 1161, 1162, 1164, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1},
       {40082, 40083, 916, 964}},
      {615, {1165, 1166, 1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1}, {916, 964}},
      {616, {1176, 1177, 1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188, 1}, {916, 964}},
      {155, {1024, 1025, 1021, 1010, 1011, 1015, 1018, 1016, 1017, 1022, 1023, 1026, 1662, 1663, 1012, 1008, 1013, 1009, 1019, 1020, 1, 2}, {}},
      {158, {1059, 1061, 1063, 1065, 1069, 1071, 1074, 1076, 1078, 1080, 1082, 1064, 1018, 1036, 1037, 1124, 1024, 1125, 1035, 1084, 1039, 1044, 1045, 1046, 1048, 1168, 1169, 2029, 2030, 2031, 2032, 2033, 1026, 1066, 1068, 1072, 1, 2}, {20, 21, 22, 23}},
      {5656, {1088, 2201, 2202, 2203, 1226, 2004, 2005, 2006, 2007, 2009, 1117, 1118}, {40680}},
      {156, {1008, 1009, 1010, 1011, 1022, 1013, 1014, 1015, 1016, 1, 2}, {509, 510, 811, 812}},
      {138,
       {1008, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050,
        1051, 1052, 2105, 1, 2},
       {40141, 40142, 40143, 40144, 40145, 40146, 40147, 40148, 40149}},
      {1185, {1032, 1051, 1071, 1090, 2119, 2123, 2137, 2138, 2139, 2142, 2143, 2162, 2163, 2182, 2183, 2201, 2203, 2222,
              2317, 2102, 2103, 2104, 2105, 2106, 2107, 1225, 1226, 2},
       {40261, 40262, 40263, 40264, 40265, 822, 40006, 919, 918, 840, 823, 905, 49266, 49267}},
      {180, {1093, 1094, 1095, 1096, 1097, 1098, 2},
       {40011, 40012, 40741, 40742, 40743, 40744, 40745, 40746, 40747, 40748, 40749, 40750, 40751, 40752, 40753, 40754,
        40755, 40756, 40757, 40758, 40759, 40760, 40761, 40762, 40763, 40764, 40765, 40766, 40767, 40768, 40769, 40770}},
      {623, {2029, 2033, 1024, 1028, 2362, 2371, 2372, 2381, 2390, 2391, 1228, 2398, 2399, 2400, 2357, 2358, 1231, 1, 2},
       {40281, 40283, 40284, 40285, 40286, 913, 905, 903}},
      {1675, {2029, 2030, 2031, 2032, 2033, 1024, 1025, 1026, 1027, 1028, 1035, 3, 1225, 1, 2},
       {40271, 40002, 920, 921, 901, 902}},
      {401, {1231, 1232, 1, 2}, {40281, 40282, 913, 902}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    CDialogTemplate t;
    // An ASSERT, because with a template that did not load every control lookup below would fail
    // as well and hide the cause.
    ASSERT_TRUE(LoadDialogTemplate(static_cast<UINT>(r.id), &t));
    for (int c : r.controls) EXPECT_NE(t.Item(c), nullptr) << "control " << c;
    std::vector<int> texts = r.texts;
    // A negative number means there is no table text to look up and is left out; 0 would be looked
    // up like any other number.
    if (t.captionNumber >= 0) texts.push_back(t.captionNumber);
    for (const CDialogItemTemplate& item : t.items)
      if (item.textNumber >= 0) texts.push_back(item.textNumber);
    for (int n : texts) EXPECT_FALSE(MarkerText(n).IsEmpty()) << "text " << n;
  }
  FreeMarkerTextTable();
  AfxSetResourceFolder(saved.GetString());
}

}  // namespace
