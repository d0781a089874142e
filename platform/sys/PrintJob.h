// Jobs for the print system (CUPS): a document's bytes sent to a named queue as one
// job, through the print system's own client library, so that queue names, titles
// and paths travel as data in its requests and no command line is ever built.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Document formats the queues are told.
inline constexpr const char* kPrintFormatRaw = "application/vnd.cups-raw";
inline constexpr const char* kPrintFormatPdf = "application/pdf";

// Whether the name can be a print queue's: 1 to 127 bytes, none of them a control
// character, blank, '/', '\\', '#', '\'' or '"'.
bool IsPrintQueueName(const char* name);
// Whether the print system knows a queue of that name.
bool PrintQueueExists(const char* queue);
// The default queue's name, empty when there is none.
std::string DefaultPrintQueue();
// Sends the bytes as one job titled `title`; false with the print system's reason
// (empty when it gave none) when the job cannot be made or fails part way (a job
// whose bytes did not all arrive is cancelled, not ended).
// `copies` above 1 asks the queue for that many copies.
bool SubmitPrintJob(const char* queue, const char* title, const char* format, const void* data, size_t size,
                    std::string* reason, int copies = 1);
// The names of the queues the print system offers, in its order.
std::vector<std::string> PrintQueues();
