// CAlignLinesDlg: the positions of the three horizontal alignment lines and the
// vertical one (template 134). The lines live in the marker workspace and in
// "$$PexalineVH.par" (four floats, centimetres, -1 for an unused horizontal line).
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CMarkerFile;
class CMarkerWorkspace;

class CAlignLinesDlg : public CDialog {
 public:
  static constexpr UINT IDD = 134;
  static constexpr int kFontHeight = 12;
  static constexpr int kHorizontal = 1008, kVertical = 1009;
  static constexpr int kAtUsedLength = 1032, kAtPosition = 1033;

  // The workspace and marker file default to the program's own.
  explicit CAlignLinesDlg(CMarkerWorkspace* ws = nullptr, CMarkerFile* file = nullptr, CWnd* parent = nullptr);

  // The horizontal positions of a text such as "10,20,30" in the display unit: up to
  // three tokens above 0 in turn, in centimetres; the slots left are -1. Tokens that
  // are empty, not above 0 or no number take no slot.
  static void ParseHorizontalLines(const char* text, float out[3]);
  // True when every token of the text (parted by commas; blank ones aside) is a number
  // above 0: the dialog refuses any other, naming the range, instead of dropping it.
  static bool HorizontalLinesValid(const char* text);
  // The text the dialog shows for the lines: each in use (above 0) as "%.2f," in the
  // display unit.
  static CString FormatHorizontalLines(const float lines[3]);
  // Writes the workspace's four positions to the Par folder; false when not written.
  static bool WriteLinePositions(const CMarkerWorkspace& ws);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CMarkerWorkspace* m_ws;
  CMarkerFile* m_file;
  CFont m_font;
};
