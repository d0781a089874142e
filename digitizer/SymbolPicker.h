// CSymbolPicker: the 360 x 240 pixel control of the element settings dialog in which
// the symbol that the tablet's symbol key places is chosen. It shows the system
// symbols ("*.sdf" of the Symbol folder's SysDef) or the user symbols ("*.sym" of
// UserDef) six at a time, in three columns of two cells of 120 x 120 pixels, each
// library's name above its picture; the chosen one of the list shown has a red frame.
// The owning dialog pages it (first shown entries) and passes it its clicks.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/DevicePainter.h"
#include "draw/SymbolLibrary.h"
#include "platform/core/String.h"
#include "platform/ui/Controls.h"

class CSymbolPicker : public CStatic {
 public:
  static constexpr int kPageSize = 6;
  static constexpr int kCellSize = 120;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 240;

  CSymbolPicker();
  ~CSymbolPicker() override;

  // Fills both lists, each sorted by file name: 1 when both folders exist, else 0.
  // A missing folder leaves its own list empty only.
  int LoadLists();
  // The background and the page of the list shown.
  void Draw(CDC* dc);
  // A left-button press at a point of the picker's client area: the entry of the cell
  // under it becomes the chosen one of the list shown.
  void OnClick(int x, int y);

  // Position p (0..5) of a page: columns of two, top row first.
  static CRect CellRect(int p);
  // The cell under a client point, -1 for none.
  static int CellAt(int x, int y);
  // The entry of the list shown whose file name is the chosen one (any letter case)
  // and that lies on the page shown; -1 when none.
  int ChosenCellOnPage() const;

  const std::vector<std::unique_ptr<CSymbolItem>>& List(int which) const { return which == 1 ? m_user : m_system; }
  // The file name of an entry, with its extension, without its folder.
  static CString FileNameOf(const CSymbolItem& item);

  void OnPaint();
  // A press goes to the owning dialog, which offers it here (OnClick).
  void OnLButtonDown(UINT flags, CPoint p);

  // Read and written by the owning dialog.
  CString m_chosenUser;
  CString m_chosenSystem;
  int32_t m_listShown = 0;  // 0 the system list, 1 the user list
  int32_t m_firstSystem = 0;
  int32_t m_firstUser = 0;

 private:
  void DrawCell(CDC& dc, const CSymbolItem& item, int p, bool system);
  const CString& Chosen() const { return m_listShown == 1 ? m_chosenUser : m_chosenSystem; }
  int32_t First() const { return m_listShown == 1 ? m_firstUser : m_firstSystem; }

  CDevicePainter m_painter;
  std::vector<std::unique_ptr<CSymbolItem>> m_system;
  std::vector<std::unique_ptr<CSymbolItem>> m_user;

  DECLARE_MESSAGE_MAP()
};
