// CSymbolDefDlg (dialog 1679): a system symbol composed of up to five of the fourteen
// built-in primitives and saved as ".sdf" in the Symbol folder's "SysDef". The part
// bar holds the symbol: its first button the whole symbol, each further one a part.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/library/PreviewPane.h"
#include "draw/SymbolLibrary.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CDevicePainter;

// One primitive entry of a system symbol's 16-byte records.
struct SymbolEntry {
  int16_t kind = 0;     // 1 to 14
  uint8_t flag = 0;     // 1 for kinds 5 to 8 and 10 to 14
  uint8_t checked = 0;  // the dialog's check box
  float params[3] = {};
};
SymbolEntry GetSymbolEntry(const CSymbolData& symbol, int index);
void SetSymbolEntry(CSymbolData& symbol, int index, const SymbolEntry& entry);
// The record of one primitive of `kind` (1 to 14) with its starting parameters.
CSymbolData MakePrimitiveRecord(int kind);
// Which of the three parameter fields a kind offers.
void OfferedFields(int kind, bool offered[3]);

// The column of part buttons over a placeholder of the dialog; the first button
// stands for the whole symbol. A click makes a button current and sends WM_USER+100
// (1033, its record) to the dialog.
class CSymbolPartBar : public CWnd {
 public:
  static constexpr int kMostButtons = 6;
  static constexpr UINT kFirstId = 3100;
  static constexpr UINT kPartClicked = WM_USER + 100;
  static constexpr WPARAM kPartWParam = 1033;

  // Set up on the placeholder `id` of `dialog` with its first button.
  bool Attach(CWnd* dialog, int id);
  void AddButton(const char* text, const CSymbolData& record);
  void RemoveButton(int index);
  void DeselectAll() { m_current = -1; Update(); }
  void Select(int index);
  int Current() const { return m_current; }
  int Count() const { return static_cast<int>(m_parts.size()); }
  CSymbolData& Record(int index) { return *m_parts[static_cast<size_t>(index)].record; }
  // The whole symbol again from the parts in bar order.
  void Recompose();
  void LayOut();
  void OnClicked(UINT id);

 private:
  struct Part {
    std::unique_ptr<CButton> button;
    std::unique_ptr<CSymbolData> record;
  };
  void Update();
  CWnd* m_dialog = nullptr;
  CRect m_area;
  std::vector<Part> m_parts;
  int m_current = -1;
};

// The preview: the shown record drawn white on black, centred, its larger side half
// the preview's.
class CSymbolDefPreview : public CPreviewEdit {
 public:
  CSymbolDefPreview();
  ~CSymbolDefPreview() override;
  void Show(const CSymbolData& record);
  void Draw(CDC* dc) override;
  const CSymbolItem& Shown() const { return m_symbol; }

 private:
  CSymbolItem m_symbol;
  std::unique_ptr<CDevicePainter> m_painter;
};

class CSymbolDefDlg : public CDialog {
  DECLARE_DYNAMIC(CSymbolDefDlg)
 public:
  static constexpr UINT IDD = 1679;
  static constexpr int kKinds = 14;
  enum : int {
    kFirstKind = 1225, kAdd = 1239, kRemove = 1240, kPartBar = 2378, kPreview = 1008, kFirstEdit = 1009,
    kCheck = 2029, kApply = 1245, kSave = 1246
  };
  explicit CSymbolDefDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnKind(UINT id);
  void OnAdd();
  void OnRemove();
  void OnApply();
  void OnSave();
  LRESULT OnPartClicked(WPARAM which, LPARAM record);

  int SelectedKind() const { return m_kind; }  // 0 to 13
  CSymbolPartBar& GetPartBar() { return m_bar; }
  CSymbolDefPreview& GetPreview() { return m_preview; }
  // The saved file of the last save ("" before one).
  const std::string& SavedPath() const { return m_saved; }

 private:
  void Refresh();
  CSymbolPartBar m_bar;
  CSymbolDefPreview m_preview;
  CFont m_font;
  int m_kind = 0;
  std::string m_saved;
  DECLARE_MESSAGE_MAP()
};
