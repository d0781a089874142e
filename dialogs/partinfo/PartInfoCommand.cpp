// The part information commands' dialogs; see PartInfoCommand.h.
#include "dialogs/partinfo/PartInfoCommand.h"

#include "dialogs/partinfo/PartInfoDlg.h"
#include "dialogs/partinfo/PartInfoSheetDlg.h"
#include "platform/ui/DialogTemplate.h"
#include "tools/grading/SplitInfo.h"

namespace {

constexpr int kTextMergeQuestion = 39005;

}  // namespace

void GroupFromSplitRecord(const SplitRecord& record, CPartInfoGroup& group) {
  // Cleared first because the pieces are appended below to whatever the group already holds.
  group.Clear();
  group.m_name = record.name.c_str();
  // One factor per region number; a negative count is raised to 0 first, since as a size_t it
  // would become huge.
  group.m_factors.assign(static_cast<size_t>(std::max(0, record.maxPartCount)), 0.0f);
  group.m_totalLength = record.totals[5];
  for (const PieceSplitRecord& r : record.pieces) {
    auto piece = std::make_unique<CPartInfoPiece>();
    piece->m_name = r.pieceName.c_str();
    piece->m_mainArea = r.outline1Area;
    piece->m_secondArea = r.outline2Area;
    piece->m_regions = r.parts;
    piece->m_areas = r.partAreas;
    // Keeps one area pair per region: 3 regions with 2 measured areas get (0, 0) as the third
    // pair, and surplus pairs are dropped.
    piece->m_areas.resize(piece->m_regions.size(), {0.0f, 0.0f});
    if (r.group) piece->m_shapes.CopyFrom(*r.group);
    group.m_pieces.push_back(std::move(piece));
  }
  group.Total(false);
}

// Only the first group of the same name is offered. With "Front" and "FRONT" in the sheet and
// "front" coming in, a no about "Front" ends the search and a third group is appended; an empty
// name or an empty `ask` also appends.
void KeepPartInfoGroup(const CPartInfoGroup& group, bool askMerge, CPartInfoSheet& sheet,
                       const std::function<bool(const char*)>& ask) {
  if (askMerge && !group.m_name.IsEmpty()) {
    for (const auto& same : sheet.m_groups) {
      if (!same || same->m_name.CompareNoCase(group.m_name) != 0) continue;
      if (ask && ask(AfxLoadText(kTextMergeQuestion).GetString())) {
        same->Merge(group);
        return;
      }
      break;
    }
  }
  auto copy = std::make_unique<CPartInfoGroup>();
  copy->CopyFrom(group);
  sheet.m_groups.push_back(std::move(copy));
}

int RunPartInfoCommand(CWnd* parent, const SplitRecord& record, bool askMerge, CPartInfoSheet& sheet,
                       const std::function<bool(const char*)>& ask) {
  CPartInfoDlg dlg(parent);
  GroupFromSplitRecord(record, dlg.m_group);
  if (dlg.DoModal() != IDOK) return 0;
  KeepPartInfoGroup(dlg.m_group, askMerge, sheet, ask);
  RunPartInfoSheetDialog(parent, sheet);
  return 1;
}

void RunPartInfoSheetDialog(CWnd* parent, CPartInfoSheet& sheet) {
  CPartInfoSheetDlg dlg(parent);
  // The dialog works on the caller's sheet itself, so edits stay whichever way it closes.
  dlg.m_sheet = &sheet;
  dlg.DoModal();
}
