/*
 * Checks which addresses may be opened, how the recording opener reports what it was given, and
 * that the SDL opener starts nothing without a real display. Results are read from return values
 * and from captured log text.
 */
#include <SDL.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "engine/io/Log.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/SdlUrlOpener.h"

namespace rm {
namespace {

TEST(UrlOpener, AllowsOnlyPlainWebAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme is matched without regard to case and needs a host after it; spaces and newlines
    // are refused wherever they stand.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a#b", true},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {" https://example.com", false},
        {"ftp://example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlOpener::IsAllowedUrl(c.url), c.allowed) << c.url;
    // An otherwise valid address is refused for its length alone.
    EXPECT_FALSE(UrlOpener::IsAllowedUrl("https://e.com/" + std::string(3000, 'a')));
}

TEST(RecordingUrlOpener, RecordsWhatTheGameOpens) {
    RecordingUrlOpener urls;
    EXPECT_TRUE(urls.Open("https://example.com/store"));
    LogCapture log;
    EXPECT_FALSE(urls.Open("file:///tmp/x"));
    EXPECT_TRUE(log.Contains("refusing to open"));
    // Makes Open report failure for an allowed address. It is still recorded, whereas the refused
    // file address never enters the list.
    urls.SetResult(false);
    EXPECT_FALSE(urls.Open("https://example.com/again"));
    EXPECT_EQ(urls.Opened(),
              (std::vector<std::string>{"https://example.com/store", "https://example.com/again"}));
}

// The real opener must never start a browser from a headless run.
TEST(SdlUrlOpener, OpensNothingWhenHeadless) {
    SdlUrlOpener urls;
    {
        LogCapture log;
        EXPECT_NE(SdlUrlOpener::HeadlessReason(), nullptr);
        EXPECT_FALSE(urls.Open("https://example.com"));
        EXPECT_TRUE(log.Contains("not opening https://example.com"));
    }
    // SDL reads this variable when video starts, so it must be set before the call below.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A new capture, so the message from the first block cannot satisfy this check.
    LogCapture log;
    EXPECT_FALSE(urls.Open("https://example.com"));
    EXPECT_TRUE(log.Contains("not opening"));
    EXPECT_FALSE(urls.Open("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("only http and https"));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace rm
