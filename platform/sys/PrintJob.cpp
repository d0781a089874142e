/*
 * Checks queue names, lists queues and sends print jobs through the CUPS client library, on its
 * default connection. A job is made first, then its one document is started, written and finished,
 * in that order, since these calls carry on from one another on the same connection. When a step
 * fails, CUPS's last error text becomes the reason.
 */
#include "platform/sys/PrintJob.h"

#include <cups/cups.h>

#include <cstring>
#include <string>

namespace {

bool Fail(std::string* reason) {
  const char* r = cupsLastErrorString();
  if (reason) *reason = r ? r : "";
  return false;
}

constexpr size_t kMaxQueueName = 127;

}  // namespace

bool IsPrintQueueName(const char* name) {
  if (name == nullptr) return false;
  const size_t length = std::strlen(name);
  if (length == 0 || length > kMaxQueueName) return false;
  for (size_t i = 0; i < length; ++i) {
    // Read as unsigned so that bytes from 0x80 up, as in a UTF-8 name, are not taken for negative
    // values below the blank.
    const auto c = static_cast<unsigned char>(name[i]);
    if (c <= ' ' || c == 0x7F || std::strchr("/\\#'\"", c) != nullptr) return false;
  }
  return true;
}

bool PrintQueueExists(const char* queue) {
  // CUPS takes a null name as a request for the default queue, so it must not get that far.
  if (!queue || !*queue) return false;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue, nullptr);
  if (!dest) return false;
  cupsFreeDests(1, dest);
  return true;
}

std::string DefaultPrintQueue() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return std::string();
  std::string name = dest->name ? dest->name : "";
  cupsFreeDests(1, dest);
  return name;
}

bool SubmitPrintJob(const char* queue, const char* title, const char* format, const void* data, size_t size,
                    std::string* reason, int copies) {
  if (reason) reason->clear();
  cups_option_t* options = nullptr;
  int count = 0;
  if (copies > 1) count = cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue, title, count, options);
  cupsFreeOptions(count, options);
  if (job == 0) return Fail(reason);
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue, job, title, format, 1) != HTTP_STATUS_CONTINUE) {
    // The reason is taken before the cancel, whose own result would replace CUPS's last error.
    Fail(reason);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue, job, 0);
    return false;
  }
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, static_cast<const char*>(data), size) != HTTP_STATUS_CONTINUE) {
    Fail(reason);
    cupsFinishDocument(CUPS_HTTP_DEFAULT, queue);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue, job, 0);
    return false;
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue) > IPP_STATUS_OK_EVENTS_COMPLETE) return Fail(reason);
  return true;
}

std::vector<std::string> PrintQueues() {
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    // An entry with an instance is a saved set of options for a queue, not another queue, so its
    // name would be listed twice.
    if (dests[i].instance == nullptr && dests[i].name) out.push_back(dests[i].name);
  }
  cupsFreeDests(n, dests);
  return out;
}
