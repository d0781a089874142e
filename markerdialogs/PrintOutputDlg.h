// CPrintOutputDlg (155): how the printer output lays the current layer on paper: one
// sheet or several, the current fabric or a list of fabrics, the beds continuously or
// a list of them each apart, the text scale and position and the ruler. The switches
// are kept in "$$PexaPrintFlag" (six words, all 0 when missing); the text scale and
// the sheet counts start at "1.0", "1" and "1" on every opening.
#pragma once

#include <cstdint>

#include "base/Containers.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CPrintOutputDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 155;
  static constexpr const char* kFileName = "$$PexaPrintFlag";
  static constexpr int kWords = 6;
  enum {
    kScale = 1025, kSingleSheet = 1010, kSeveralSheets = 1011, kCurrentFabric = 1015, kSeveralFabrics = 1018,
    kContinuous = 1016, kSeparately = 1017, kBedList = 1022, kFabricList = 1023, kTextTop = 1026, kTextMiddle = 1662,
    kTextBottom = 1663, kSheetsLength = 1008, kSheetsWidth = 1009, kRuler = 1019, kFoldBack = 1020,
  };

  explicit CPrintOutputDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The six words of the file; all 0 when it is missing or short of them.
  static void ReadWords(int16_t words[kWords]);
  static bool WriteWords(const int16_t words[kWords]);

  // The results after OK.
  float m_fTextScale = 1.0f;
  CIntArray m_fabricList, m_bedList;
  int32_t m_nSheetsLength = 0, m_nSheetsWidth = 0;

 protected:
  void UpdateEnabling();
  DECLARE_MESSAGE_MAP()

 private:
  void Enable(int id, bool on);
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  CFont m_font;
};
