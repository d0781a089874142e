// CLineStyleLibDlg (dialog 5649): composes a line style from up to five elements of
// ten kinds, each with up to three values, shows it in a preview and saves it as a
// line-style library file (".ldf", one 352-byte record) in the Line folder's SysDef.
// The column on the left holds the composite (button 0) and its elements; the kind
// buttons choose the kind ">>" appends.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "dialogs/library/LibraryButtons.h"
#include "dialogs/library/PreviewPane.h"
#include "platform/ui/Dialog.h"

class CDevicePainter;

// The record's layout as this dialog writes it (352 bytes): word 1 and word 0, the
// element count at 4, then 16-byte elements from 16 (kind at +0, values at +4, +8, +12).
namespace LineStyleRecord {
constexpr size_t kSize = 352;
constexpr size_t kCount = 4;
constexpr size_t kElements = 16;
constexpr size_t kElementSize = 16;
constexpr int kMostElements = 5;
constexpr int kKinds = 10;
}  // namespace LineStyleRecord

// One kind button: its kind's element drawn on it, sunken while pressed.
class CLineKindButton : public CButton {
 public:
  CLineKindButton();
  ~CLineKindButton() override;
  void SetKind(int16_t kind);
  void SetPressed(bool on);
  bool IsPressed() const { return m_pressed; }
  void OnPaint();

 private:
  std::array<uint8_t, LineStyleRecord::kSize> m_record{};
  bool m_pressed = false;
  std::unique_ptr<CDevicePainter> m_painter;
  DECLARE_MESSAGE_MAP()
};

class CLineStyleLibDlg : public CDialog {
  DECLARE_DYNAMIC(CLineStyleLibDlg)
 public:
  static constexpr UINT IDD = 5649;
  static constexpr int kStrip = 2378;
  static constexpr int kPreview = 1008;
  static constexpr int kFirstKind = 1225;  // 1225 to 1234: kinds 1 to 10
  static constexpr int kKindButtons = 12;  // 1235 and 1236 always hidden
  static constexpr int kAppend = 1239, kRemove = 1240, kApply = 1245, kSave = 1246;
  static constexpr int kValueLabels[3] = {2103, 2163, 2105};
  static constexpr int kValueEdits[3] = {1009, 1010, 1011};

  explicit CLineStyleLibDlg(CWnd* parent = nullptr);

  // The record of one element of the kind (1 to 10) with its default values.
  static std::array<uint8_t, LineStyleRecord::kSize> MakeElementStyle(int16_t kind);

  BOOL OnInitDialog() override;
  void OnKindButton(UINT id);
  void OnAppend();
  void OnRemove();
  void OnApply();
  void OnSave();
  LRESULT OnStripMessage(WPARAM wParam, LPARAM lParam);

  CLibraryButtonStrip& GetStrip() { return m_strip; }
  CLibraryPreviewPane& GetPreview() { return m_preview; }
  CLineKindButton& GetKindButton(int i) { return m_kindButtons[static_cast<size_t>(i)]; }
  // The kind pressed among the ten, 1 to 10.
  int16_t GetPressedKind() const;
  // The composite's record (button 0's payload).
  const uint8_t* GetComposite() const;

 private:
  void ShowState();
  void ReadFields(uint8_t* record);
  void ShowInPreview(const uint8_t* record);
  void Rebuild() { m_strip.MergeIntoFirst(); }

  CLibraryButtonStrip m_strip;
  CLibraryPreviewPane m_preview;
  std::array<CLineKindButton, kKindButtons> m_kindButtons;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
