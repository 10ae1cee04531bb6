/*
 * Starts the game through a test harness and checks how player progress is created, saved,
 * reloaded and recovered, and what start-up leaves in place. The tests compare three views of the
 * same state: the live proxy, the record decoded from the data file, and the harness's log and
 * list of sent notifications. Each test builds its own harness and must start the game before it
 * asks the facade for anything. Later tests reload the start scene to look for duplicate objects,
 * then check that the commands are bound and that one ignores bodies it does not know.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/GlobalDataCodec.h"
#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/mvc/Facade.h"
#include "sound/AudioManager.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

// Looked up afresh on each call, so after a restart a test gets the proxy registered then, not one
// held from before.
std::shared_ptr<GlobalDataProxy> Progress() {
    return Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
}

// Decodes the file itself, bypassing the proxy, so a test can tell what reached the disk from what
// is only in memory.
GlobalDataCodec::Record ReadFile(const fs::path& p) {
    auto content = AtomicFile::ReadAll(p);
    EXPECT_TRUE(content.has_value());
    auto r = GlobalDataCodec::Read(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(content->data()), content->size()));
    EXPECT_TRUE(r.ok) << r.error;
    return r.record;
}

TEST(Startup, FirstStartCreatesTheFileAndTheNextStartReadsItBack) {
    test::GameHarness game;
    game.Start();
    game.Frames(1);
    ASSERT_TRUE(fs::exists(game.DataFile()));
    EXPECT_EQ(fs::file_size(game.DataFile()), 324u);
    auto rec = ReadFile(game.DataFile());
    std::vector<int32_t> want(40, 0);
    want[0] = 2;
    for (int i : {6, 13, 17, 23, 26, 29, 32, 35, 37, 38})
        want[i] = 1;
    EXPECT_EQ(rec.levelState, want);
    EXPECT_EQ(rec.exchangeNum, 2);
    EXPECT_EQ(game.log().Count("新用户数据创建成功"), 1);
    EXPECT_EQ(game.log().Count("用户数据反序列化成功"), 0);

    // A new record holds 2 at index 0, so reading 3 after the restart proves the value came from
    // the saved file and not from fresh defaults.
    Progress()->SetLevelData(0, 3);
    Progress()->SerializeData();
    game.Restart();
    game.Frames(1);
    EXPECT_EQ(game.log().Count("用户数据反序列化成功"), 1);
    EXPECT_EQ(Progress()->GetGlobalData().LevelState[0], 3);
}

TEST(Startup, ProgressQueries) {
    test::GameHarness game;
    game.Start();
    auto p = Progress();
    // Fetches the array again on each call, so the second count sees the levels completed in
    // between.
    auto unlocked = [&] {
        int n = 0;
        for (bool b : p->GetUnlockStateArray())
            n += b;
        return n;
    };
    EXPECT_EQ(unlocked(), 1);  // only level index 0
    EXPECT_EQ(p->GetMaxCompletedLevelNum(), 0);
    EXPECT_EQ(p->GetMinInCompleteLevelNum(), 0);
    // The codes now begin 3, 3, 3, 3, 0, 0, 1: the search for an incomplete level passes the zeros
    // at 4 and 5 and stops at 6.
    for (int i = 0; i < 4; ++i)
        p->SetLevelData(i, 3);
    EXPECT_EQ(p->GetAllCompleteLevelNum(), 4);
    auto arr = p->GetUnlockStateArray();
    EXPECT_EQ(unlocked(), 6);  // indexes 0 to 5
    EXPECT_TRUE(arr[5]);
    EXPECT_FALSE(arr[6]);
    EXPECT_EQ(p->GetMaxCompletedLevelNum(), 3);
    EXPECT_EQ(p->GetMinInCompleteLevelNum(), 6);  // the first code 1, 2 or > 3
    // Edits the proxy's live data by reference: each code other than 3 becomes 0, which leaves
    // nothing for the search to find.
    for (auto& s : p->GetGlobalData().LevelState)
        s = s == 3 ? 3 : 0;
    EXPECT_EQ(p->GetMinInCompleteLevelNum(), 0);  // none left: 0
}

TEST(Startup, AddExchangeItemWritesTheFileAndNotifiesOnce) {
    test::GameHarness game;
    game.Start();
    // Drops what start-up sent, so the count below covers AddExchangeItem alone.
    game.sent().Clear();
    // The count starts at 2, so -1 leaves 1. SerializeData is not called here, so the file shows 1
    // only if AddExchangeItem saves by itself.
    Progress()->AddExchangeItem(-1);
    EXPECT_EQ(Progress()->ExchangeNum(), 1);
    EXPECT_EQ(ReadFile(game.DataFile()).exchangeNum, 1);
    EXPECT_EQ(game.sent().Count(ProjectConsts::Msg_UpdateExchangeNum), 1);
}

TEST(Startup, DamagedFileIsKeptAsideAndThePlayerStartsFresh) {
    test::GameHarness game;
    for (int round = 0; round < 2; ++round) {
        game.Stop();
        // The temporary stream closes at the end of this statement, so the garbage is on disk
        // before Start reads it.
        std::ofstream(game.DataFile(), std::ios::binary) << "garbage " << round;
        game.Start();
        EXPECT_EQ(ReadFile(game.DataFile()).exchangeNum, 2);
    }
    // Both backups are kept (the second, in the same second, gets a "-2"): neither
    // overwrites the other.
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(game.dataDir())) {
        std::string name = e.path().filename().string();
        if (name.rfind("Data.txt.damaged-", 0) != 0) continue;
        std::ifstream in(e.path());
        std::string line;
        std::getline(in, line);
        kept.push_back(line);
    }
    // Directory iteration has no fixed order, so sort before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"garbage 0", "garbage 1"}));
    EXPECT_EQ(game.log().Count("is damaged"), 2);
}

TEST(Startup, ReloadingTheStartSceneKeepsOneStartObjectAndOneAudioManager) {
    test::GameHarness game;
    game.Start();
    game.Frames(2);
    for (int i = 0; i < 2; ++i) {
        SceneManager::LoadScene(0);
        game.Frames(2);
    }
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("_TagStartGame").size(), 1u);
    int managers = 0;
    World::Get().ForEachObject([&](GameObject* g) {
        // Objects already marked for destruction can still be visited, so they are left out of the
        // count.
        if (!g->destroying() && g->GetComponent<AudioManager>()) ++managers;
    });
    EXPECT_EQ(managers, 1);
    EXPECT_NE(GameObject::Find("LeavesCtrl"), nullptr);
    // Every reload rebuilt the facade and re-read the file, which equals memory.
    EXPECT_EQ(game.log().Count("用户数据反序列化成功"), 2);
    EXPECT_TRUE(Facade::Instance().HasCommand(ProjectConsts::Reg_ExchangeCommand));
}

TEST(Startup, AllEightCommandsAreBound) {
    test::GameHarness game;
    game.Start();
    for (const char* name :
         {ProjectConsts::Reg_LoadLevelCommand, ProjectConsts::Reg_LoadLevelSelectCommand,
          ProjectConsts::Reg_RestartCommand, ProjectConsts::Reg_SkipLevelCommand,
          ProjectConsts::Reg_UndoCommand, ProjectConsts::Reg_WatchAdsCommand,
          ProjectConsts::Reg_ShowAnimationCommand, ProjectConsts::Reg_ExchangeCommand})
        EXPECT_TRUE(Facade::Instance().HasCommand(name)) << name;
}

TEST(Startup, ExchangeCommandWithAnUnknownBodyDoesNothing) {
    test::GameHarness game;
    game.Start();
    game.Frames(1);
    int items = Progress()->ExchangeNum();
    game.sent().Clear();
    // Tries two body types, a string and an int; neither may change the item count or make the
    // command send anything further.
    Facade::Instance().SendNotification(ProjectConsts::Reg_ExchangeCommand, std::string("begin"));
    Facade::Instance().SendNotification(ProjectConsts::Reg_ExchangeCommand, 1);
    EXPECT_EQ(Progress()->ExchangeNum(), items);
    EXPECT_EQ(game.sent().Sent().size(), 2u);  // only the two sends themselves
}

}  // namespace
}  // namespace rm
