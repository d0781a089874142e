// CLabelStatic: a static control used as one cell of a table (text or a colour
// swatch, with its own colours, selection and grid line), and CColorSwatch, a small
// static showing one colour in a sunken frame. Colours are 0x00BBGGRR.
#pragma once
#include <cstdint>

#include "platform/core/String.h"
#include "platform/ui/Controls.h"

class CLabelStatic : public CStatic {
 public:
  static constexpr COLORREF kSelectedBack = 0xB47000;
  static constexpr COLORREF kPlainBack = 0xC0C0C0;
  static constexpr COLORREF kHighlightText = 0xFF0000;
  static constexpr COLORREF kGreyText = 0x969696;
  static constexpr COLORREF kGridLine = 0x808080;
  // Modes.
  static constexpr int16_t kModeText = 1;
  static constexpr int16_t kModeSwatch = 2;

  CLabelStatic();
  ~CLabelStatic() override = default;

  void SetText(const char* text);
  void GetText(CString& out) const { out = m_text; }
  // Copies the text into the caller's buffer, which must hold it.
  void CopyText(char* out) const;
  void SetGrey(BOOL grey);
  void SetSwatchColor(COLORREF colour);
  COLORREF GetSwatchColor() const { return m_swatchColour; }
  void SetHighlight(BOOL on);
  void SetBackColor(COLORREF colour);
  void SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const { return m_textColour; }
  // Takes effect at the next repaint (the flag alone causes none).
  void SetUseBackColor(BOOL on) { m_useBackColour = on ? 1 : 0; }

  // The whole drawing, into the context given with the erase.
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();

  // Public as the owners set them directly.
  int16_t m_alignment = 1;  // 1 left, 2 centred, 3 right, other: centred about the middle
  uint8_t m_selected = 0;
  uint8_t m_border = 0;
  uint8_t m_useBackColour = 1;
  COLORREF m_textColour = 0;
  COLORREF m_backColour = 0;
  uint8_t m_highlight = 0;
  COLORREF m_swatchColour = 0;
  int16_t m_mode = kModeText;
  uint8_t m_grey = 0;
  CString m_text;

 protected:
  void Repaint();

  DECLARE_MESSAGE_MAP()
};

class CColorSwatch : public CStatic {
 public:
  void SetColor(COLORREF colour);
  COLORREF GetColor() const { return m_colour; }
  void OnPaint();

 private:
  COLORREF m_colour = 0;

  DECLARE_MESSAGE_MAP()
};
