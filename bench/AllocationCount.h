// Whether a benchmark may count the heap through operator new: not under the address
// sanitizer, which keeps operator new to itself (VK_NO_ALLOCATION_COUNT set then).
#pragma once
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_NO_ALLOCATION_COUNT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VK_NO_ALLOCATION_COUNT 1
#endif
