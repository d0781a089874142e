#include "platform/ui/MenuResource.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ui/ResourceText.h"

using vkui::Lexer;
using vkui::ToInt;
using vkui::ToText;

namespace {

struct StateWord {
  const char* name;
  UINT bits;
};
const StateWord kStates[] = {
    {"grayed", MF_GRAYED},   {"disabled", MF_DISABLED}, {"checked", MF_CHECKED},
    {"radio", MFT_RADIOCHECK}, {"default", MF_DEFAULT},
};

struct KeyName {
  const char* name;
  WORD vk;
};
const KeyName kKeys[] = {
    {"Back", static_cast<WORD>(VK_BACK)},     {"Tab", static_cast<WORD>(VK_TAB)},
    {"Enter", static_cast<WORD>(VK_RETURN)},  {"Esc", static_cast<WORD>(VK_ESCAPE)},
    {"Space", static_cast<WORD>(VK_SPACE)},   {"PgUp", static_cast<WORD>(VK_PRIOR)},
    {"PgDn", static_cast<WORD>(VK_NEXT)},     {"End", static_cast<WORD>(VK_END)},
    {"Home", static_cast<WORD>(VK_HOME)},     {"Left", static_cast<WORD>(VK_LEFT)},
    {"Up", static_cast<WORD>(VK_UP)},         {"Right", static_cast<WORD>(VK_RIGHT)},
    {"Down", static_cast<WORD>(VK_DOWN)},     {"Ins", static_cast<WORD>(VK_INSERT)},
    {"Del", static_cast<WORD>(VK_DELETE)},    {"Plus", static_cast<WORD>(VK_OEM_PLUS)},
    {"Minus", static_cast<WORD>(VK_OEM_MINUS)}, {"Comma", static_cast<WORD>(VK_OEM_COMMA)},
    {"Period", static_cast<WORD>(VK_OEM_PERIOD)},
};

bool SameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// A key name (without modifiers) to its virtual key; 0 when unknown.
WORD KeyOf(const std::string& s) {
  if (s.size() == 1) {
    char c = s[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<WORD>(c);
    return 0;
  }
  int n = 0;
  if ((s[0] == 'F' || s[0] == 'f') && ToInt(s.substr(1), 1, 24, &n)) return static_cast<WORD>(VK_F1 + static_cast<UINT>(n) - 1);
  if (s.size() == 4 && strncasecmp(s.c_str(), "Num", 3) == 0 && s[3] >= '0' && s[3] <= '9') {
    return static_cast<WORD>(VK_NUMPAD0 + static_cast<UINT>(s[3] - '0'));
  }
  for (const KeyName& k : kKeys) {
    if (SameWord(s, k.name)) return k.vk;
  }
  return 0;
}

// "Ctrl+Shift+F5" to an entry's key and flags; false for an unknown part.
bool ParseKey(const std::string& spec, ACCEL* out) {
  out->fVirt = FVIRTKEY;
  out->key = 0;
  size_t start = 0;
  while (true) {
    size_t plus = spec.find('+', start);
    // "Ctrl++" is not written: the plus key is "Plus".
    std::string part = spec.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (part.empty()) return false;
    if (plus == std::string::npos) {
      out->key = KeyOf(part);
      return out->key != 0;
    }
    BYTE mod = SameWord(part, "Ctrl") ? FCONTROL : SameWord(part, "Shift") ? FSHIFT : SameWord(part, "Alt") ? FALT : 0;
    if (!mod || (out->fVirt & mod)) return false;
    out->fVirt = static_cast<BYTE>(out->fVirt | mod);
    start = plus + 1;
  }
}

// Walks the text line by line; `line` gets each line's lexer, false stops with the error.
template <class OnLine>
bool ForEachLine(const char* text, size_t size, CTemplateError* error, OnLine line) {
  const char* p = text;
  const char* end = text + size;
  int number = 0;
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    const char* eol = (stop > p && stop[-1] == '\r') ? stop - 1 : stop;
    ++number;
    Lexer lx{p, eol, true};
    if (!lx.AtEnd() && !line(lx, number, error)) {
      if (error) error->line = number;
      return false;
    }
    p = nl ? nl + 1 : end;
  }
  return true;
}

bool Fail(CTemplateError* e, const char* message) {
  if (e) e->message = message;
  return false;
}

// The "menu <id>" / "accelerators <id>" line.
bool Header(Lexer& lx, const char* word, int* id, CTemplateError* e) {
  std::string tok;
  bool q = false;
  if (!lx.Next(&tok, &q) || q || tok != word) return Fail(e, word == std::string("menu") ? "expected: menu <id>" : "expected: accelerators <id>");
  if (!lx.Next(&tok, &q) || q || !ToInt(tok, 1, 65535, id)) return Fail(e, "the resource id must be 1 to 65535");
  if (!lx.AtEnd()) return Fail(e, "unexpected words after the id");
  return true;
}

}  // namespace

bool ParseMenuTemplate(const char* text, size_t size, CMenuTemplate* out, CTemplateError* error) {
  *out = CMenuTemplate();
  if (error) *error = CTemplateError();
  if (size > static_cast<size_t>(kMaxMenuBytes)) return Fail(error, "the menu file is too large");
  std::vector<CMenuTemplateItem*> open;  // the popups being filled, innermost last
  int count = 0;
  bool header = false;
  bool ok = ForEachLine(text, size, error, [&](Lexer& lx, int line, CTemplateError* e) {
    if (!header) {
      header = true;
      return Header(lx, "menu", &out->id, e);
    }
    std::string word, tok;
    bool q = false;
    if (!lx.Next(&word, &q) || q) return Fail(e, "expected: item, separator, popup or end");
    std::vector<CMenuTemplateItem>& into = open.empty() ? out->items : open.back()->items;
    if (word == "end") {
      if (open.empty()) return Fail(e, "end without a popup");
      open.pop_back();
      return lx.AtEnd() ? true : Fail(e, "unexpected words after end");
    }
    if (++count > kMaxMenuItems) return Fail(e, "too many menu items");
    CMenuTemplateItem item;
    item.line = line;
    if (word == "separator") {
      item.kind = CMenuTemplateItem::kSeparator;
    } else if (word == "item" || word == "popup") {
      item.kind = word == "item" ? CMenuTemplateItem::kItem : CMenuTemplateItem::kPopup;
      if (item.kind == CMenuTemplateItem::kItem) {
        if (!lx.Next(&tok, &q) || q || !ToInt(tok, 1, 65535, &item.id)) return Fail(e, "a command id must be 1 to 65535");
      }
      if (!lx.Next(&tok, &q) || !ToText(tok, q, &item.textNumber, &item.text)) {
        return Fail(e, "expected a text: #number or \"text\"");
      }
      if (item.text.GetLength() > kMaxMenuText) return Fail(e, "the item's text is too long");
      while (lx.Next(&tok, &q)) {
        const StateWord* s = nullptr;
        for (const StateWord& w : kStates) {
          if (!q && tok == w.name) s = &w;
        }
        if (!s || item.kind == CMenuTemplateItem::kPopup) return Fail(e, "unknown state word");
        item.state |= s->bits;
      }
    } else {
      return Fail(e, "expected: item, separator, popup or end");
    }
    if (!lx.AtEnd()) return Fail(e, "unexpected words at the end of the line");
    into.push_back(std::move(item));
    if (into.back().kind == CMenuTemplateItem::kPopup) {
      if (static_cast<int>(open.size()) >= kMaxMenuDepth) return Fail(e, "popups nested too deep");
      open.push_back(&into.back());
    }
    return true;
  });
  if (!ok) return false;
  if (!header) return Fail(error, "the menu file is empty");
  if (!open.empty()) {
    if (error) {
      error->line = open.back()->line;
      error->message = "this popup has no end";
    }
    return false;
  }
  if (out->items.empty()) return Fail(error, "the menu has no items");
  return true;
}

bool ParseAccelTemplate(const char* text, size_t size, CAccelTemplate* out, CTemplateError* error) {
  *out = CAccelTemplate();
  if (error) *error = CTemplateError();
  if (size > static_cast<size_t>(kMaxMenuBytes)) return Fail(error, "the accelerator file is too large");
  bool header = false;
  bool ok = ForEachLine(text, size, error, [&](Lexer& lx, int, CTemplateError* e) {
    if (!header) {
      header = true;
      return Header(lx, "accelerators", &out->id, e);
    }
    std::string word, spec, cmd;
    bool q = false;
    if (!lx.Next(&word, &q) || q || word != "key") return Fail(e, "expected: key <keys> <command>");
    ACCEL a{};
    if (!lx.Next(&spec, &q) || q || !ParseKey(spec, &a)) return Fail(e, "unknown key");
    int id = 0;
    if (!lx.Next(&cmd, &q) || q || !ToInt(cmd, 1, 65535, &id)) return Fail(e, "a command id must be 1 to 65535");
    if (!lx.AtEnd()) return Fail(e, "unexpected words at the end of the line");
    a.cmd = static_cast<WORD>(id);
    for (const ACCEL& b : out->entries) {
      if (b.key == a.key && b.fVirt == a.fVirt) return Fail(e, "the key is given twice");
    }
    if (static_cast<int>(out->entries.size()) >= kMaxAccelEntries) return Fail(e, "too many keys");
    out->entries.push_back(a);
    return true;
  });
  if (!ok) return false;
  if (!header) return Fail(error, "the accelerator file is empty");
  if (out->entries.empty()) return Fail(error, "the table has no keys");
  return true;
}

namespace {
template <class T, class Parse>
bool LoadResource(int id, const char* ext, size_t limit, T* out, CTemplateError* error, Parse parse) {
  char name[64];
  std::snprintf(name, sizeof name, "/Menu/%d.%s", id, ext);
  CString path = AfxGetResourceFolder() + name;
  std::string bytes;
  if (!vkui::ReadResourceFile(path, limit, &bytes)) {
    if (error) {
      error->line = 0;
      error->message = "no resource " + path;
    }
    return false;
  }
  if (!parse(bytes.data(), bytes.size(), out, error)) {
    if (error) error->message = path + ": " + error->message;
    return false;
  }
  if (out->id != id) {
    if (error) {
      error->line = 1;
      error->message = path + ": the file's id differs from its name";
    }
    return false;
  }
  return true;
}

void AddItems(HMENU menu, const std::vector<CMenuTemplateItem>& items) {
  for (const CMenuTemplateItem& it : items) {
    CString text = AfxTemplateText(it.textNumber, it.text);
    switch (it.kind) {
      case CMenuTemplateItem::kSeparator:
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        break;
      case CMenuTemplateItem::kPopup: {
        HMENU sub = CreatePopupMenu();
        AddItems(sub, it.items);
        AppendMenu(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), text);
        break;
      }
      case CMenuTemplateItem::kItem:
        AppendMenu(menu, MF_STRING | it.state, static_cast<UINT_PTR>(it.id), text);
        break;
    }
  }
}
}  // namespace

bool LoadMenuTemplate(int id, CMenuTemplate* out, CTemplateError* error) {
  return LoadResource(id, "mnu", static_cast<size_t>(kMaxMenuBytes), out, error, ParseMenuTemplate);
}

bool LoadAccelTemplate(int id, CAccelTemplate* out, CTemplateError* error) {
  return LoadResource(id, "acc", static_cast<size_t>(kMaxMenuBytes), out, error, ParseAccelTemplate);
}

HMENU BuildMenu(const CMenuTemplate& t) {
  HMENU menu = CreateMenu();
  AddItems(menu, t.items);
  return menu;
}

HMENU LoadMenu(void*, UINT id) {
  CMenuTemplate t;
  if (!LoadMenuTemplate(static_cast<int>(id), &t)) return nullptr;
  return BuildMenu(t);
}

HACCEL LoadAccelerators(void*, UINT id) {
  CAccelTemplate t;
  if (!LoadAccelTemplate(static_cast<int>(id), &t)) return nullptr;
  return CreateAcceleratorTable(t.entries.data(), static_cast<int>(t.entries.size()));
}
