// CCutPlotOptionDlg (dialog 5651, the Option menu's Output setting): what plotting,
// cutting and printing draw and cut, the 40 words of "$$14503.par" (80 bytes,
// little-endian): plot choices, cut choices, notch direction and cut order. The words
// the dialog knows are shown and, on OK, written back whole.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

namespace CutPlotOption {
constexpr int kCount = 40;
constexpr int kNotchInwards = 18;
constexpr int kCutOrder = 19;  // 0 nothing to cut, 1 page by page, 2 piece by piece
}  // namespace CutPlotOption

using CutPlotOptions = std::array<int16_t, CutPlotOption::kCount>;

// The file's path in the Par folder.
std::string CutPlotOptionsPath();
// What a user sees without the file.
CutPlotOptions DefaultCutPlotOptions();
// The defaults overwritten by as many words as the file holds (up to 40); false when
// it cannot be read (the defaults stay).
bool ReadCutPlotOptions(const char* path, CutPlotOptions* out);
// The 40 words to `path`; false when not written (the old file then stays).
bool WriteCutPlotOptions(const char* path, const CutPlotOptions& options);

class CCutPlotOptionDlg : public CDialog {
  DECLARE_DYNAMIC(CCutPlotOptionDlg)

 public:
  static constexpr UINT IDD = 5651;
  enum : int {
    kCutSeam = 2402, kCutSeamNotches = 2403, kCutSpecified = 2404, kCutNet = 2420, kCutNetNotches = 2419,
    kPieceByPiece = 2413, kPageByPage = 2414, kInwards = 2417, kOutwards = 2418, kQuantity = 2408,
  };
  // The check box of each word (0: none).
  static const std::array<int, CutPlotOption::kCount> kWordControls;

  explicit CCutPlotOptionDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // The words from the controls written; when the file cannot be written the user is
  // told and the dialog stays open.
  void OnOK() override;

  CutPlotOptions m_options{};

 private:
  void Relabel();
  bool Checked(int id) const;
  void Enable(int id, bool on);
  void ApplyRadioRule();
  void OnCutSeam();
  void OnCutNet();
  void OnCutSpecified();
  void OnPieceByPiece();
  void OnPageByPage();
  void OnInwards();
  void OnOutwards();

  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
