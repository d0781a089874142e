// The style-information fields of the save and style folder dialogs (child template
// 145): labels, the season list, the [DesignInfo] defaults of Attribute.ini, the date,
// and the record built from what the user typed.
#pragma once
#include <cstdint>

#include "platform/core/String.h"
#include "shell/InfoDB.h"

class CWnd;

enum : int {
  kIdInfoGroup = 1003, kIdInfoDate = 1035, kIdInfoStyle = 1024, kIdInfoDateLabel = 1044,
  kIdInfoStyleLabel = 1039, kIdInfoSortLabel = 1042, kIdInfoSeasonLabel = 1041, kIdInfoNoteLabel = 1043,
  kIdInfoAuthorLabel = 1040, kIdInfoSort = 1027, kIdInfoSeason = 1017, kIdInfoNote = 1028, kIdInfoAuthor = 1025,
};
// Every control of the group but the group box, for moving them with it.
inline constexpr int kInfoGroupControls[] = {kIdInfoStyleLabel, kIdInfoStyle, kIdInfoAuthorLabel, kIdInfoAuthor,
                                             kIdInfoSortLabel, kIdInfoSort, kIdInfoSeasonLabel, kIdInfoSeason,
                                             kIdInfoNoteLabel, kIdInfoNote, kIdInfoDateLabel, kIdInfoDate};
inline constexpr int kInfoGroupControlCount = static_cast<int>(sizeof kInfoGroupControls / sizeof kInfoGroupControls[0]);

// The byte limits of what the dialogs store.
inline constexpr int kStyleBytes = 30, kAuthorBytes = 30, kSortBytes = 18, kNoteBytes = 18;

// Where a program's template 145 puts the group and which texts its group box and
// date label take (0: the template's own).
struct SStyleFieldTexts {
  int group = kIdInfoGroup;
  int groupText = 27;
  int dateLabelText = 0;
};
// The import program's: group 1001 without a caption, the date label from text 27.
inline constexpr SStyleFieldTexts kImportStyleFieldTexts{1001, 0, 27};

// Labels and the group's caption from the text table; the four seasons in the list.
void SetStyleFieldLabels(CWnd* dialog, const SStyleFieldTexts& texts = SStyleFieldTexts());
// The text under an open dialog's preview: a line "label: value\n" for each field
// that is set (author, style, category, season 0 to 3 as texts 28 to 31, note).
CString StyleInfoText(const StyleInfoRecord& record);
// The [DesignInfo] defaults (Style, Author, Season with 0 when absent, Sort, Note).
StyleInfoRecord ReadDesignDefaults();
// The record's texts in the boxes, its season selected (none outside 0 to 3), and
// today's date as "%d-%d-%d".
void FillStyleFields(CWnd* dialog, const StyleInfoRecord& record);
// Whether the style and the author box hold text: 0 both, else the text number of the
// message for the first empty one (20061 style, 20062 author).
int MissingStyleField(CWnd* dialog);
// The record of the boxes: texts cut at character boundaries to their limits, the
// season index (-1 with none selected), the path; items zero. False when the path
// does not fit the record.
bool BuildStyleRecord(CWnd* dialog, const char* path, StyleInfoRecord* record);
// The record's fields as the next save's defaults.
void WriteDesignDefaults(const StyleInfoRecord& record);
// Appends the record to the program folder's InfoDB.dat; a failure is told with
// text 32300 and answers false.
bool AppendToStyleIndex(const StyleInfoRecord& record);
