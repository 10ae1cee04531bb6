#include "core/GlobalDataProxy.h"

#include <filesystem>
#include <system_error>

#include "core/GlobalDataCodec.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"

namespace rm {

namespace fs = std::filesystem;

std::string GlobalDataProxy::DataFilePath() {
    return Application::persistentDataPath() + "/Data.txt";
}

void GlobalDataProxy::KeepDamagedFile(const std::string& path, const std::string& why) {
    // Never overwrite an earlier backup: Data.txt.damaged, then .damaged.2, .damaged.3...
    std::string backup = path + ".damaged";
    std::error_code ec;
    for (int n = 2; fs::exists(backup, ec); ++n)
        backup = path + ".damaged." + std::to_string(n);
    fs::rename(path, backup, ec);
    if (ec) {
        Log::Error("progress file " + path + " is damaged (" + why +
                   ") and could not be moved aside: " + ec.message() +
                   "; starting as a new player");
        return;
    }
    Log::Error("progress file " + path + " is damaged (" + why + "); kept it as " + backup +
               " and starting as a new player");
}

void GlobalDataProxy::DeserializeData() {
    const std::string path = DataFilePath();
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::error_code readError;
        auto content = AtomicFile::ReadAll(path, &readError);
        if (content) {
            auto r = GlobalDataCodec::Read(std::span<const uint8_t>(
                reinterpret_cast<const uint8_t*>(content->data()), content->size()));
            if (r.ok) {
                GlobalData data;
                data.LevelState.assign(r.record.levelState.begin(), r.record.levelState.end());
                data.ExchangeNum = r.record.exchangeNum;
                // Codes outside 0..9 would send the board to a wave that does not exist.
                for (size_t i = 0; i < data.LevelState.size(); ++i) {
                    if (data.LevelState[i] < 0 || data.LevelState[i] > 9) {
                        Log::Warning("progress file: level " + std::to_string(i) +
                                     " has unknown state " + std::to_string(data.LevelState[i]) +
                                     "; reset to its starting state");
                        data.LevelState[i] = ProjectConfig::levelState[i];
                    }
                }
                SetData(std::move(data));
                Log::Info("用户数据反序列化成功");
                return;
            }
            KeepDamagedFile(path, r.error);
        } else {
            KeepDamagedFile(path, readError ? readError.message() : "unreadable");
        }
    }
    CreateNewPlayer();
}

void GlobalDataProxy::CreateNewPlayer() {
    GlobalData data;
    data.LevelState.assign(ProjectConfig::levelState.begin(), ProjectConfig::levelState.end());
    data.ExchangeNum = ProjectConfig::ChangeItemInitNum;
    SetData(std::move(data));
    SerializeData();
    Log::Info("新用户数据创建成功");
}

bool GlobalDataProxy::SerializeData() {
    const GlobalData& d = GetData();
    GlobalDataCodec::Record rec;
    rec.levelState.assign(d.LevelState.begin(), d.LevelState.end());
    rec.exchangeNum = d.ExchangeNum;
    auto bytes = GlobalDataCodec::Write(rec);
    return AtomicFile::Write(
        DataFilePath(),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void GlobalDataProxy::SetLevelData(int levelNum, int levelState) {
    auto& levels = GetData().LevelState;
    if (levelNum < 0 || levelNum >= static_cast<int>(levels.size())) {
        Log::Error("SetLevelData: level index " + std::to_string(levelNum) + " out of range");
        return;
    }
    levels[levelNum] = levelState;
}

int GlobalDataProxy::GetAllCompleteLevelNum() const {
    int n = 0;
    for (int s : GetData().LevelState)
        n += s == 3 ? 1 : 0;
    return n;
}

std::vector<bool> GlobalDataProxy::GetUnlockStateArray() const {
    int done = GetAllCompleteLevelNum();
    std::vector<bool> out(ProjectConfig::totalLevelNum);
    for (int i = 0; i < ProjectConfig::totalLevelNum; ++i)
        out[i] = done >= ProjectConfig::UnlockLevelNeedStar[i];
    return out;
}

int GlobalDataProxy::GetMinInCompleteLevelNum() const {
    const auto& levels = GetData().LevelState;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == 1 || levels[i] == 2 || levels[i] > 3) return static_cast<int>(i);
    return 0;
}

int GlobalDataProxy::GetMaxCompletedLevelNum() const {
    const auto& levels = GetData().LevelState;
    for (int i = static_cast<int>(levels.size()) - 1; i >= 0; --i)
        if (levels[i] == 3) return i;
    return 0;
}

void GlobalDataProxy::AddExchangeItem(int changeNum) {
    GetData().ExchangeNum += changeNum;
    SerializeData();
    SendNotification(ProjectConsts::Msg_UpdateExchangeNum);
}

}  // namespace rm
