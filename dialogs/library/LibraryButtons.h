// The library toggle button (a 31 x 31 button carrying one symbol body or line-style
// record), the strip that stacks them and keeps one pressed, and the notify button
// that tells a target window of a release. The hover button that reports moves to its
// parent is the key-in bar's (studio/KeyInBar.h).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Controls.h"

class CDevicePainter;

// Messages: a toggle button to its strip (wParam kToggleClicked, lParam the button),
// the strip to its parent (wParam kPayloadReady, lParam the payload, valid during
// the call only), the notify button to its target.
inline constexpr UINT WM_LIBRARY_BUTTON = WM_USER + 100;
inline constexpr WPARAM kToggleClicked = 1026;
inline constexpr WPARAM kPayloadReady = 1033;
inline constexpr UINT WM_NOTIFY_BUTTON_UP = WM_USER + 91;

// A button face raised (off) or sunken and darker (on) showing a line-style record's
// line on a black field inside it, standing in for a picture of the line.
void PaintLineStyleButton(CWnd* button, CDC& dc, std::unique_ptr<CDevicePainter>& painter, const uint8_t* record,
                          bool on);

class CLibraryToggleButton : public CButton {
 public:
  static constexpr size_t kSymbolSize = 35952;
  static constexpr size_t kLineStyleSize = 352;
  // Where the 16-byte entries and their count lie in each payload.
  static constexpr size_t kSymbolCountAt = 18;
  static constexpr size_t kSymbolEntriesAt = 35872;
  static constexpr size_t kLineStyleCountAt = 4;
  static constexpr size_t kLineStyleEntriesAt = 16;
  static constexpr size_t kEntrySize = 16;
  static constexpr int kSide = 31;
  // Payload kinds.
  static constexpr int16_t kPayloadNone = 0;
  static constexpr int16_t kPayloadSymbol = 1;
  static constexpr int16_t kPayloadLineStyle = 2;

  CLibraryToggleButton();
  ~CLibraryToggleButton() override;

  void SetState(uint8_t state);
  uint8_t GetState() const { return m_state; }
  void SetPayloadKind(int16_t kind) { m_payloadKind = kind; }
  int16_t GetPayloadKind() const { return m_payloadKind; }
  // The payload of the button's kind, or of a given kind (null for none), and sizes.
  uint8_t* GetPayload() { return GetPayload(m_payloadKind); }
  uint8_t* GetPayload(int16_t kind);
  size_t GetPayloadSize() const { return PayloadSize(m_payloadKind); }
  static size_t PayloadSize(int16_t kind);

  void OnLButtonDown(UINT flags, CPoint p);
  void OnPaint();

  uint8_t m_state = 0;
  uint32_t m_offBitmap = 0;
  uint32_t m_onBitmap = 0;
  uint32_t m_controlId = 0;
  std::vector<uint8_t> m_symbol;     // kSymbolSize bytes, zero at construction
  uint8_t m_lineStyle[kLineStyleSize] = {};
  int16_t m_payloadKind = kPayloadNone;

 private:
  std::unique_ptr<CDevicePainter> m_painter;  // made at the first paint of a line style

  DECLARE_MESSAGE_MAP()
};

class CLibraryButtonStrip : public CStatic {
 public:
  CLibraryButtonStrip() = default;
  ~CLibraryButtonStrip() override;

  // Buttons as visible children of the strip, the first on and the rest off.
  void AddButtons(int count, const uint32_t* offIds, const uint32_t* onIds, const uint32_t* controlIds);
  // One button, on; null when it cannot be made.
  CLibraryToggleButton* AddButton(uint32_t offId, uint32_t onId, uint32_t controlId);
  // Stacks the buttons in one column of 31 x 31 cells; the count.
  int Layout();
  int ReleaseAll();
  void SetButtonState(int index, uint8_t state);
  CLibraryToggleButton* GetPressed() const;
  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  CLibraryToggleButton* GetButton(int index) const;
  void RemoveButton(CLibraryToggleButton* button);
  void DeleteAll();
  // Button 0's payload becomes button 1's followed by the first entry of every later
  // button, as far as button 0's payload has room for entries. The entries taken.
  int MergeIntoFirst();

  LRESULT OnButtonMessage(WPARAM wParam, LPARAM lParam);

 private:
  CLibraryToggleButton* MakeButton(uint32_t offId, uint32_t onId, uint32_t controlId, uint8_t state);
  std::vector<std::unique_ptr<CLibraryToggleButton>> m_buttons;

  DECLARE_MESSAGE_MAP()
};

class CNotifyButton : public CButton {
 public:
  void OnLButtonUp(UINT flags, CPoint p);
  CWnd* m_target = nullptr;
  DECLARE_MESSAGE_MAP()
};
