// The part information commands' dialogs: the group the grading engine measured on
// the pattern shown in the part information dialog, on OK added to (or merged into)
// the grading window's sheet, then the sheet dialog on that sheet.
#pragma once
#include <functional>

#include "dialogs/partinfo/PartInfo.h"

class CWnd;
struct SplitRecord;

// The group of a measured record: its pieces with their outline areas, regions and
// shapes, a factor of 0 for every region number, the outline totals and length.
void GroupFromSplitRecord(const SplitRecord& record, CPartInfoGroup& group);

// The dialog over the record's group; on OK the group goes to the end of the sheet,
// or, with `askMerge` and a sheet group of the same name (case ignored), into that
// group when `ask` (text 39005) says yes; then the sheet dialog runs. 1 after OK, 0
// after Cancel (nothing added, nothing opened).
int RunPartInfoCommand(CWnd* parent, const SplitRecord& record, bool askMerge, CPartInfoSheet& sheet,
                       const std::function<bool(const char*)>& ask);
// The sheet dialog on the sheet (menu command 14813).
void RunPartInfoSheetDialog(CWnd* parent, CPartInfoSheet& sheet);
// The group put into the sheet as a part information command does after OK.
void KeepPartInfoGroup(const CPartInfoGroup& group, bool askMerge, CPartInfoSheet& sheet,
                       const std::function<bool(const char*)>& ask);
