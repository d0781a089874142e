// The measure display dialog; see MeasureDisplayDlg.h.
#include "dialogs/tool/MeasureDisplayDlg.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ui/DialogTemplate.h"

namespace {

// Check box, record offset, text; `second` marks those command 12416 does not use.
struct Check {
  int id;
  size_t offset;
  int text;
  bool second;
};
constexpr Check kChecks[] = {
    {2029, 0, 873, false},  {2030, 2, 540, true},   {2031, 4, 541, true},  {2032, 6, 542, true},
    {2033, 8, 849, false},  {2034, 10, 866, true},  {2035, 12, 806, false}, {2036, 20, 881, true},
    {2037, 22, 882, true},  {2038, 24, 18463, false}, {2039, 26, 13, true},
};
constexpr int kTextBuiltIn = 201;  // texts 201 to 203: the three built-in line kinds
constexpr size_t kChooserRecord = 356;
constexpr size_t kChooserPath = 98;

std::vector<char> FileBytes(const std::string& path, bool* existed) {
  std::ifstream in(path, std::ios::binary);
  *existed = static_cast<bool>(in);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string LineTypeShortName(const std::string& text) {
  std::string name = text.substr(text.find_last_of("/\\") + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}

IMPLEMENT_DYNAMIC(CMeasureDisplayDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CMeasureDisplayDlg, CToolDialog)
  ON_BN_CLICKED(1143, ChooseLineType)
END_MESSAGE_MAP()

// Cancel gives the file back as it was: the settings live in the controls alone.
CMeasureDisplayDlg::CMeasureDisplayDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kRestore) { m_centre = true; }

void CMeasureDisplayDlg::SetDefaults() { m_record.SetWord(kDefaultWord, 2); }

void CMeasureDisplayDlg::Show() {
  const bool second = m_mode != 1;
  for (const Check& c : kChecks) {
    TextOn(c.id, c.text);
    const int value = m_record.Word(c.offset) % 10;
    CheckDlgButton(c.id, second && !c.second ? BST_UNCHECKED : static_cast<UINT>(value));
    if (second && !c.second) Enabled(c.id, false);
  }
  TextOn(2322, 18462);
  TextOn(2323, 516);
  TextOn(1143, 50027);
  ShowInteger(1008, m_record.Word(kCountWord) / 10);
  ShowLength(1009, m_record.Float(kLength));
  for (int id : {1143, 2323, 1009, 2324}) Visible(id, !second);
  m_lineType = m_record.Text(kLineType, kLineTypeRoom);
  ShowLineType();
}

void CMeasureDisplayDlg::ShowLineType() { ShowText(2324, LineTypeShortName(m_lineType)); }

void CMeasureDisplayDlg::ReadControls() {
  // Built anew from the controls: unused bytes are zero whatever the file held.
  m_record.Clear();
  const bool second = m_mode != 1;
  for (const Check& c : kChecks)
    if (!second || c.second) m_record.SetWord(c.offset, IsDlgButtonChecked(c.id) == BST_CHECKED ? 1 : 0);
  m_record.SetWord(kCountWord, static_cast<int16_t>(m_record.Word(kCountWord) + 10 * ReadInteger(1008)));
  m_record.SetFloat(kLength, ReadLength(1009));
  m_record.SetText(kLineType, kLineTypeRoom, m_lineType.c_str());
}

void CMeasureDisplayDlg::ChooseLineType() {
  // The chooser keeps its own choice in the line type command's record; that command's
  // last choice is given back afterwards, so choosing here changes only this dialog.
  const std::string file = ToolRecordPath(std::to_string(kChooserStep).c_str());
  bool existed = false;
  const std::vector<char> before = FileBytes(file, &existed);
  StepDialogSpec spec;
  spec.number = kChooserStep;
  spec.resource = kChooserTemplate;
  spec.mode = 2;
  std::unique_ptr<CStepDialog> chooser = StepDialogFactory().MakeStepDialog(spec);
  if (chooser == nullptr) return;
  chooser->DoModal();
  CToolRecord choice(kChooserRecord);
  if (choice.Read(std::to_string(kChooserStep).c_str()) && choice.ExitFlag() == kExitOk) {
    const int16_t kind = choice.Word(0);
    m_lineType = kind >= 0 && kind <= 2 ? AfxLoadText(kTextBuiltIn + kind).GetString()
                                        : choice.Text(kChooserPath, kLineTypeRoom);
    ShowLineType();
  }
  if (existed) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(before.data(), static_cast<std::streamsize>(before.size()));
  } else {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
}
