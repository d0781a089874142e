// CVekTipWnd: a light tip window, a bordered box with one line of text that its owner
// shows next to a point of its client area (the key-in bar's variant tips, the shell).
#pragma once
#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/LogFont.h"
#include "platform/ui/Wnd.h"

class CVekTipWnd : public CWnd {
  DECLARE_DYNAMIC(CVekTipWnd)
 public:
  // The font's height in pixels and the box's room around the text.
  static constexpr int kFontHeight = 13;
  static constexpr int kExtraWidth = 7;
  static constexpr int kExtraHeight = 2;

  using CWnd::Create;
  // A hidden popup over `owner`, whose client coordinates the tip's points use, in
  // the face of `systemFont` (the default face without one).
  BOOL Create(CWnd* owner, CFont* systemFont = nullptr);
  // The same in a face of its own at `height` pixels (normal weight, ANSI set): the
  // import and marker programs' tips take "MS Sans Serif" at 15.
  BOOL CreateWithFace(CWnd* owner, const char* face, int height);
  static constexpr const char* kProgramTipFace = "MS Sans Serif";
  static constexpr int kProgramTipHeight = 15;
  const CFont& GetTipFont() const { return m_font; }
  // The text without trailing white space.
  void SetText(const char* text);
  const CString& GetText() const { return m_text; }
  // Shows the tip at `point` (owner client); 0 with no text or while it is shown.
  int Show(CPoint point);
  void Hide();
  bool IsShown() const { return m_shown != 0; }

  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void DrawAt(CDC* dc, CPoint point);
  BOOL CreateTipWindow(CWnd* owner, const LOGFONT& font);

  CString m_text;
  CWnd* m_pOwner = nullptr;
  int m_shown = 0;
  CPoint m_position{0, 0};
  CFont m_font;
};
