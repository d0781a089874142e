// Cursors: the stock shapes (IDC_ARROW ...) and our own 32 x 32 monochrome cursors,
// each an AND mask and an XOR mask (one bit a pixel, rows of 4 bytes, the leftmost
// pixel in the high bit) with a hot spot, as the system draws them: AND 1 XOR 0
// leaves the screen, AND 0 XOR 0 is black, AND 0 XOR 1 white, AND 1 XOR 1 inverts.
// The program's own cursors are authored as text (Cursor/Cursors.txt in the program
// folder, format in data/README.md) and loaded by resource number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/WinDefs.h"

inline constexpr int kCursorSize = 32;
inline constexpr int kCursorMaskBytes = kCursorSize * kCursorSize / 8;

struct SCursorForm {
  int id = 0;            // resource number
  CString name;          // what it shows, for people reading the source
  int hotX = 0, hotY = 0;
  uint8_t andMask[kCursorMaskBytes] = {};
  uint8_t xorMask[kCursorMaskBytes] = {};
};

// Why a cursor text was refused, with its 1-based line (0: the text as a whole).
struct SCursorError {
  int line = 0;
  std::string message;
};

// Reads cursor text; false with the error at the first fault, nothing kept then.
bool ParseCursorText(const std::string& text, std::vector<SCursorForm>* out, SCursorError* error);
// The pixel at (x, y) of a form: '.' screen, '#' black, 'o' white, '~' inverted.
char CursorPixel(const SCursorForm& form, int x, int y);

// Turns a resource number into the name argument of LoadCursor.
inline const char* MAKEINTRESOURCE(int id) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id)); }
// A cursor from masks of width x height bits (only 32 x 32 is made); null otherwise.
HCURSOR CreateCursor(void* instance, int hotX, int hotY, int width, int height, const void* andPlane,
                     const void* xorPlane);
bool DestroyCursor(HCURSOR cursor);
// The form of one of our own cursors; false for a stock or unknown one.
bool GetCursorForm(HCURSOR cursor, SCursorForm* out);
// The cursor file LoadCursor reads with an instance (the program's own numbers):
// Cursor/Cursors.txt in the resource folder; read again when that folder changes.
CString CursorFilePath();

// The program's own module, the instance LoadCursor takes for our own numbers.
void* AfxGetInstanceHandle();
// LoadCursor's half for our own numbers (Window.cpp takes the stock ones).
HCURSOR LoadOwnCursor(const char* name);
