// CPartAttributeDlg (dialog 184): the attributes a piece carries in its attribute
// element: name, size, material rows (name, count, value), a note, a text height, the
// grain offset, the grain line's arrows, length and direction. Mode 1 serves the piece
// copy placement ("$$11246", with its options), mode 2 the piece making ("$$11233"),
// mode 3 the attribute change of the picked pieces ("$$12207", one block per piece).
//
// The record (25118 bytes): the current block (what the controls show, 1194 bytes),
// the number of piece blocks, 20 piece blocks, the options and the apply switches,
// the exit flag last.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/library/EditableListCtrl.h"
#include "dialogs/tool/ToolDialog.h"
#include "formula/TextLibrary.h"

class CDesignController;

class CPartAttributeDlg : public CToolDialog {
  DECLARE_DYNAMIC(CPartAttributeDlg)
 public:
  static constexpr UINT IDD = 184;
  static constexpr size_t kRecordSize = 25118;
  static constexpr size_t kBlockSize = 1194;
  static constexpr size_t kBlockCount = 1194;  // 16-bit: piece blocks held
  static constexpr size_t kFirstBlock = 1196;
  static constexpr int kMaxBlocks = 20;
  static constexpr int kMaxRows = 10;
  // Offsets in a block.
  enum : size_t {
    kGrainKind = 26, kLengthDef = 28, kLengthValue = 30, kVariant = 34, kName = 36, kSizeName = 68,
    kRows = 100, kRowNames = 102, kRowCounts = 422, kNote = 442, kOffset = 479, kFixed = 484, kHeight = 486,
    kRowValues = 494,
  };
  // Offsets of the record's tail: the options and switches by their check box.
  enum : size_t {
    kOpt2030 = 25078, kOpt2031 = 25080, kOpt2032 = 25082, kOpt2037 = 25084, kOpt2038 = 25086,
    kApplyRows = 25096, kApplyNote = 25100, kApplyHeight = 25102, kTail1138 = 25106, kApplyKind = 25108,
    kTail2040 = 25110, kApplyLength = 25112, kNegatedCounts = 25114,
  };
  static constexpr int kModePlace = 1;
  static constexpr int kModeMake = 2;
  static constexpr int kModeChange = 3;

  CPartAttributeDlg();

  // The controller whose command opened the dialog (its pattern, its picks).
  CDesignController* m_controller = nullptr;

  std::string RecordName() const override;
  int BlockCount() const { return m_record.Word(kBlockCount); }
  // The focused edit a library text goes into (1521 or 1533).
  int FocusedEdit() const { return m_focused; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  int CaptionText() const override;
  bool LoadRecord() override;
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;

  // Mode 3: one block per piece among the picks; false when none has attributes.
  bool CollectPieces();
  void FillLibraries();
  void LoadLibrary(const std::string& path);
  void OnChoice(UINT id);
  void OnLibrary();
  void OnLibraryText();
  void OnNameFocus() { m_focused = 1521; }
  void OnNoteFocus() { m_focused = 1533; }
  void OnMaterials();
  CDesignController& Controller() const;

  CEditableListCtrl m_rows;
  CComboBox m_libraries;
  CListBox m_texts;
  CTextLibrary m_library;
  int m_focused = 1521;
  // The material table as the material dialog last left it: the pattern takes it on
  // OK only, so a cancelled dialog changes no pattern data.
  struct Material {
    std::string name;
    int32_t colour;
  };
  std::vector<Material> m_materials;
  bool m_materialsChanged = false;
  DECLARE_MESSAGE_MAP()
};
