// Compress and mail: a folder of the project tree packed as a zip archive in a
// private temporary folder (never beside the folder itself) and handed to the
// desktop's mail program as the attachment of a new message through xdg-email,
// started with an argument vector. The temporary folders go when the studio ends.
#pragma once
#include <string>
#include <vector>

class CWnd;

// Packs `folder` into "<private folder>/<label>.zip" (label: the folder's last name
// when empty); the archive's path, or empty with `error` set.
std::string PackFolderForMail(const std::string& folder, const std::string& label, std::string* error);
// The argument vector that opens a new message with `archive` attached; empty when
// the desktop has no xdg-email.
std::vector<std::string> MailCommand(const std::string& archive);
// The command: pack, start the mail program, say what failed.
void CompressAndMail(CWnd* parent, const char* folder, const char* label);
