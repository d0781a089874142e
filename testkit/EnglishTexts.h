// What the English programs show, walked for texts that are not English: every item
// of a menu (popups included), every caption and control text of the dialog templates
// of a resource folder as the program's text source resolves them, and every entry of
// a text table. A text is not English when it holds a byte of 0x80 or above: in the
// programs' code page that is a double-byte (Chinese) character.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

namespace english_texts {

inline bool IsEnglish(const char* text) {
  for (const char* p = text; p != nullptr && *p != '\0'; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  return true;
}

// "where: text" for each item of the menu and its popups whose text is not English.
inline void WalkMenu(HMENU menu, const std::string& where, std::vector<std::string>* found) {
  for (int i = 0; menu != nullptr && i < ::GetMenuItemCount(menu); ++i) {
    char text[256] = {};
    ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const std::string here = where + "/" + std::to_string(i);
    if (!IsEnglish(text)) found->push_back(here + ": " + text);
    if (HMENU sub = ::GetSubMenu(menu, i)) WalkMenu(sub, here, found);
  }
}

// Every template of `folder`/Dialog: its caption and each control's text, numbered
// texts through `source` (as the program's dialogs look them up).
inline void WalkDialogs(const std::string& folder, AfxTextSource source, std::vector<std::string>* found,
                        int* walked) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(folder) / "Dialog", ec)) {
    if (entry.path().extension() != ".dlg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CDialogTemplate t;
    CTemplateError error;
    if (!ParseDialogTemplate(bytes.data(), bytes.size(), &t, &error)) {
      found->push_back(entry.path().string() + ": unreadable, line " + std::to_string(error.line));
      continue;
    }
    ++*walked;
    auto text = [&](int number, const CString& literal) {
      CString out = literal;
      if (number >= 0 && !(source != nullptr && source(number, &out))) out = literal;
      return out;
    };
    const std::string name = entry.path().filename().string();
    const CString caption = text(t.captionNumber, t.caption);
    if (!IsEnglish(caption)) found->push_back(name + " caption: " + caption.GetString());
    for (const CDialogItemTemplate& item : t.items) {
      const CString shown = text(item.textNumber, item.text);
      if (!IsEnglish(shown)) found->push_back(name + " " + std::to_string(item.id) + ": " + shown.GetString());
    }
  }
}

// Every entry ("number,text"; ';' starts a comment) of the text table file.
inline void WalkTextTable(const std::string& path, std::vector<std::string>* found, int* entries) {
  std::ifstream in(path, std::ios::binary);
  if (!in) found->push_back(path + ": missing");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t comma = line.find(',');
    if (line.empty() || line[0] == ';' || comma == std::string::npos) continue;
    ++*entries;
    if (!IsEnglish(line.c_str())) found->push_back(path + ": " + line);
  }
}

// The texts a running program shows, as its own text source gives them (a number the
// tables lack shows "#<number>", which is English).
inline bool ShownText(int number, CString* out) {
  *out = AfxLoadText(number);
  return true;
}

// What a started program shows that is not English: its menus, the dialog templates
// of its resource folder and of the shared one, its own text table and the shared one.
// `walked` counts the menus' items, the templates and the entries looked at.
inline std::vector<std::string> WalkProgram(const std::vector<HMENU>& menus, const std::string& resources,
                                            const std::string& programFolder, const std::string& ownTable,
                                            int* walked) {
  std::vector<std::string> found;
  int n = 0;
  for (size_t i = 0; i < menus.size(); ++i) {
    WalkMenu(menus[i], "menu " + std::to_string(i), &found);
    n += menus[i] != nullptr ? ::GetMenuItemCount(menus[i]) : 0;
  }
  WalkDialogs(resources, &ShownText, &found, &n);
  if (resources != programFolder) WalkDialogs(programFolder, &ShownText, &found, &n);
  if (!ownTable.empty()) WalkTextTable(resources + "/" + ownTable, &found, &n);
  WalkTextTable(programFolder + "/vekstr.edt", &found, &n);
  *walked = n;
  return found;
}

}  // namespace english_texts
