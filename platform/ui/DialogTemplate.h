// Dialog templates: the layout of a dialog as a readable text file in the program
// folder ("Dialog/<id>.dlg"), and the interface texts that templates and dialogs
// take by number. A template gives the dialog's id, caption, font and size in dialog
// units, then one line per control:
//
//   dialog 1610
//   caption #58000                       ; a text number, or "text"
//   font 9 "SimSun"                      ; optional: point size and face
//   size 220 180                         ; dialog units
//   control autoradiobutton 2194 10 20 60 10 #50038 group
//
// A control line is: kind, id (-1 for none), x, y, width, height, text (#number,
// "quoted" or -), then style words. Kinds and words are listed in DialogTemplate.cpp.
#pragma once
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/WinDefs.h"

struct CDialogItemTemplate {
  CString kind;       // as written: "edit", "autocheckbox", ...
  CString className;  // the window class it makes
  int id = -1;
  CRect rect;         // dialog units
  DWORD style = 0;
  DWORD exStyle = 0;
  int textNumber = -1;  // >= 0: the text comes from the text table
  CString text;         // literal text when textNumber < 0
  int line = 0;         // line in the file, for messages
};

struct CDialogTemplate {
  int id = 0;
  int captionNumber = -1;
  CString caption;
  int pointSize = 0;  // 0: the default dialog font
  CString face;
  CSize size;         // dialog units
  DWORD style = 0;
  std::vector<CDialogItemTemplate> items;
  CString source;     // the file it came from, for messages

  const CDialogItemTemplate* Item(int id) const;
};

// Why a template was refused: the line and what was wrong there.
struct CTemplateError {
  int line = 0;
  CString message;
};

// The most a template may hold; a larger file or more controls are refused.
inline constexpr int kMaxTemplateBytes = 256 * 1024;
inline constexpr int kMaxTemplateItems = 1024;
inline constexpr int kMaxDialogUnits = 4000;

// Parses a template's text; false with the error on a fault.
bool ParseDialogTemplate(const char* text, size_t size, CDialogTemplate* out, CTemplateError* error);
// Loads "Dialog/<id>.dlg" from the resource folder; false when it is missing or bad
// (the error says why).
bool LoadDialogTemplate(int id, CDialogTemplate* out, CTemplateError* error = nullptr);
// Every template of the resource folder's "Dialog" folder, by id.
std::vector<int> ListDialogTemplates();

// The folder dialog templates are read from: by default the folder of the running
// program (as resources travel with the program); the start-up may set another.
void AfxSetResourceFolder(const char* folder);
CString AfxGetResourceFolder();

// Interface texts by number. The program hands in its text table at start-up;
// without one, or for a number the table lacks, the text is "#<number>" so that a
// missing text shows where it belongs.
using AfxTextSource = bool (*)(int number, CString* out);
void AfxSetTextSource(AfxTextSource source);
CString AfxLoadText(int number);
// The text of a template's caption or control.
CString AfxTemplateText(int number, const CString& literal);
