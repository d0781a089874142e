// The value texts that dialogs store for commands: a plain number is typed in the
// display unit and goes on in centimetres; a formula ("[" a named value, "*", "/")
// stays as typed, so that it is evaluated for each size.
#pragma once
#include <cstddef>
#include <string>

class CDesignController;

// The text as it goes on; an empty text stays empty.
std::string ValueText(CDesignController& c, const char* text, size_t room);
