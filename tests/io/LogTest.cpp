/*
 * Checks that captures keep the text and level of each message, obey the minimum level and can be
 * nested.
 */
#include "engine/io/Log.h"

#include <gtest/gtest.h>

namespace rm {
namespace {

TEST(Log, CaptureKeepsUtf8TextAndLevels) {
    LogCapture log;
    Log::Warning("requestFlowOperation:StoreNotFound");
    Log::Error("找不到物体 🐦");
    ASSERT_EQ(log.Records().size(), 2u);
    EXPECT_EQ(log.Records()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Records()[1].text, "找不到物体 🐦");
    EXPECT_EQ(log.Count("🐦"), 1);
}

TEST(Log, MinimumLevelAndNestedCaptures) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::SetMinLevel(LogLevel::Warning);
        Log::Info("dropped");
        Log::Warning("kept");
        // The level is global, so it is lowered again to let the later debug message through.
        Log::SetMinLevel(LogLevel::Debug);
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"kept"});
    }
    Log::Debug("after inner");
    // The outer capture also received what was logged while the inner one was active.
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"kept", "after inner"}));
}

}  // namespace
}  // namespace rm
