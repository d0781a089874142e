/*
 * Carries style information between dialog controls, a StyleInfoRecord, the [DesignInfo] section
 * of the attribute ini and the style index. Defaults read from the ini fill the boxes, the boxes
 * are turned back into a record, and that record can become the next defaults and a new index
 * entry. No state is kept here between calls: the dialog, the ini and the index file hold it all.
 * The season list must be filled before a season is selected, because the selection goes by list
 * position.
 */
#include "shell/StyleInfoFields.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"
#include "shell/FileDialogLayout.h"

namespace {

constexpr int kTextSeasonFirst = 28;
constexpr int kTextIndexNotWritten = 32300;

CString BoxText(CWnd* dialog, int id) {
  CString t;
  dialog->GetDlgItemText(id, t);
  return t;
}

void ReadText(const char* key, char* field, size_t size) {
  char value[260] = {};
  // A value longer than the buffer is cut to 259 characters by this call; the second cut then
  // brings it down to the field, with size - 1 as the limit so that one byte stays free.
  GetPrivateProfileString("DesignInfo", key, "", value, sizeof value, ProgramAttributeIni());
  CutTextAtCharacter(value, size - 1, field);
}

}  // namespace

void SetStyleFieldLabels(CWnd* dialog, const SStyleFieldTexts& texts) {
  const struct {
    int id, text;
  } labels[] = {{kIdInfoStyleLabel, 851}, {kIdInfoAuthorLabel, 969},    {kIdInfoSortLabel, 25},
                {kIdInfoNoteLabel, 823},  {kIdInfoSeasonLabel, 26},     {texts.group, texts.groupText},
                {kIdInfoDateLabel, texts.dateLabelText}};
  // An entry with text 0 is passed over and keeps the template's caption. With
  // kImportStyleFieldTexts this happens to group 1001, while the date label gets text 27.
  for (const auto& l : labels)
    if (l.text != 0) dialog->SetDlgItemText(l.id, AfxLoadText(l.text));
  // Emptying the list first keeps a repeated call from adding the seasons twice. The position in
  // the list is the season number of the record.
  HWND seasons = ::GetDlgItem(dialog->m_hWnd, kIdInfoSeason);
  ::SendMessage(seasons, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < 4; ++i) {
    const CString t = AfxLoadText(kTextSeasonFirst + i);
    ::SendMessage(seasons, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.GetString()));
  }
}

CString StyleInfoText(const StyleInfoRecord& r) {
  // strnlen stops at the field's size, so a field filled to its last byte without a terminator is
  // still read within its bounds.
  auto field = [](const char* text, size_t size) { return CString(std::string(text, strnlen(text, size)).c_str()); };
  CString out;
  auto line = [&](int label, const CString& value) {
    if (!value.IsEmpty()) out += AfxLoadText(label) + ": " + value + "\n";
  };
  line(969, field(r.author, sizeof r.author));
  line(80012, field(r.style, sizeof r.style));
  line(80017, field(r.sort, sizeof r.sort));
  if (r.season >= 0 && r.season <= 3) line(26, AfxLoadText(kTextSeasonFirst + r.season));
  line(823, field(r.note, sizeof r.note));
  return out;
}

StyleInfoRecord ReadDesignDefaults() {
  StyleInfoRecord r;
  ReadText("Style", r.style, sizeof r.style);
  ReadText("Author", r.author, sizeof r.author);
  r.season = static_cast<int16_t>(GetPrivateProfileInt("DesignInfo", "Season", 0, ProgramAttributeIni()));
  ReadText("Sort", r.sort, sizeof r.sort);
  ReadText("Note", r.note, sizeof r.note);
  return r;
}

void FillStyleFields(CWnd* dialog, const StyleInfoRecord& r) {
  auto text = [](const char* field, size_t size) { return CString(std::string(field, strnlen(field, size)).c_str()); };
  dialog->SetDlgItemText(kIdInfoStyle, text(r.style, sizeof r.style));
  dialog->SetDlgItemText(kIdInfoAuthor, text(r.author, sizeof r.author));
  dialog->SetDlgItemText(kIdInfoSort, text(r.sort, sizeof r.sort));
  dialog->SetDlgItemText(kIdInfoNote, text(r.note, sizeof r.note));
  // CB_SETCURSEL with -1 clears the selection, so a season such as 7 leaves the box empty instead
  // of choosing a wrong entry.
  const int season = r.season >= 0 && r.season <= 3 ? r.season : -1;
  ::SendDlgItemMessage(dialog->m_hWnd, kIdInfoSeason, CB_SETCURSEL, static_cast<WPARAM>(season), 0);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  // tm_year counts from 1900 and tm_mon from 0: year 124, month 2, day 5 gives "2024-3-5", without
  // leading zeros.
  std::snprintf(date, sizeof date, "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  dialog->SetDlgItemText(kIdInfoDate, date);
}

int MissingStyleField(CWnd* dialog) {
  if (BoxText(dialog, kIdInfoStyle).IsEmpty()) return 20061;
  if (BoxText(dialog, kIdInfoAuthor).IsEmpty()) return 20062;
  return 0;
}

bool BuildStyleRecord(CWnd* dialog, const char* path, StyleInfoRecord* record) {
  StyleInfoRecord r;
  CutTextAtCharacter(BoxText(dialog, kIdInfoStyle), kStyleBytes, r.style);
  CutTextAtCharacter(BoxText(dialog, kIdInfoAuthor), kAuthorBytes, r.author);
  CutTextAtCharacter(BoxText(dialog, kIdInfoSort), kSortBytes, r.sort);
  CutTextAtCharacter(BoxText(dialog, kIdInfoNote), kNoteBytes, r.note);
  r.season = static_cast<int16_t>(::SendDlgItemMessage(dialog->m_hWnd, kIdInfoSeason, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected; other values outside the
  // list become -1 too.
  if (r.season < 0 || r.season > 3) r.season = -1;
  // The record is built in a local and copied out only after the path is accepted, so a false
  // result leaves the caller's record as it was.
  if (!SetRecordPath(&r, path)) return false;
  *record = r;
  return true;
}

void WriteDesignDefaults(const StyleInfoRecord& r) {
  const CString ini = ProgramAttributeIni();
  WritePrivateProfileString("DesignInfo", "Style", r.style, ini);
  WritePrivateProfileString("DesignInfo", "Author", r.author, ini);
  char season[16];
  std::snprintf(season, sizeof season, "%d", r.season);
  WritePrivateProfileString("DesignInfo", "Season", season, ini);
  WritePrivateProfileString("DesignInfo", "Sort", r.sort, ini);
  WritePrivateProfileString("DesignInfo", "Note", r.note, ini);
}

bool AppendToStyleIndex(const StyleInfoRecord& record) {
  char path[260];
  CInfoDB::DefaultPath(path);
  CInfoDB db;
  db.LoadFrom(path);  // a missing index loads nothing and is made by the save
  db.AddRecord(record);
  if (db.SaveTo(path)) return true;
  CString message = AfxLoadText(kTextIndexNotWritten);
  const int at = message.Find("%s");
  // The path is spliced in place of the first "%s" rather than formatted, so percent signs in it
  // stay plain text. A message without the mark is shown unchanged.
  if (at >= 0) message = message.Left(at) + path + message.Mid(at + 2);
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  return false;
}
