// Libraries opened on first use: a present one gives its functions, a missing library or
// function is a clean failure the caller can fall back from (silence, a failed request).
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/SharedLibrary.h"

using eng::SharedLibrary;

TEST(SharedLibrary, BindsThePresentAndFailsCleanlyOnTheMissing) {
    SharedLibrary z("libz.so.1");
    ASSERT_TRUE(z.open());
    decltype(&zlibVersion) version = nullptr;
    ASSERT_TRUE(z.bind(version, "zlibVersion"));
    EXPECT_STREQ(version(), zlibVersion());

    testing::internal::CaptureStderr();
    decltype(&zlibVersion) missing = &zlibVersion;
    EXPECT_FALSE(z.bind(missing, "noSuchFunction"));
    EXPECT_EQ(missing, nullptr);
    SharedLibrary absent("libplumtally-absent.so.9");
    EXPECT_FALSE(absent.open());
    EXPECT_EQ(absent.symbol("zlibVersion"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("noSuchFunction"), std::string::npos);
    EXPECT_NE(err.find("libplumtally-absent.so.9"), std::string::npos);
}

// A direct call into either library would link it again, and every start would map it.
TEST(SharedLibrary, TheProgramDoesNotLinkTheLibrariesItOpensOnFirstUse) {
    std::string needed;
    if (FILE* p = popen(("readelf -d '" + std::string(PLUMTALLY_BINARY) + "' 2>/dev/null").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p))
            if (std::strstr(line, "(NEEDED)")) needed += line;
        pclose(p);
    }
    if (needed.empty()) GTEST_SKIP() << "readelf is needed to read the program's libraries";
    EXPECT_NE(needed.find("libSDL2-2.0"), std::string::npos) << needed;
    EXPECT_EQ(needed.find(ENG_MIXER_LIBRARY), std::string::npos) << needed;
    EXPECT_EQ(needed.find(ENG_CURL_LIBRARY), std::string::npos) << needed;
}
