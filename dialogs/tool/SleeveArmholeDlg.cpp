// The sleeve cap and armhole relation dialog; see SleeveArmholeDlg.h.
#include "dialogs/tool/SleeveArmholeDlg.h"

#include <iterator>

namespace {

// Each group's first and last radio and the record word it is kept in.
struct Group {
  int first, last;
  size_t offset;
};
constexpr Group kGroups[] = {{2351, 2352, 0}, {2354, 2355, 2}, {2357, 2358, 4}, {1032, 1033, 6}};

}  // namespace

IMPLEMENT_DYNAMIC(CSleeveArmholeDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CSleeveArmholeDlg, CToolDialog)
  ON_COMMAND_RANGE(2351, 2353, OnChoice)
  ON_COMMAND_RANGE(2357, 2359, OnChoice)
END_MESSAGE_MAP()

CSleeveArmholeDlg::CSleeveArmholeDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored) { m_centre = true; }

void CSleeveArmholeDlg::Show() {
  for (const Group& g : kGroups) CheckRadio(g.first, g.last, m_record.Word(g.offset));
}

void CSleeveArmholeDlg::ReadControls() {
  for (const Group& g : kGroups)
    if (const int chosen = CheckedRadio(g.first, g.last); chosen >= 0)
      m_record.SetWord(g.offset, static_cast<int16_t>(chosen));
}

void CSleeveArmholeDlg::OnChoice(UINT) {
  ReadControls();
  Show();
}
