/*
 * Turns the text of a dialog template into a CDialogTemplate and looks up interface texts by
 * number. LoadDialogTemplate builds a path from the resource folder and the id, reads the file
 * under the size limit and hands the bytes to ParseDialogTemplate, which goes line by line and
 * stops at the first fault. Kinds and style words come from two constant tables: a control starts
 * with its kind's bits and its words change them from left to right. The resource folder and the
 * text source are shared by the whole process under one mutex; until they are set, the defaults
 * apply.
 */
#include "platform/ui/DialogTemplate.h"

#include <dirent.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/sys/Files.h"
#include "platform/ui/DlgDefs.h"
#include "platform/ui/ResourceText.h"

namespace {

using vkui::Lexer;
using vkui::ToInt;
using vkui::ToText;

// Control kinds: the class each makes and the styles it has unless a word removes them.
struct KindDef {
  const char* name;
  const char* className;
  // Joined with WS_CHILD | WS_VISIBLE by the parser before the style words run, so a word such as
  // notab or noborder can take a bit away again.
  DWORD style;
};
// Names must match exactly, case included. The two radio button kinds have no WS_TABSTOP of their
// own; a template adds it with the word tabstop where a group should be reached by Tab.
const KindDef kKinds[] = {
    {"ltext", WC_STATIC, SS_LEFT | WS_GROUP},
    {"ctext", WC_STATIC, SS_CENTER | WS_GROUP},
    {"rtext", WC_STATIC, SS_RIGHT | WS_GROUP},
    {"frame", WC_STATIC, SS_ETCHEDFRAME},
    {"ownerstatic", WC_STATIC, SS_OWNERDRAW},
    {"pushbutton", WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP},
    {"defpushbutton", WC_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"checkbox", WC_BUTTON, BS_CHECKBOX | WS_TABSTOP},
    {"autocheckbox", WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"state3", WC_BUTTON, BS_3STATE | WS_TABSTOP},
    {"autostate3", WC_BUTTON, BS_AUTO3STATE | WS_TABSTOP},
    {"radiobutton", WC_BUTTON, BS_RADIOBUTTON},
    {"autoradiobutton", WC_BUTTON, BS_AUTORADIOBUTTON},
    {"groupbox", WC_BUTTON, BS_GROUPBOX},
    {"ownerbutton", WC_BUTTON, BS_OWNERDRAW | WS_TABSTOP},
    {"edit", WC_EDIT, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"listbox", WC_LISTBOX, LBS_NOTIFY | WS_BORDER | WS_TABSTOP},
    {"combobox", WC_COMBOBOX, CBS_DROPDOWN | WS_TABSTOP},
    {"scrollbar", WC_SCROLLBAR, SBS_HORZ},
    {"updown", UPDOWN_CLASS, 0},
    {"progress", PROGRESS_CLASS, 0},
    {"slider", TRACKBAR_CLASS, TBS_HORZ | WS_TABSTOP},
    {"tab", WC_TABCONTROL, WS_TABSTOP},
    {"listview", WC_LISTVIEW, LVS_REPORT | WS_BORDER | WS_TABSTOP},
    {"treeview", WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | WS_BORDER | WS_TABSTOP},
};

// Style words: bits added, bits removed, and whether they are extended styles.
struct WordDef {
  const char* name;
  DWORD add;
  // Cleared before `add` is set. So simple, dropdown and droplist replace the two type bits
  // instead of mixing with them: on a combobox (type 2) simple gives 1, where a plain OR would
  // give 3, the drop-down list.
  DWORD remove;
  bool ex;
};
// Words are not tied to a kind: the parser takes any of them on any control and sets the bits.
// What a bit means depends on the class, as 0x2000 is ES_NUMBER only for an edit.
const WordDef kWords[] = {
    {"group", WS_GROUP, 0, false},
    {"tabstop", WS_TABSTOP, 0, false},
    {"notab", 0, WS_TABSTOP, false},
    {"disabled", WS_DISABLED, 0, false},
    {"hidden", 0, WS_VISIBLE, false},
    {"border", WS_BORDER, 0, false},
    {"noborder", 0, WS_BORDER, false},
    {"vscroll", WS_VSCROLL, 0, false},
    {"hscroll", WS_HSCROLL, 0, false},
    {"clientedge", WS_EX_CLIENTEDGE, 0, true},
    {"staticedge", WS_EX_STATICEDGE, 0, true},
    {"controlparent", WS_EX_CONTROLPARENT, 0, true},
    {"notify", SS_NOTIFY, 0, false},  // statics; list boxes have LBS_NOTIFY already
    {"sunken", SS_SUNKEN, 0, false},
    {"centerimage", SS_CENTERIMAGE, 0, false},
    {"lefttext", BS_LEFTTEXT, 0, false},
    {"multiline", ES_MULTILINE | ES_AUTOVSCROLL, 0, false},
    {"readonly", ES_READONLY, 0, false},
    {"number", ES_NUMBER, 0, false},
    {"password", ES_PASSWORD, 0, false},
    {"wantreturn", ES_WANTRETURN, 0, false},
    {"uppercase", ES_UPPERCASE, 0, false},
    {"center", ES_CENTER, 0, false},
    {"right", ES_RIGHT, 0, false},
    {"sort", LBS_SORT, 0, false},  // the same bit for combo boxes is set below
    {"multiplesel", LBS_MULTIPLESEL, 0, false},
    {"extendedsel", LBS_EXTENDEDSEL, 0, false},
    {"simple", CBS_SIMPLE, 3, false},
    {"dropdown", CBS_DROPDOWN, 3, false},
    {"droplist", CBS_DROPDOWNLIST, 3, false},
    {"vert", SBS_VERT | TBS_VERT, 0, false},
    {"wrap", UDS_WRAP, 0, false},
    {"arrowkeys", UDS_ARROWKEYS, 0, false},
    {"alignright", UDS_ALIGNRIGHT, 0, false},
    {"autobuddy", UDS_AUTOBUDDY, 0, false},
    {"setbuddyint", UDS_SETBUDDYINT, 0, false},
    {"horz", UDS_HORZ, 0, false},
    {"singlesel", LVS_SINGLESEL, 0, false},
    {"showselalways", LVS_SHOWSELALWAYS, 0, false},
    {"ownerdrawfixed", LVS_OWNERDRAWFIXED, 0, false},
    {"linesatroot", TVS_LINESATROOT, 0, false},
};

// Made on first use and not freed, so it is still there for code that runs while static objects
// are destroyed at exit.
std::mutex& Lock() {
  static auto* m = new std::mutex;
  return *m;
}
// Hands out a reference, so the caller must hold Lock() while using it. An empty string means that
// no folder was set.
CString& ResourceFolder() {
  static auto* s = new CString;
  return *s;
}
// Read and written under Lock(); null means there is no text table.
AfxTextSource g_textSource = nullptr;

}  // namespace

// The first match wins, which matters for ids that repeat, such as -1. The pointer goes into
// `items` and is void once that vector grows or the template is assigned again.
const CDialogItemTemplate* CDialogTemplate::Item(int itemId) const {
  for (const auto& it : items) {
    if (it.id == itemId) return &it;
  }
  return nullptr;
}

// Clears `out` first and fills it as it reads, so after a fault it holds what came before the bad
// line; use it only when the answer is true. `size` bounds the text, which needs no closing null
// byte.
bool ParseDialogTemplate(const char* text, size_t size, CDialogTemplate* out, CTemplateError* error) {
  CTemplateError dummy;
  CTemplateError& err = error ? *error : dummy;
  auto fail = [&](int line, const char* what) {
    err.line = line;
    err.message = what;
    return false;
  };
  *out = CDialogTemplate();
  if (!text) return fail(0, "no text");
  if (size > static_cast<size_t>(kMaxTemplateBytes)) return fail(0, "template file too large");
  out->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  bool haveId = false, haveSize = false;
  const char* p = text;
  const char* end = text + size;
  int line = 0;
  while (p < end) {
    // Counted before anything is skipped, so empty and comment lines count too and the number
    // matches a text editor's.
    ++line;
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* lineEnd = eol ? eol : end;
    const char* stop = lineEnd;
    // Lets files with CRLF line ends parse like those with LF.
    if (stop > p && stop[-1] == '\r') --stop;
    Lexer lx{p, stop};
    // Moved on before the line is looked at, so the `continue` for an empty line cannot repeat the
    // same line.
    p = eol ? eol + 1 : end;
    std::string key, tok;
    bool quoted;
    if (!lx.Next(&key, &quoted)) continue;  // empty line or comment
    if (quoted) return fail(line, "a line must begin with a keyword");
    if (key == "dialog") {
      if (!lx.Next(&tok, &quoted) || !ToInt(tok, 1, 65535, &out->id)) return fail(line, "dialog needs an id from 1 to 65535");
      haveId = true;
    } else if (key == "caption") {
      if (!lx.Next(&tok, &quoted) || !ToText(tok, quoted, &out->captionNumber, &out->caption)) {
        return fail(line, "caption needs #number or \"text\"");
      }
    } else if (key == "font") {
      if (!lx.Next(&tok, &quoted) || !ToInt(tok, 4, 72, &out->pointSize)) return fail(line, "font needs a point size from 4 to 72");
      if (!lx.Next(&tok, &quoted) || !quoted || tok.empty()) return fail(line, "font needs a quoted face name");
      out->face = CString(tok);
    } else if (key == "size") {
      int cx, cy;
      if (!lx.Next(&tok, &quoted) || !ToInt(tok, 1, kMaxDialogUnits, &cx) || !lx.Next(&tok, &quoted) ||
          !ToInt(tok, 1, kMaxDialogUnits, &cy)) {
        return fail(line, "size needs a width and a height in dialog units");
      }
      out->size = CSize(cx, cy);
      haveSize = true;
    } else if (key == "style") {
      while (lx.Next(&tok, &quoted)) {
        // A child dialog drops the popup look set above and gets WS_CHILD. The words act in order
        // on the style so far.
        if (tok == "child") out->style = (out->style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) | WS_CHILD;
        else if (tok == "nocaption") out->style &= ~(WS_CAPTION | WS_SYSMENU);
        else if (tok == "control") out->style |= DS_CONTROL;
        else return fail(line, "unknown dialog style word");
      }
    } else if (key == "control") {
      // Checked before adding: the 1024th control is taken, the 1025th refused.
      if (static_cast<int>(out->items.size()) >= kMaxTemplateItems) return fail(line, "too many controls");
      CDialogItemTemplate item;
      item.line = line;
      if (!lx.Next(&tok, &quoted) || quoted) return fail(line, "control needs a kind");
      const KindDef* kind = nullptr;
      for (const KindDef& k : kKinds) {
        if (tok == k.name) kind = &k;
      }
      if (!kind) return fail(line, "unknown control kind");
      item.kind = kind->name;
      item.className = kind->className;
      item.style = kind->style | WS_CHILD | WS_VISIBLE;
      int v[5];
      // Only the id may be negative (-1 for none); position and size start at 0.
      static const int kLo[] = {-1, 0, 0, 0, 0};
      static const int kHi[] = {65535, kMaxDialogUnits, kMaxDialogUnits, kMaxDialogUnits, kMaxDialogUnits};
      for (int i = 0; i < 5; ++i) {
        if (!lx.Next(&tok, &quoted) || quoted || !ToInt(tok, kLo[i], kHi[i], &v[i])) {
          return fail(line, "control needs an id and x, y, width, height in dialog units");
        }
      }
      item.id = v[0];
      // The line gives a size, the rectangle holds edges: "10 20 60 10" becomes left 10, top 20,
      // right 70, bottom 30.
      item.rect = CRect(v[1], v[2], v[1] + v[3], v[2] + v[4]);
      if (!lx.Next(&tok, &quoted) || !ToText(tok, quoted, &item.textNumber, &item.text)) {
        return fail(line, "control needs a text: #number, \"text\" or -");
      }
      while (lx.Next(&tok, &quoted)) {
        const WordDef* word = nullptr;
        for (const WordDef& w : kWords) {
          // A quoted word matches nothing and so ends as an unknown style word.
          if (!quoted && tok == w.name) word = &w;
        }
        if (!word) return fail(line, "unknown style word");
        DWORD add = word->add;
        // LBS_SORT is 0x2, which in a combo box is the CBS_DROPDOWN bit and would change its type;
        // CBS_SORT is 0x100.
        if (tok == "sort" && item.className == WC_COMBOBOX) add = CBS_SORT;
        // The table holds both vertical bits (1 | 2 = 3); just the one of the control's class may
        // be set, 1 for a scroll bar and 2 for a slider.
        if (tok == "vert") add = item.className == WC_SCROLLBAR ? SBS_VERT : TBS_VERT;
        if (word->ex) {
          item.exStyle = (item.exStyle & ~word->remove) | add;
        } else {
          item.style = (item.style & ~word->remove) | add;
        }
      }
      out->items.push_back(item);
    } else {
      return fail(line, "unknown keyword");
    }
    // Catches leftovers after a line's fixed words, such as a third number on a size line.
    if (!lx.AtEnd()) return fail(line, "unexpected text at the end of the line");
  }
  // Found missing only after the last line, so the error carries that line's number. Caption, font
  // and style lines may be left out.
  if (!haveId) return fail(line, "the template has no dialog line");
  if (!haveSize) return fail(line, "the template has no size line");
  return true;
}

// Null or an empty string brings back the default, the program's own folder.
void AfxSetResourceFolder(const char* folder) {
  std::lock_guard<std::mutex> g(Lock());
  ResourceFolder() = folder ? folder : "";
}

CString AfxGetResourceFolder() {
  {
    std::lock_guard<std::mutex> g(Lock());
    if (!ResourceFolder().IsEmpty()) return ResourceFolder();
  }
  char path[4096];
  DWORD n = GetModuleFileName(path, sizeof path);
  CString p(path, static_cast<int>(n));
  int slash = p.ReverseFind('/');
  // "/opt/app/prog" gives "/opt/app"; a path without a slash gives the current folder.
  return slash >= 0 ? p.Left(slash) : CString(".");
}

bool LoadDialogTemplate(int id, CDialogTemplate* out, CTemplateError* error) {
  char name[64];
  std::snprintf(name, sizeof name, "/Dialog/%d.dlg", id);
  CString path = AfxGetResourceFolder() + name;
  std::string bytes;
  if (!vkui::ReadResourceFile(path, static_cast<size_t>(kMaxTemplateBytes), &bytes)) {
    if (error) {
      error->line = 0;
      error->message = "no template " + path;
    }
    return false;
  }
  bool ok = ParseDialogTemplate(bytes.data(), bytes.size(), out, error);
  // Set after parsing, because the parser resets the whole template; a refused template gets its
  // path too.
  out->source = path;
  // The number in the file name and the one on the dialog line must agree, so a copied file with
  // its old id is refused.
  if (ok && out->id != id) {
    if (error) {
      error->line = 1;
      error->message = "the file's dialog id differs from its name";
    }
    return false;
  }
  return ok;
}

std::vector<int> ListDialogTemplates() {
  std::vector<int> ids;
  CString folder = AfxGetResourceFolder() + "/Dialog";
  DIR* d = opendir(folder);
  if (!d) return ids;
  while (dirent* e = readdir(d)) {
    int id = 0;
    char tail[8] = {};
    // Reads up to four characters of the ending so that longer ones fail: "12.dlg" gives "dlg",
    // but "12.dlgx" gives "dlgx" and "12.dlg.bak" gives "dlg.".
    if (std::sscanf(e->d_name, "%d.%4s", &id, tail) == 2 && std::strcmp(tail, "dlg") == 0 && id > 0) ids.push_back(id);
  }
  closedir(d);
  // readdir promises no order.
  std::sort(ids.begin(), ids.end());
  return ids;
}

void AfxSetTextSource(AfxTextSource source) {
  std::lock_guard<std::mutex> g(Lock());
  g_textSource = source;
}

CString AfxLoadText(int number) {
  AfxTextSource source;
  {
    std::lock_guard<std::mutex> g(Lock());
    // Copied under the lock and called after it is released, so a source that calls back into
    // these functions does not deadlock.
    source = g_textSource;
  }
  CString text;
  if (source && source(number, &text)) return text;
  text.Format("#%d", number);
  return text;
}

// Number 0 is a text number as well; a negative one selects the literal.
CString AfxTemplateText(int number, const CString& literal) { return number >= 0 ? AfxLoadText(number) : literal; }
