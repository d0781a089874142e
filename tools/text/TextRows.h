// The text tool's and the mark tool's operations as the command rows of the text
// group: each row bound to the tool's method, with the mode the method takes at the
// row's lowest second (its further seconds count on from it). The text group finds
// the row of a finished command's record and calls the tool through these tables.
#pragma once
#include <cstdint>

#include "base/RecordLayout.h"
#include "control/CommandRows.h"
#include "tools/text/MarkTool.h"
#include "tools/text/TextTool.h"

// The inputs of one text or symbol row.
struct TextRowCall {
  int16_t mode = 0;
  CGeoRef* refs = nullptr;            // the command's references, or a symbol's placement
  CGeoRef* result = nullptr;          // a placement's result
  const uint8_t* record = nullptr;    // a symbol dialog's record, as read
  const char* name = nullptr;         // the symbol a replacement takes
};

struct TextToolRow {
  CommandRows::Row row;
  int16_t mode;
  int16_t (*run)(CTextTool& tool, CToolController& c, const TextRowCall& call);
};
struct MarkToolRow {
  CommandRows::Row row;
  int16_t (*run)(CMarkTool& tool, CToolController& c, const TextRowCall& call);
};

namespace TextRows {
using R = CommandRows::Row;
using C = CToolController;
using K = const TextRowCall&;
inline constexpr TextToolRow kTextRows[] = {
    {R::kInputText, 0, [](CTextTool& t, C& c, K k) { return t.InputText(c, k.refs); }},
    {R::kEditText, 1, [](CTextTool& t, C& c, K k) { return t.EditTexts(k.mode, c, k.refs); }},
    {R::kTextTable, 0, [](CTextTool& t, C& c, K k) { return t.LayoutTextTable(c, k.refs); }},
};
inline constexpr MarkToolRow kMarkRows[] = {
    // The placement's three references: place, direction and range.
    {R::kPlaceSymbols,
     [](CMarkTool& t, C& c, K k) { return t.PlaceSymbols(k.result, c, k.record, k.refs[0], k.refs[1], k.refs[2]); }},
    // The symbol's size is the record's first size (a float); the picked symbols are
    // the first reference.
    {R::kReplaceSymbols,
     [](CMarkTool& t, C& c, K k) {
       const float size = k.record != nullptr ? RecF32(k.record, SymbolParams::kSizes) : 0;
       return t.ReplaceSymbols(c, k.mode, k.refs[0], k.name, size);
     }},
};
}  // namespace TextRows
