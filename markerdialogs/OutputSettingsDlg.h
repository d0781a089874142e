// COutputSettingsDlg (158): the layer's marker information (description, set count and
// note editable) and which parts of the marker and its pieces are printed or plotted.
// The switches are kept in "$$PexaOutFlag" (100 words) and the parts of the short
// piece label in "$$PexaPartName" (6 words); both are written on OK only. The
// description is rebuilt for the edit when the dialog opens but stored on OK only,
// so Cancel leaves the layer as it was.
#pragma once

#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CMarkerLayer;

class COutputSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 158;
  static constexpr const char* kOutFlagFile = "$$PexaOutFlag";
  static constexpr const char* kPartNameFile = "$$PexaPartName";
  static constexpr int kOutWords = 100, kPartWords = 6, kBoxWords = 39;
  enum {
    kDescription = 1059, kFabricName = 1061, kUnitName = 1063, kWidth = 1065, kUsedLength = 1069,
    kUtilization = 1071, kPieceCount = 1074, kSetCount = 1076, kPerSet = 1078, kShrinkage = 1080, kNote = 1082,
    kCalculate = 1064, kAbove = 1036, kRight = 1037, kInnerCut = 1039, kOuterCut = 1044, kPieceByPiece = 1045,
    kPageByPage = 1046,
  };
  // The check box of each word; 0 for the words held by radio buttons (1, 27, 28).
  static constexpr int kWordBox[kBoxWords] = {
      1018, 0,    1124, 1027, 1028, 1029, 1038, 1031, 1032, 1024, 1030, 1218, 1158, 1157, 1159, 1161, 1125, 1033, 1034, 1035,
      1021, 1084, 1041, 1040, 1042, 1043, 1070, 0,    0,    1048, 1047, 1219, 1163, 1160, 1164, 1165, 1167, 1168, 1169,
  };
  static constexpr int kPartBox[kPartWords] = {2029, 2030, 2031, 2032, 2033, 1026};

  explicit COutputSettingsDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;

  CMarkerLayer* m_pLayer = nullptr;  // not owned

  // This dialog's defaults stand in for a missing file.
  static void ReadOutWords(int16_t words[kOutWords]);
  static void ReadPartWords(int16_t words[kPartWords]);

 protected:
  void UpdateEnabling();
  void OnCalculate();
  DECLARE_MESSAGE_MAP()

 private:
  void FillInformation();
  CFont m_font;
};
