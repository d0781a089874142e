// The measure display dialog (1626): which parts of a measurement the measuring
// commands show on the picked elements, a count, and a line type with a length.
// Command 12401 opens it in mode 1 ("$$12401"), command 12416 in mode 2 ("$$12416"),
// where the settings the second command does not use are cleared and shut.
#pragma once
#include <string>

#include "dialogs/tool/ToolDialog.h"

// A line type's short name: the text after its last backslash or slash, without an
// extension ("C:\Line\Dash1.lin" gives "Dash1"); a built-in kind's name has no
// extension and is shown whole.
std::string LineTypeShortName(const std::string& text);

class CMeasureDisplayDlg : public CToolDialog {
  DECLARE_DYNAMIC(CMeasureDisplayDlg)
 public:
  static constexpr UINT IDD = 1626;
  static constexpr size_t kRecordSize = 298;
  static constexpr size_t kLineTypeRoom = 256;
  enum : size_t { kCountWord = 10, kDefaultWord = 12, kLength = 36, kLineType = 40 };
  // The line type chooser's template and the step it is made for.
  static constexpr int16_t kChooserTemplate = 139;
  static constexpr int16_t kChooserStep = 12216;

  CMeasureDisplayDlg();
  std::string RecordName() const override { return m_mode == 1 ? "12401" : "12416"; }
  const std::string& LineType() const { return m_lineType; }
  // Button 1143: the line type chooser; after its OK its choice is the line type.
  void ChooseLineType();

 protected:
  int CaptionText() const override { return 18461; }
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void ShowLineType();

  std::string m_lineType;
  DECLARE_MESSAGE_MAP()
};
