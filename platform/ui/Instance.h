// The link between the running programs of one user: each process that starts it
// listens on a local socket in the user's runtime folder (owner-only, peers of
// another user refused), served on the display thread. Registered messages posted to
// HWND_BROADCAST then reach the top-level windows of the other processes too (by the
// message's name, as each process numbers its own), and a second copy of a program
// can have the first copy's window brought forward (with the named mutex of
// Thread.h telling it that a first copy runs).
#pragma once
#include "platform/ui/WinDefs.h"

// Starts this process's end (the display must be running); false when the runtime
// folder or the socket cannot be had. Starting again is harmless.
bool StartProcessLink();
void StopProcessLink();

// Asks the other linked processes to restore and bring forward their top-level window
// that carries the window property `propertyName` (and that window's last shown
// popup); true when one did. Asks again every `retryMs` until `timeoutMs` has passed,
// for a first copy that has not finished starting.
bool BringForwardOtherInstance(const char* propertyName, DWORD timeoutMs = 0, DWORD retryMs = 100);

// What the link may carry: a message or property name of 1 to 255 bytes.
inline constexpr int kMaxLinkName = 255;
