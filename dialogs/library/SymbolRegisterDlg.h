// CSymbolRegisterDlg (dialog 1060): turns the elements the register command picked
// into a user symbol, shown with its origin and direction marked; the origin,
// direction and kind are chosen by radios and kept in "$$11101" (six words, the
// exit word last: 7 after OK, 8 after any other close); the symbol is saved as a
// ".sym" file of the user symbol folder and then listed with the user symbols.
#pragma once
#include <cstdint>
#include <memory>

#include "dialogs/library/PreviewPane.h"
#include "dialogs/tool/ToolDialog.h"
#include "draw/SymbolLibrary.h"
#include "platform/ui/Dialog.h"

// The record's words, byte offsets of its 12 bytes.
namespace SymbolRegisterRecord {
constexpr size_t kKind = 0;        // 0 symbol kind 2, 1 kind 3 (sized by one value)
constexpr size_t kReserved = 2;
constexpr size_t kHorizontal = 4;  // 0 left, 1 middle, 2 right
constexpr size_t kVertical = 6;    // 0 bottom, 1 middle, 2 top
constexpr size_t kDirection = 8;   // 0 none, 1 up, 2 down, 3 left, 4 right
constexpr size_t kResult = 10;
constexpr size_t kSize = 12;
}  // namespace SymbolRegisterRecord

// The preview: the symbol being registered, its origin and direction marked.
class CSymbolPreviewWnd : public CPreviewEdit {
 public:
  CSymbolPreviewWnd();
  ~CSymbolPreviewWnd() override;
  void Draw(CDC* dc) override;
  CSymbolItem m_symbol;

 private:
  std::unique_ptr<CDevicePainter> m_painter;
};

class CSymbolRegisterDlg : public CDialog {
  DECLARE_DYNAMIC(CSymbolRegisterDlg)
 public:
  static constexpr UINT IDD = 1060;
  static constexpr int kPreview = 1065;
  static constexpr int kSave = 2388;
  static constexpr int kLeft = 1032, kRight = 1034;
  static constexpr int kBottom = 1035, kTop = 1037;
  static constexpr int kNone = 1038, kToRight = 1042;
  static constexpr int kKindPlain = 1043, kKindSized = 1044;

  explicit CSymbolRegisterDlg(CWnd* parent = nullptr);

  int32_t m_mode = 0;
  // The controller whose command opened the dialog (the step dialog factory sets it);
  // the studio's when none did.
  CDesignController* m_controller = nullptr;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnOriginRadio(UINT id);
  void OnSave();

  void ReadControls();
  void ShowControls();
  void ApplyToSymbol();
  CSymbolItem& GetSymbol() { return m_preview.m_symbol; }
  const CToolRecord& GetRecord() const { return m_record; }

 private:
  CSymbolPreviewWnd m_preview;
  CToolRecord m_record{SymbolRegisterRecord::kSize};
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
