// Three small option dialogs of the marker program, each keeping its option in a
// parameter file of the Par folder where the tools read it:
// - CRightButtonDlg (1189): what the right button does to dragged pieces, kept in
//   "$$PexaRBtnFunc" (the angle in degrees as typed, and the function: 0 or 1 put the
//   pieces back, 2 flip horizontally, 3 vertically, 4 rotate by the angle);
// - CShowTypeDlg (5633): how pieces are coloured (1 by style file, 2 by size, 3 by
//   set), the workspace's show type, also kept in "$$Pexashowtype";
// - CDistanceToolDlg (5621): the count (1 to 10) and width (cm, shown in the display
//   unit) of the distance check's cells, kept in "$$PexaDisTool".
#pragma once
#include <cstdint>
#include <memory>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CImageList;
class CMarkerWorkspace;

struct SRightButtonSettings {
  float angle = 1.0f;
  int16_t function = 0;
};
// A missing or short file gives the defaults.
SRightButtonSettings ReadRightButtonSettings();
bool WriteRightButtonSettings(const SRightButtonSettings& settings);

struct SDistanceToolSettings {
  float width = 1.0f;  // cm
  int16_t count = 3;
};
SDistanceToolSettings ReadDistanceToolSettings();
bool WriteDistanceToolSettings(const SDistanceToolSettings& settings);

// What the option dialogs share: the dialog font on every control, the texts.
class CMarkerOptionDlg : public CDialog {
 public:
  using CDialog::CDialog;

 protected:
  void SetUpFontAndTexts(int caption, const int (*texts)[2], int count);
  CFont m_font;
};

class CRightButtonDlg : public CMarkerOptionDlg {
 public:
  static constexpr UINT kTemplate = 1189;
  static constexpr const char* kFile = "$$PexaRBtnFunc";
  static constexpr int kBack = 2120, kFlipH = 2121, kFlipV = 2122, kRotate = 2123, kAngle = 2124;

  explicit CRightButtonDlg(CWnd* parent = nullptr) : CMarkerOptionDlg(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;

  SRightButtonSettings m_settings;  // what OK wrote
};

class CShowTypeDlg : public CMarkerOptionDlg {
 public:
  static constexpr UINT kTemplate = 5633;
  static constexpr int kByStyle = 1032, kBySize = 1033, kBySet = 1034;

  CShowTypeDlg(CMarkerWorkspace* workspace, CWnd* parent = nullptr)
      : CMarkerOptionDlg(kTemplate, parent), m_workspace(workspace) {}
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CMarkerWorkspace* m_workspace;
};

class CDistanceToolDlg : public CMarkerOptionDlg {
 public:
  static constexpr UINT kTemplate = 5621;
  static constexpr const char* kFile = "$$PexaDisTool";
  static constexpr int kCount = 1008, kSpin = 1056, kWidth = 1009, kPicture = 31241;

  explicit CDistanceToolDlg(CWnd* parent = nullptr);
  ~CDistanceToolDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  SDistanceToolSettings m_settings;  // what OK wrote

 protected:
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CImageList> m_picture;
};
