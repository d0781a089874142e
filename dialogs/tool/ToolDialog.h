// What every tool parameter dialog shares. A drafting command asks for its numbers in
// a modal dialog at one step of its script; the dialog keeps them in its record file
// "$$<command>.par" in the Par folder (one 32-bit value, the record's size written as
// a float, then the byte-packed record whose last word is the exit flag: 7 after OK,
// 8 after Cancel). The command reads that file back, never the dialog object, so the
// file is the whole interface and also what the next opening shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/UnitSetting.h"
#include "control/ControllerPorts.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

inline constexpr int16_t kExitOk = 7;
inline constexpr int16_t kExitCancel = 8;

// The path of a record file: "$$" + name + ".par" in the Par folder.
std::string ToolRecordPath(const char* name);

// One record of a dialog, held as the bytes of the file so that the layout is exactly
// the file's; the accessors read and write little-endian fields at byte offsets.
class CToolRecord {
 public:
  explicit CToolRecord(size_t size) : m_bytes(size, 0), m_exitAt(size >= 2 ? size - 2 : 0) {}
  size_t Size() const { return m_bytes.size(); }
  uint8_t* Data() { return m_bytes.data(); }
  const uint8_t* Data() const { return m_bytes.data(); }
  void Clear() { std::fill(m_bytes.begin(), m_bytes.end(), 0); }

  int16_t Word(size_t offset) const;
  void SetWord(size_t offset, int16_t value);
  int32_t Int(size_t offset) const;
  void SetInt(size_t offset, int32_t value);
  float Float(size_t offset) const;
  void SetFloat(size_t offset, float value);
  // A zero-ended text field of `width` bytes; a longer text is cut to width - 1.
  std::string Text(size_t offset, size_t width) const;
  void SetText(size_t offset, size_t width, const char* text);

  int16_t ExitFlag() const { return Word(m_exitAt); }
  void SetExitFlag(int16_t flag) { SetWord(m_exitAt, flag); }
  // A record that keeps its exit flag elsewhere than in its last word.
  void SetExitOffset(size_t offset) { m_exitAt = offset; }

  // Reads "$$<name>.par" (one int, this record): false when the file is missing or
  // shorter than the record, and the record is then all zero. The int's value is
  // read into `header` when asked for and not tested.
  bool Read(const char* name, float* header = nullptr);
  // Writes it with the size as the float header; false when not written.
  bool Write(const char* name) const;

 private:
  std::vector<uint8_t> m_bytes;
  size_t m_exitAt;
};

// Makes `font` from the dialog's font at `height` and sets it on the dialog and on
// every control of it.
void SetDialogFont(CWnd* dialog, CFont& font, int height);

// What Cancel writes, by dialog.
enum class CancelKind : uint8_t {
  kRestore,   // the stored file again (its defaults when there was none)
  kAsStored,  // the record as opened or as the last choice left it
  kAsEdited,  // the controls read into the record first
};

class CToolDialog : public CDialog {
  DECLARE_DYNAMIC(CToolDialog)
 public:
  CToolDialog(UINT idd, size_t recordSize, CancelKind cancel, int fontHeight = 13);

  // Set by the factory before DoModal; the record file of a dialog with modes follows it.
  int32_t m_mode = 0;
  CToolRecord m_record;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The record file's name without "$$" and ".par" ("10226").
  virtual std::string RecordName() const = 0;

 protected:
  // The caption's text number (0: the template's).
  virtual int CaptionText() const { return 0; }
  // Fields that the file did not give: the dialog's first-use values.
  virtual void SetDefaults() {}
  // Record to controls, and the controls' enabling and visibility.
  virtual void Show() {}
  // Controls to record (OK, and before every choice).
  virtual void ReadControls() {}
  // False keeps the dialog open (the dialog has said why).
  virtual bool Validate() { return true; }
  // Reads the record file; the defaults when it is missing. False when it was missing.
  virtual bool LoadRecord();

  // ---- control helpers: lengths in centimetres shown and read in the display unit
  void ShowLength(int id, float centimetres);
  float ReadLength(int id) const;
  void ShowNumber(int id, float value);  // as is, no unit conversion
  float ReadNumber(int id) const;
  void ShowInteger(int id, int value);
  int ReadInteger(int id) const;
  void ShowText(int id, const std::string& text);
  std::string ReadText(int id, size_t width) const;  // cut to width - 1
  void CheckRadio(int first, int last, int value);   // button first + value
  int CheckedRadio(int first, int last) const;       // less the first id; -1 none
  void Visible(int id, bool shown);
  void Enabled(int id, bool enabled);
  void TextOn(int id, int textNumber);
  // Each edit of the list takes at most width - 1 characters.
  void LimitEdits(std::initializer_list<int> ids, size_t width);

  // Opens the size and variable picker for one edit: the edit's selection goes in,
  // the picked name comes back into the edit, the focus returns to it.
  void OpenPicker(int editId);

  CancelKind m_cancel;
  int m_fontHeight;
  bool m_centre = false;  // centred on its parent when it opens
  CFont m_font;
  bool m_hadFile = false;

  DECLARE_MESSAGE_MAP()
};

// A row of picture buttons that acts as one radio group (owner-drawn): button i
// shows picture i, framed and sunk when it is the chosen one.
class CPictureButtonRow {
 public:
  using Painter = std::function<void(CDC& dc, const CRect& box, int index, bool chosen)>;
  CPictureButtonRow(int firstId, int count, Painter painter)
      : m_first(firstId), m_count(count), m_painter(std::move(painter)) {}
  bool Owns(int id) const { return id >= m_first && id < m_first + m_count; }
  int First() const { return m_first; }
  int Count() const { return m_count; }
  // The chosen index; a stored value outside the row chooses button 0.
  int Chosen() const { return m_chosen; }
  void Choose(int index) { m_chosen = (index >= 0 && index < m_count) ? index : 0; }
  // Redraws every button of the row.
  void Refresh(CWnd* dialog) const;
  void Draw(const DRAWITEMSTRUCT* dis) const;
  void Enable(CWnd* dialog, bool enabled) const;

 private:
  int m_first;
  int m_count;
  int m_chosen = 0;
  Painter m_painter;
};

// The notch shapes of the notch buttons: 0 drill hole, 1 T cut, 2 V cut, 3 U cut,
// with the dimension marked 1 along the cut and 2 across it.
void DrawNotchPicture(CDC& dc, const CRect& box, int shape, bool chosen);

// ---- the dialog factory the design controller asks for a step's dialog

using StepDialogMaker = std::function<std::unique_ptr<CStepDialog>(const StepDialogSpec&)>;

// Adds (or replaces) the maker of the dialogs of one template.
void RegisterStepDialog(int16_t resource, StepDialogMaker maker);
// The factory over every registered maker; null for a template none registered.
CStepDialogFactory& StepDialogFactory();

// A step dialog over a dialog class: DoModal runs it modally.
template <class D>
class CStepDialogOf : public CStepDialog {
 public:
  explicit CStepDialogOf(int32_t mode) { m_dialog.m_mode = mode; }
  int DoModal() override { return static_cast<int>(m_dialog.DoModal()); }
  D& Dialog() { return m_dialog; }

 private:
  D m_dialog;
};
template <class D>
StepDialogMaker MakerOf() {
  return [](const StepDialogSpec& spec) -> std::unique_ptr<CStepDialog> {
    auto step = std::make_unique<CStepDialogOf<D>>(spec.mode);
    // A dialog that works on a command's pattern or picks takes the asking controller.
    if constexpr (requires(D& d) { d.m_controller = spec.controller; }) step->Dialog().m_controller = spec.controller;
    return step;
  };
}

// Registers the dialogs of this folder and hands the factory to the studio's controller:
// the program calls it once at start-up.
void RegisterToolDialogs();


