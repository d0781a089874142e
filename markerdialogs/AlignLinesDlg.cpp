/*
 * Moves the alignment line positions between three forms: centimetres in the workspace, text in
 * the display unit in the edits, and raw float bits in the par file. OnInitDialog fills the edits
 * from the workspace. OnOK first checks the edits it is going to use, then stores the converted
 * values in the workspace, and WriteLinePositions saves from there. HorizontalLinesValid has to
 * run before ParseHorizontalLines, because the parser skips a bad token without a word.
 */
#include "markerdialogs/AlignLinesDlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/DialogSetup.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"

namespace {

// The radios keep their template texts.
constexpr DialogText kTexts[] = {{2325, 40514}, {2324, 40515}, {IDOK, 901}, {IDCANCEL, 902}};
constexpr int kCaption = 40513;

// Code 2 turns centimetres into the display unit; code 1, used on typed values, goes the other
// way.
CString DisplayNumber(float cm) {
  g_unitSetting.Convert(2, &cm);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", double(cm));
  return CString(text);
}

}  // namespace

CAlignLinesDlg::CAlignLinesDlg(CMarkerWorkspace* ws, CMarkerFile* file, CWnd* parent)
    : CDialog(IDD, parent),
      m_ws(ws != nullptr ? ws : &g_markerWorkspace),
      m_file(file != nullptr ? file : GetMarkerFile()) {}

void CAlignLinesDlg::ParseHorizontalLines(const char* text, float out[3]) {
  out[0] = out[1] = out[2] = -1.0f;
  int taken = 0;
  std::string token;
  // Empties the token before testing the value, so a skipped token leaves no characters in front
  // of the next one. "10,0,20" therefore gives 10, 20 and -1 before conversion.
  auto take = [&] {
    float value = CUnitSetting::ParseFloat(token.c_str());
    token.clear();
    // The negated test also turns away a NaN, which value <= 0 would let through.
    if (!(value > 0)) return;
    g_unitSetting.Convert(1, &value);
    out[taken++] = value;
  };
  for (const char* c = text; *c != '\0' && taken < 3; ++c) {
    if (*c == ',') {
      take();
    } else {
      token += *c;
    }
  }
  // The last token has no comma behind it: in "10,20,30" the loop stores 10 and 20, and this call
  // stores 30. After "10,20,30," the slots are already full, and the test prevents a write past
  // out[2].
  if (taken < 3) take();
}

CString CAlignLinesDlg::FormatHorizontalLines(const float lines[3]) {
  CString text;
  // Only the lines in use: an unused slot comes back from the file as 0, which is no
  // line and would be refused when the dialog is confirmed unchanged.
  for (int i = 0; i < 3; ++i)
    if (lines[i] > 0) text += DisplayNumber(lines[i]) + ",";
  return text;
}

bool CAlignLinesDlg::WriteLinePositions(const CMarkerWorkspace& ws) {
  char path[kPathBufferSize];
  MarkerParPath(CMarkerWorkspace::kLinePositionsFile, path);
  const float* h = ws.GetHorizontalLinePositions();
  // The order is the file's layout: three horizontal positions, then the vertical one.
  const float lines[4] = {h[0], h[1], h[2], ws.GetVerticalLinePosition()};
  int32_t words[4];
  std::memcpy(words, lines, sizeof words);  // the floats' own bits
  return path[0] != '\0' && ReadWriteParFile(-2, path, words, 4, nullptr, 0, 0, nullptr, 0) == 0;
}

BOOL CAlignLinesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpMarkerDialog(this, m_font, kFontHeight, kCaption, kTexts);
  SetDlgItemText(kVertical, DisplayNumber(m_ws->GetVerticalLinePosition()).GetString());
  SetDlgItemText(kHorizontal, FormatHorizontalLines(m_ws->GetHorizontalLinePositions()).GetString());
  CheckRadioButton(kAtUsedLength, kAtPosition, kAtPosition);
  CenterWindow();
  return TRUE;
}

// Checks every token, also those after the third, which the parser would never reach: "1,2,3,x" is
// refused.
bool CAlignLinesDlg::HorizontalLinesValid(const char* text) {
  std::string token;
  auto valid = [&] {
    float value = 0;
    const bool blank = token.find_first_not_of(" \t") == std::string::npos;
    const bool ok = blank || (CUnitSetting::ParseFiniteNumber(token.c_str(), &value) && value > 0);
    token.clear();
    return ok;
  };
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != ',') {
      token += *c;
    } else if (!valid()) {
      return false;
    }
  }
  return valid();
}

void CAlignLinesDlg::OnOK() {
  CString text;
  GetDlgItemText(kHorizontal, text);
  // A line at 0, below it or at no number is said, not dropped unseen.
  if (!HorizontalLinesValid(text.GetString())) {
    RefuseTypedValue(this, kHorizontal, kTextValueAbove, DisplayNumber(0).GetString());
    return;
  }
  const bool atUsedLength = IsDlgButtonChecked(kAtUsedLength) == BST_CHECKED;
  float typed = 0;
  // With the used length chosen, the vertical edit is neither read nor checked, so bad text in it
  // does not block OK.
  if (!atUsedLength) {
    CString vertical;
    GetDlgItemText(kVertical, vertical);
    // Unlike a horizontal line, the vertical one may stand at 0.
    if (!CUnitSetting::ParseFiniteNumber(vertical.GetString(), &typed) || typed < 0) {
      RefuseTypedValue(this, kVertical, kTextValueAtLeast, DisplayNumber(0).GetString());
      return;
    }
  }
  // An empty edit leaves the workspace's horizontal lines as they are, while a lone "," passes the
  // check and sets all three to -1.
  if (!text.IsEmpty()) {
    float lines[3];
    ParseHorizontalLines(text.GetString(), lines);
    m_ws->SetHorizontalLinePositions(lines[0], lines[1], lines[2]);
  }
  float vertical = 0;
  const CMarkerLayer* layer = m_file->GetCurrentLayer();
  // The used length goes in unconverted, as positions are kept in centimetres. Without a current
  // layer, typed is still 0 and the line goes to 0.
  if (atUsedLength && layer != nullptr) {
    vertical = layer->Beds().GetUsedLength();  // copied: the line stays when the marker changes
  } else {
    vertical = typed;
    g_unitSetting.Convert(1, &vertical);
  }
  m_ws->SetVerticalLinePosition(vertical);
  WriteLinePositions(*m_ws);
  EndDialog(IDOK);
}
