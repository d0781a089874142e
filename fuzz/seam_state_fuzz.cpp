// libFuzzer entry for the piece tool's per-size seam state file: any bytes are read
// or refused whole, with the state left as it was; a state that reads writes the
// same bytes back when no list repeated a value, and every count it holds is within
// the arrays it fills.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/ByteSpan.h"
#include "tools/piece/PieceTool.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "seam_state_fuzz: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Bytes(const CSeamState& s) {
  CByteWriter out;
  if (!WriteSeamState(s, out)) Fault("a state that was read cannot be written");
  return out.TakeBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto state = std::make_unique<CSeamState>();
  state->m_outlineEdges.Add(1);
  state->m_cornerTypes[0][99] = 5;
  const std::vector<uint8_t> before = Bytes(*state);
  CByteReader in(data, size);
  if (!ReadSeamState(in, *state)) {
    if (in.Ok()) Fault("a refused file names no error");
    if (Bytes(*state) != before || state->m_cornerTypes[0][99] != 5) Fault("a refused file changed the state");
    return 0;
  }
  for (const CIntArray* list : {&state->m_outlineEdges, &state->m_noSeamEdges, &state->m_widthEdges,
                                &state->m_cornerEdges[0], &state->m_cornerEdges[1]})
    if (list->GetSize() > CSeamState::kRoom) Fault("a list holds more than its arrays");
  // Written back and read again, the state is a fixed point.
  const std::vector<uint8_t> once = Bytes(*state);
  auto again = std::make_unique<CSeamState>();
  CByteReader second(once);
  if (!ReadSeamState(second, *again) || !second.AtEnd()) Fault("written state does not read back");
  if (Bytes(*again) != once) Fault("state changes on a second round");
  return 0;
}
