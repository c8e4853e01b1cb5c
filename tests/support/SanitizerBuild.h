#pragma once

namespace testsupport
{
/** True in a build instrumented by AddressSanitizer or ThreadSanitizer
    (tools/run-sanitizers), where code runs several times slower. */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool sanitizerBuild = true;
#else
inline constexpr bool sanitizerBuild = false;
#endif

/** The step through a long loop's rounds: 1 (every round), or `sanitized` in
    a sanitizer build, where fewer rounds still reach every code path the
    loop does but the run stays short. */
constexpr int roundStep (int sanitized) noexcept { return sanitizerBuild ? sanitized : 1; }
} // namespace testsupport
