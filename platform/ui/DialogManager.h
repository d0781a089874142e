// The dialog manager: dialogs made from templates (the "#32770" window class with its
// default handling), keyboard navigation (Tab and Shift+Tab over tab stops, the arrow
// keys inside a group, Enter for the default button, Escape for Cancel), the dialog
// item calls and the modal loop. Dialog units become pixels by the dialog font: a
// horizontal unit is a quarter of its average character width, a vertical unit an
// eighth of its height.
#pragma once
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/DlgDefs.h"

using INT_PTR = std::intptr_t;
// A dialog procedure answers TRUE for a message it handled (WM_INITDIALOG: TRUE lets
// the dialog manager give the focus to the first tab stop; for WM_NOTIFY the answer
// is the notification's result).
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Makes a dialog (hidden until WM_INITDIALOG has run, then shown unless the
// template hides it). With `attach` the window-create hook is left to the caller
// (the framework attaches its object to the new dialog). Null when it fails.
HWND CreateDialogIndirectParam(const CDialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM param);
// Runs a modal dialog: the owner is disabled, the loop runs until EndDialog, the
// dialog is destroyed and the owner enabled again. Returns EndDialog's result, -1
// when the dialog could not be made.
INT_PTR DialogBoxIndirectParam(const CDialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM param);
// Ends a modal dialog with `result` (its loop returns after the current message).
bool EndDialog(HWND dlg, INT_PTR result);
// Whether EndDialog was called for a dialog, and its result.
bool DialogEnded(HWND dlg, INT_PTR* result = nullptr);
// Runs the loop of a modal dialog until it ends (or is destroyed): messages for it
// go through IsDialogMessage. Used by DialogBoxIndirectParam and the framework.
INT_PTR RunDialogLoop(HWND dlg);

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Handles the keyboard message of a dialog (or of a control inside it) as the dialog
// manager does; true when the message was for the dialog (then it has been handled or
// dispatched).
bool IsDialogMessage(HWND dlg, MSG* msg);
// The next (or previous) enabled, visible tab stop after `ctl`, wrapping; controls of
// child dialogs with WS_EX_CONTROLPARENT take part.
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, bool previous);
// The next (or previous) enabled, visible control of `ctl`'s group, wrapping.
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, bool previous);
// Moves the focus as the dialog manager does (selecting an edit's text and keeping
// the default button's look in step).
void GotoDlgCtrl(HWND dlg, HWND ctl);
bool MapDialogRect(HWND dlg, LPRECT rect);
// The pixel size of a dialog unit of a template's font (x: quarter, y: eighth).
CSize DialogBaseUnits(const CDialogTemplate& tmpl);

bool SetDlgItemText(HWND dlg, int id, const char* text);
UINT GetDlgItemText(HWND dlg, int id, char* out, int size);
bool SetDlgItemInt(HWND dlg, int id, UINT value, bool isSigned);
// The item's text as a number; `translated` says whether the whole text was one.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, bool isSigned);
bool CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
// Checks `check` and clears the other buttons from `first` to `last`.
bool CheckRadioButton(HWND dlg, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);

// Tests and scripted runs: called with each modal dialog (and message box, common
// dialog, property sheet) once it shows and before its loop runs; the hook may
// inject input, which the loop then takes. One per process; null removes it.
using ModalDialogHook = void (*)(HWND dlg, void* context);
void SetModalDialogHook(ModalDialogHook hook, void* context);
bool HasModalDialogHook();
// Called by every modal loop after the dialog shows.
void NotifyModalDialogShown(HWND dlg);
