// CDevConfigPage: the device configuration page (dialog 171), the plotter sheet's
// fourth page: the models moved into and out of the lists of devices in use, stored
// in the device file (Configure) or written as a Device.drv into a chosen folder.
#pragma once
#include "platform/ui/Controls.h"
#include "platform/ui/PropertySheet.h"

class CDevConfigPage : public CPropertyPage {
  DECLARE_DYNAMIC(CDevConfigPage)
 public:
  static constexpr UINT IDD = 171;
  CDevConfigPage();

  BOOL OnSetActive() override;
  void OnAddDigitizer();
  void OnRemoveDigitizer();
  void OnAddPlotter();
  void OnRemovePlotter();
  void OnConfigure();
  void OnSaveAs();
  void OnClose();

  CListBox m_allDigitizers, m_userDigitizers, m_allPlotters, m_userPlotters;

 private:
  // The four lists from the device manager in memory; false when a record is missing.
  bool LoadLists();
  // The user lists of the device manager from the page's list boxes.
  void TakeUserLists();
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
