// libFuzzer entry for the print manager's job file names: any bytes as a file name go
// through the job name, sender and date readers without fault, each part is a piece
// of the name or the fallback, and a name in the writers' own form comes back whole
// from its three parts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "programs/lorn/LornView.h"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& name) {
  std::fprintf(stderr, "job_names_fuzz: %s for \"%s\"\n", what, name.c_str());
  std::abort();
}

bool PieceOf(const CString& part, const std::string& name) {
  return part == CLornView::kFallbackName || name.find(part.GetString()) != std::string::npos;
}

// "[job][sender]<seconds>.plt" with bracket-free parts and a plain decimal count.
bool WritersForm(const std::string& name, std::string* job, std::string* sender, long long* seconds) {
  if (name.size() < 8 || name[0] != '[' || name.compare(name.size() - 4, 4, ".plt") != 0) return false;
  const size_t a = name.find(']');
  if (a == std::string::npos || a + 1 >= name.size() || name[a + 1] != '[') return false;
  const size_t b = name.find(']', a + 2);
  if (b == std::string::npos) return false;
  *job = name.substr(1, a - 1);
  *sender = name.substr(a + 2, b - a - 2);
  if (job->find_first_of("[]") != std::string::npos || sender->find_first_of("[]") != std::string::npos) return false;
  const std::string digits = name.substr(b + 1, name.size() - 4 - b - 1);
  if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  *seconds = std::atoll(digits.c_str());
  // Dates the time conversion can give back: 1970 to 2100.
  return *seconds <= 4102444800LL;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone without daylight saving: every date text names one second.
  setenv("TZ", "UTC", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 512) return 0;
  std::string name(reinterpret_cast<const char*>(data), size);
  name.resize(std::strlen(name.c_str()));  // a file name ends at its first zero byte
  const time_t now = 1800000000;
  const CString job = CLornView::JobNameOf(name.c_str());
  const CString sender = CLornView::SenderOf(name.c_str());
  const CString when = CLornView::JobTimeOf(name.c_str(), now);
  if (!PieceOf(job, name)) Fault("the job name is no piece of the name", name);
  if (!PieceOf(sender, name)) Fault("the sender is no piece of the name", name);
  const CString rebuilt = CLornView::BuildJobFileName(job, sender, when);
  if (!when.IsEmpty() && rebuilt.IsEmpty()) Fault("a shown date does not read back", name);
  std::string j, s;
  long long seconds = 0;
  if (WritersForm(name, &j, &s, &seconds)) {
    if (job != j.c_str() || sender != s.c_str()) Fault("the parts of a writer's name are wrong", name);
    if (rebuilt != name.c_str()) Fault("a writer's name does not come back whole", name);
  }
  return 0;
}
