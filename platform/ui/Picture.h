// Pictures of windows, for tests and screenshots: a window with its visible children
// as the display shows it.
#pragma once
#include <vector>

#include "platform/ui/WinDefs.h"

// Writes the window's picture as PNG; false when the window is dead or the file fails.
bool WriteWindowPng(HWND hwnd, const char* path);
// The whole picture as COLORREF values, row by row (empty for a dead window).
std::vector<DWORD> GetWindowPixels(HWND hwnd, int* width, int* height);
// A pixel of the window's picture as 0x00BBGGRR (a COLORREF), 0xFFFFFFFF outside.
DWORD GetWindowPixel(HWND hwnd, int x, int y);
