// CPreviewEdit: an edit control used as a drawing surface (its paint and clicks go to
// virtual hooks; typing, focus and caret are suppressed). CLibraryPreviewPane: one
// file slot of a library dialog drawing one library item scaled to fit on black,
// framed red when it holds the owner's chosen file.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/DevicePainter.h"
#include "draw/LineType.h"
#include "draw/SymbolLibrary.h"
#include "draw/ViewTransform.h"
#include "platform/core/String.h"
#include "platform/ui/Controls.h"

// While it lives, library items draw as on a dark view: the view background black and
// the library item filter bit set; both as they were after.
class CLibraryDrawState {
 public:
  CLibraryDrawState();
  ~CLibraryDrawState();
  CLibraryDrawState(const CLibraryDrawState&) = delete;
  CLibraryDrawState& operator=(const CLibraryDrawState&) = delete;

 private:
  uint32_t m_back;
  bool m_bitWasClear;
};

// A 352-byte line-style record drawn along a level line across the device rectangle
// (the world two centimetres each way), in the colour of drawn elements; nothing for
// a record without elements.
void DrawLineStyleLine(CDevicePainter& painter, const DeviceRect& device, const uint8_t* record);

class CPreviewEdit : public CEdit {
 public:
  ~CPreviewEdit() override = default;

  virtual void Draw(CDC* dc) { (void)dc; }
  virtual void OnClick(UINT flags, int x, int y) { (void)flags; (void)x; (void)y; }
  virtual void OnDoubleClick(UINT flags, int x, int y) { (void)flags; (void)x; (void)y; }
  virtual void OnRightClick(UINT flags, int x, int y) { (void)flags; (void)x; (void)y; }
  virtual void OnMove(UINT flags, int x, int y) { (void)flags; (void)x; (void)y; }
  // A red frame around the client area.
  void DrawSelectionFrame(CDC* dc);

  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonDblClk(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnSetFocus(CWnd* old);
  void OnChar(UINT, UINT, UINT) {}
  void OnKeyDown(UINT, UINT, UINT) {}

  DECLARE_MESSAGE_MAP()
};

class CLibraryPreviewPane;

// What a dialog that owns panes answers to a click on one of them.
class CLibraryPaneOwner {
 public:
  virtual ~CLibraryPaneOwner() = default;
  virtual void SetChosenPath(const char* path) = 0;
  virtual void SelectPane(CLibraryPreviewPane* pane) = 0;
};

class CLibraryPreviewPane : public CPreviewEdit {
 public:
  // Kinds of content.
  static constexpr int16_t kNothing = -1;
  static constexpr int16_t kUserSymbol = 0;
  static constexpr int16_t kUserLineType = 1;
  static constexpr int16_t kSystemSymbol = 2;
  static constexpr int16_t kSystemLineStyle = 3;
  static constexpr int16_t kPicture = 4;
  // Owner kinds.
  static constexpr int16_t kOwnerNone = 0;
  static constexpr int16_t kOwnerSymbolLibrary = 1;
  static constexpr int16_t kOwnerLineTypeLibrary = 2;
  static constexpr int16_t kOwnerFillStyle = 3;
  static constexpr size_t kSymbolBodySize = 35952;
  static constexpr size_t kLineStyleSize = 352;
  // Pixels left black around the drawing.
  static constexpr int kInset = 10;

  CLibraryPreviewPane();
  ~CLibraryPreviewPane() override;

  void SetKind(int16_t kind) { m_kind = kind; }
  int16_t GetKind() const { return m_kind; }
  void SetOwnerKind(int16_t kind) { m_ownerKind = kind; }
  void ClearContent();
  void SetSymbolBody(const uint8_t* body);
  void SetLineStyle(const uint8_t* record);
  void SetPath(const char* path) { m_path = path ? path : ""; }
  const CString& GetPath() const { return m_path; }
  void LoadContent();
  void SetSelected(uint8_t on) { m_selected = on; }
  uint8_t IsSelected() const { return m_selected; }
  const uint8_t* GetSymbolBody() const { return m_systemSymbol.data(); }
  const uint8_t* GetLineStyle() const { return m_lineStyle; }

  void Draw(CDC* dc) override;
  void OnClick(UINT flags, int x, int y) override;

  // Contents of kinds 0 and 1, which owners load themselves.
  CSymbolItem m_symbol;
  CLineTypeItem m_userLineType;

 private:
  int16_t m_kind = kNothing;
  std::unique_ptr<CDevicePainter> m_painter;
  std::vector<uint8_t> m_systemSymbol;
  uint8_t m_lineStyle[kLineStyleSize] = {};
  uint8_t m_selected = 0;
  int16_t m_ownerKind = kOwnerNone;
  CString m_path;
};
