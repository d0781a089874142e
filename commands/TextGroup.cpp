// Group 3: the text tool's operations, and the mark tool's symbols, whose record the
// group reads and whose placement references it chooses itself.
#include <cstring>

#include "commands/CommandGroups.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "draw/SymbolLibrary.h"
#include "tools/text/TextRows.h"

namespace {

constexpr size_t kSymbolRecord = 458;
constexpr size_t kSymbolName = 200;

// What a slot holds for the first size: a joined slot's first component, the first
// component when that is a run of its own (one value a size), else the slot itself (a
// live command's picks, which stand for every size).
CGeoRef FirstSizeValue(CGeoRef slot) {
  const CGeoRef first = g_geometry.GetComponents(slot, 1, 1);
  if (slot.kind == kRefJoined || first.kind == kRefComposite || first.kind == kRefJoined) return first;
  return slot;
}
bool HasFirst(CGeoRef slot) { return CGeometryEngine::GetComponentCount(FirstSizeValue(slot)) != 0; }
bool HasTwo(CGeoRef slot) { return CGeometryEngine::GetComponentCount(FirstSizeValue(slot)) == 2; }

// The placement references of a symbol: by the library word, the placement kind and
// the loaded symbol's flag; false when they fail their test (nothing is placed).
bool ChoosePlacement(const CParRecord& record, bool flagSet, const CGeoRef* refs, CGeoRef out[3]) {
  auto take = [&](std::initializer_list<int> slots, bool ok) {
    int i = 0;
    for (int s : slots) out[i++] = refs[s];
    return ok;
  };
  if (record.Word(0) == 2) return take({5}, HasTwo(refs[5]));
  switch (record.Word(2)) {
    case 0: return flagSet ? take({3, 4}, HasFirst(refs[3]) && HasFirst(refs[4])) : take({2}, HasFirst(refs[2]));
    case 1: return flagSet ? take({6, 7}, HasFirst(refs[6]) && HasFirst(refs[7])) : take({5}, HasTwo(refs[5]));
    case 2:
      return flagSet ? take({10, 12, 11}, HasFirst(refs[10]) && HasFirst(refs[12]) && HasFirst(refs[11]))
                     : take({8, 9}, HasFirst(refs[8]) && HasFirst(refs[9]));
    default: return false;  // no placement is defined for another kind
  }
}

std::string NameOf(const CParRecord& record) {
  const char* at = reinterpret_cast<const char*>(record.Bytes().data() + kSymbolName);
  return std::string(at, strnlen(at, kSymbolRecord - kSymbolName - 2));
}

// A symbol placed by the record's library, kind and the symbol's flag; nothing when
// the command's references fail the placement's test. Done whatever the tool did.
int16_t PlaceSymbols(CDesignController& c, CMarkTool& tool, CGeoRef* refs) {
  CParRecord record(kSymbolRecord);
  record.Read(11109);
  CSymbolItem symbol;
  const std::string name = NameOf(record);
  symbol.SetName(name.c_str());
  const bool loaded = symbol.LoadSymbolLibrary(record.Word(0) + 1) == 0;
  CGeoRef placement[3];
  // The symbol's directional byte, not its kind (every loaded symbol has a kind).
  if (!ChoosePlacement(record, loaded && symbol.m_attributes[2] != 0, refs, placement)) return GroupResult::kDone;
  CGeoRef placed;
  TextRowCall call;
  call.refs = placement;
  call.result = &placed;
  call.record = record.Bytes().data();
  BindingOf(CommandRows::Row::kPlaceSymbols, TextRows::kMarkRows)->run(tool, c, call);
  return GroupResult::kDone;
}

// The picked symbols given the record's symbol; the view is redrawn whatever the
// mark tool did.
int16_t ReplaceSymbols(CDesignController& c, CMarkTool& tool, CGeoRef* refs, CGroupWindowPort* windows) {
  CParRecord record(kSymbolRecord);
  record.Read(11107);
  const std::string name = NameOf(record);
  TextRowCall call;
  call.mode = record.Word(0);
  call.refs = refs;
  call.name = name.c_str();
  // The size at offset 6 is a float: the tool's row reads it from the record.
  call.record = record.Bytes().data();
  const int16_t result = ToolOutcome(BindingOf(CommandRows::Row::kReplaceSymbols, TextRows::kMarkRows)->run(tool, c, call));
  if (windows != nullptr) windows->RedrawView();
  return result;
}

static_assert(BindsEveryRow(3, 1, TextRows::kTextRows));
static_assert(BindsEveryRow(3, 2, TextRows::kMarkRows));

}  // namespace

int16_t CTextGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  const CommandRows::CommandRow* named = NamedRow(c, 3, first, second);
  if (named == nullptr) return GroupResult::kDone;
  if (const TextToolRow* row = BindingOf(named->row, TextRows::kTextRows)) {
    if (!Present(c, m_tools.text, "text tool")) return GroupResult::kDone;
    TextRowCall call;
    call.mode = static_cast<int16_t>(row->mode + (second - named->secondLow));
    call.refs = refs;
    return ToolOutcome(row->run(*m_tools.text, c, call));
  }
  if (!Present(c, m_tools.mark, "mark tool")) return GroupResult::kDone;
  if (named->row == CommandRows::Row::kPlaceSymbols) return PlaceSymbols(c, *m_tools.mark, refs);
  return ReplaceSymbols(c, *m_tools.mark, refs, m_tools.windows);
}
