#pragma once
// Whether this test program runs under AddressSanitizer: GCC says so with a
// macro, Clang (which builds the sanitizer pass) through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define VT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_UNDER_ASAN 1
#endif
#endif
#ifndef VT_UNDER_ASAN
#define VT_UNDER_ASAN 0
#endif
