// The plotter set-up sheet: CAdjustPlotter (dialog 1132) calibrates the current plotter
// from a rectangle measured on paper, CModifyPlotter (dialog 1131) changes or deletes a
// listed plotter, CAddPlotter (dialog 107) defines a new one, and the device
// configuration page (DevConfigPage.h) chooses the plotters in use. Records live in
// g_devManager; every change is saved to the device file at once.
#pragma once
#include "devices/Plotter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PropertySheet.h"

class CPlotterSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CPlotterSheet)
 public:
  explicit CPlotterSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPlotterSheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  BOOL OnInitDialog() override;
};

// The control ids of the fields the add and modify pages share.
struct PlotterFieldIds {
  int name, origin, protocol, resolution;
  int commands[9];  // cmdInit, cmdTerm, cmdLineType, cmdFrame, cmdPenUp, cmdPenMove, cmdPenDown, cmdSelectPen, cmdSelectKnife
  int cuts[3];      // overstep, cutLength, linkLength
  int trueType, vector, toFile;
};

// What the add and modify pages share: their lists and the record's fields.
class CPlotterFieldsPage : public CPropertyPage {
  DECLARE_DYNAMIC(CPlotterFieldsPage)
 public:
  CPlotterFieldsPage(UINT templateId, const PlotterFieldIds& ids) : CPropertyPage(templateId), m_ids(ids) {}

 protected:
  // The origin and language lists and the port lists (emptied first).
  void FillLists();
  // The page's fields into a record (the name excepted).
  void ReadFields(CPlotter& p);
  void ShowFields(const CPlotter& p);
  void OnTrueType();
  void OnVector();

  PlotterFieldIds m_ids;
};

class CAddPlotter : public CPlotterFieldsPage {
  DECLARE_DYNAMIC(CAddPlotter)
 public:
  static constexpr UINT IDD = 107;
  CAddPlotter();
  BOOL OnInitDialog() override;
  void OnLanguageChange();
  void OnAdd();
  void OnClose();
  DECLARE_MESSAGE_MAP()
};

class CModifyPlotter : public CPlotterFieldsPage {
  DECLARE_DYNAMIC(CModifyPlotter)
 public:
  static constexpr UINT IDD = 1131;
  CModifyPlotter();
  BOOL OnSetActive() override;
  void OnChooseName();
  void OnModify();
  void OnDelete();
  void OnClose();

 private:
  void Fill();
  DECLARE_MESSAGE_MAP()
};

class CAdjustPlotter : public CPropertyPage {
  DECLARE_DYNAMIC(CAdjustPlotter)
 public:
  static constexpr UINT IDD = 1132;
  CAdjustPlotter();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnChoosePlotter();
  void OnAdjust();
  // Plots the design length by width rectangle through the program's plot dialog:
  // to the printer chosen there, or into the plotter's spool folder when the plot
  // goes to a file.
  void OnTest();
  void OnClose();

 private:
  void Fill();
  DECLARE_MESSAGE_MAP()
};

// The calibration factors: (measured - design) / design in single precision; false
// when a design value is not above zero or a value is not finite.
bool CalibrationFactors(float designLength, float designWidth, float measuredLength, float measuredWidth,
                        float* lengthCorrection, float* widthCorrection);
