// Each tool dialog's template holds every control its code looks up, so a control
// the code shows, hides or reads cannot be missing from the authored layout.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/DialogTemplate.h"

namespace {

// Loads each listed dialog template from the test program's folder and looks up every control id
// listed for it. Range and Join build the id lists, and each Row ties one list to its template. A
// template that fails to load ends the test, while a missing control is recorded and the loop goes
// on, so one run can report several.
struct Row {
  int templateId;
  std::vector<int> controls;
};

// Both ends are included: Range(1032, 1034) gives 1032, 1033 and 1034. A first above last gives an
// empty list.
std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int id = first; id <= last; ++id) out.push_back(id);
  return out;
}

// Keeps the order of the parts and any duplicates; an id listed twice is just looked up twice.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(TemplateIdsTest, EveryControlTheCodeNamesIsInItsTemplate) {
  const Row rows[] = {
      {134, Join({Range(1032, 1034), Range(592, 600), {251, 270, 271, 272, 273, 274, 1009, 1010, 1011, 1012, 1225, 2029},
                  Range(1226, 1229), {1, 2}})},
      {170, {2358, 2029, 1032, 1033, 1}},
      {148, {1051, 1}},
      {5636, Join({Range(1032, 1042), {2029, 2030, 2031, 2032, 2033, 2038, 2039, 2040, 2321, 2322, 2323, 2324, 1008, 1009, 1},
                   {2}})},
      {5637, Join({Range(1032, 1039), Range(1041, 1044), {1008, 1009, 1010, 2325, 2326, 2327, 1, 2}})},
      {5657, Join({Range(1034, 1039), {1009, 1010, 2326, 2327, 1, 2}})},
      {1677, Join({Range(1225, 1232), Range(1008, 1011), Range(1032, 1034), Range(2322, 2325),
                   {2030, 2031, 2374, 2375, 2376, 2377, 1, 2}})},
      {1082, Join({Range(2360, 2374), {595, 596, 1001, 1002, 2029, 1, 2}})},
      {1083, Join({Range(1225, 1228), {1008, 1009, 1, 2}})},
      {204, Join({Range(1008, 1010), Range(2322, 2324), {1032, 1033, 2029, 1, 2}})},
      {198, Join({Range(1008, 1010), Range(2322, 2324), {1, 2}})},
      {1682, {1032, 1033, 1034, 1008, 2323, 1, 2}},
      {207, {1008, 1009, 1, 2}},
      {1653, Join({Range(1101, 1109), {2301, 2302, 2303, 2305, 2306, 2308, 1, 2}})},
      {197, {1032, 1033, 1034, 1035, 1, 2}},
      {1660, Join({Range(2341, 2350), {2029, 1, 2}})},
      {1644, Join({Range(1032, 1037), {1008, 1009, 2272, 2273, 2274, 2275, 1, 2}})},
      {1606, {2030, 1, 2}},
      {199, Join({Range(1032, 1038), {1, 2}})},
      {1661, {2351, 2352, 2354, 2355, 2357, 2358, 1032, 1033, 1, 2}},
      {5628, Join({Range(1032, 1036), Range(1008, 1017), Range(2431, 2440), {1, 2}})},
      {163, {1032, 1033, 1034, 1035, 1, 2}},
      {5652, Join({Range(1265, 1333), {1336, 1337, 1008, 1058, 1338, 1339, 1, 2}})},
      {5635, Join({Range(2301, 2322), {1001, 1, 2}})},
      {202, Join({Range(1689, 1700), {1979}})},
  };
  // Set before the first load, since the templates are found through this folder.
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  for (const Row& row : rows) {
    // The control message below gives only the id, so the trace adds which template it belongs to.
    SCOPED_TRACE("template " + std::to_string(row.templateId));
    CDialogTemplate t;
    CTemplateError e;
    // Stops here on failure, because the lookups below need a loaded template.
    ASSERT_TRUE(LoadDialogTemplate(row.templateId, &t, &e)) << "line " << e.line << ": " << e.message.GetString();
    for (int id : row.controls) EXPECT_NE(t.Item(id), nullptr) << "control " << id;
  }
  AfxSetResourceFolder(nullptr);
}
