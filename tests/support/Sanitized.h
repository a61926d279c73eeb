// SPDX-License-Identifier: MIT
#pragma once

// True in a build with AddressSanitizer or ThreadSanitizer. Both reserve terabytes of address
// space and add shadow memory, and AddressSanitizer holds freed memory back for a while, so a
// figure of memory means nothing there: tests that bound memory check the outcome alone in
// those builds, and the bound in the plain one.
#if defined(__has_feature)
#define PLAVORA_SANITIZED_FEATURE(feature) __has_feature(feature)
#else
#define PLAVORA_SANITIZED_FEATURE(feature) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) \
	|| PLAVORA_SANITIZED_FEATURE(address_sanitizer) || PLAVORA_SANITIZED_FEATURE(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#undef PLAVORA_SANITIZED_FEATURE
