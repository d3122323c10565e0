// What the build tells every file: whether its threads are checked by the
// thread sanitizer, known without including anything of ours (a test
// whose figures the sanitizer's shadow memory would swell must know it,
// whatever it includes). This file includes none of our headers.

#include <gtest/gtest.h>

namespace {

// Whether the compiler instruments this file for the thread sanitizer.
constexpr bool CompiledForTheThreadSanitizer()
{
#if defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

constexpr bool ToldOfTheThreadSanitizer()
{
#ifdef FX_THREAD_SANITIZER
    return true;
#else
    return false;
#endif
}

} // namespace

TEST(BuildDefinitions, EveryFileKnowsWhetherItsThreadsAreSanitizedWithoutIncludingAnything)
{
    EXPECT_EQ(ToldOfTheThreadSanitizer(), CompiledForTheThreadSanitizer());
}
