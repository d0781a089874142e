/*
 * Starts font matching, with leak recording switched off meanwhile if the build has a sanitizer
 * that looks for leaks.
 */
#include "fuzz/FuzzFonts.h"

#include "platform/gdi/FontMatch.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VK_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VK_LEAK_CHECK 1
#endif

#ifdef VK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

void StartFontsOutsideLeakCheck() {
#ifdef VK_LEAK_CHECK
  // Lasts until the function returns, so it covers the call below.
  __lsan::ScopedDisabler off;
#endif
  StartFontMatching();
}
