// libFuzzer entry for the DXF import parameters: any bytes as "$$dxfin.par". A file
// of 62 bytes or more loads and writes back its first 62 bytes bit for bit; a
// shorter one changes no member.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exchange/ImportParameters.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "dxf_in_par_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDxfInPar par;
  par.m_unit = 77;
  CByteReader in(data, size);
  const bool loaded = par.Serialize(in);
  if (loaded != (size >= kDxfInParBytes)) Fault("a load that disagrees with the size");
  if (!loaded) {
    if (par.m_unit != 77) Fault("a short file changed a member");
    return 0;
  }
  CByteWriter out;
  par.Serialize(out);
  if (out.Size() != kDxfInParBytes || std::memcmp(out.Data(), data, kDxfInParBytes) != 0)
    Fault("the members write other bytes than they were read from");
  return 0;
}
