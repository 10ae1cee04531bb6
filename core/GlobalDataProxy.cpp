/*
 * Keeps the player's level states and exchange item count in memory and in step with the progress
 * file. Registering loads the file, unless OnReplace has first taken over a record from the
 * previous store that the file lacks. Two flags steer the writing: savesToFile_ says whether the
 * file may be written at all, and unsaved_ whether memory holds changes that have not reached it.
 * A failed write leaves unsaved_ set, so that a later save, removal or replacement still finds the
 * changes.
 */
#include "core/GlobalDataProxy.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>

#include "core/GlobalDataCodec.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DamagedFile.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"

namespace rm {

std::string GlobalDataProxy::DataFilePath() {
    return Application::persistentDataPath() + "/Data.txt";
}

GlobalData GlobalDataProxy::NewPlayerRecord() {
    GlobalData data;
    data.LevelState.assign(ProjectConfig::levelState.begin(), ProjectConfig::levelState.end());
    data.ExchangeNum = ProjectConfig::ChangeItemInitNum;
    return data;
}

void GlobalDataProxy::OnRegister() {
    // carriedOver_ is set only by OnReplace, which therefore has to run before this for the old
    // record to survive.
    if (!carriedOver_) {
        DeserializeData();
        return;
    }
    // The store this one replaced held progress the file lacks; re-reading the file would
    // lose it.
    carriedOver_ = false;
    // The replaced store had given up on the file, and this one inherits that decision, so the
    // file stays untouched.
    if (!savesToFile_) {
        Log::Info("progress store registered again: playing on in memory, progress is not saved");
        return;
    }
    Log::Warning(
        "progress store registered again with changes the progress file lacks; saving them");
    SerializeData();
}

void GlobalDataProxy::OnRemove() {
    // SetLevelData only marks its change, so this is the last chance to write one that no other
    // save has picked up.
    if (savesToFile_ && unsaved_) SerializeData();
}

void GlobalDataProxy::OnReplace(Proxy& previous) {
    auto* old = dynamic_cast<GlobalDataProxy*>(&previous);
    // In this case carriedOver_ stays false and OnRegister loads the file as usual. A previous
    // proxy of another type has nothing to take over.
    if (!old || (old->savesToFile_ && !old->unsaved_)) return;  // the file equals memory
    SetData(old->GetData());
    // Both flags come along with the record: a store that may not write its file must not start
    // doing so merely because it was replaced.
    savesToFile_ = old->savesToFile_;
    unsaved_ = old->unsaved_;
    carriedOver_ = true;
}

void GlobalDataProxy::DeserializeData() {
    const std::string path = DataFilePath();
    // Start from the normal state; the branches below change the flags where the file cannot be
    // used or a new record is made.
    savesToFile_ = true;
    unsaved_ = false;
    if (int n = AtomicFile::RemoveStaleTemporaries(path))
        Log::Info("progress file: removed " + std::to_string(n) +
                  " unfinished temporary file(s) left by an earlier run");

    RegularFileRead file = ReadRegularFile(path, kMaxFileBytes);
    std::string damage;
    switch (file.failure) {
        case ReadFailure::Missing:
            CreateNewPlayer();
            return;
        case ReadFailure::NotRegular:
        case ReadFailure::CannotOpen:
        case ReadFailure::ReadError:
            // Not damage: the file may be fine and readable next time, so it stays untouched.
            Log::Error("progress file " + path + " cannot be read (" + file.reason +
                       "); it is left as it is and this run plays as a new player in memory: "
                       "progress will not be saved");
            PlayInMemory();
            return;
        case ReadFailure::TooLarge:
            damage = file.reason;
            break;
        case ReadFailure::None: {
            auto r = GlobalDataCodec::Read(std::span<const uint8_t>(
                reinterpret_cast<const uint8_t*>(file.content.data()), file.content.size()));
            if (!r.ok) {
                damage = r.error;
                break;
            }
            GlobalData data;
            data.LevelState.assign(r.record.levelState.begin(), r.record.levelState.end());
            data.ExchangeNum = r.record.exchangeNum;
            // Codes outside 0..9 would send the board to a wave that does not exist.
            for (size_t i = 0; i < data.LevelState.size(); ++i) {
                // Only the entry with the unknown code is reset, so the player keeps the progress
                // of the other levels. A code of 12, for example, falls back to that level's value
                // in ProjectConfig.
                if (data.LevelState[i] < 0 || data.LevelState[i] > 9) {
                    Log::Warning("progress file: level " + std::to_string(i) +
                                 " has unknown state " + std::to_string(data.LevelState[i]) +
                                 "; reset to its starting state");
                    data.LevelState[i] = ProjectConfig::levelState[i];
                }
            }
            // A count of items can never be below none.
            if (data.ExchangeNum < 0) {
                Log::Warning("progress file: exchange item count " +
                             std::to_string(data.ExchangeNum) + " is below 0; read as 0");
                data.ExchangeNum = 0;
            }
            // unsaved_ stays false even when values were corrected above, so the corrections reach
            // the file with the next save that something else causes.
            SetData(std::move(data));
            Log::Info("用户数据反序列化成功");
            return;
        }
    }

    // Damaged: keep the original before anything is written in its place.
    std::error_code ec;
    // The order matters: CreateNewPlayer writes to the same path at once, so it may run only after
    // the damaged file has been moved away.
    if (auto backup = DamagedFile::MoveAside(path, ec)) {
        Log::Error("progress file " + path + " is damaged (" + damage + "); kept it as " +
                   backup->filename().string() + " and starting as a new player");
        CreateNewPlayer();
        return;
    }
    Log::Error("progress file " + path + " is damaged (" + damage +
               ") and could not be moved aside (" + ec.message() +
               "); it is left as it is and this run plays as a new player in memory: progress "
               "will not be saved");
    PlayInMemory();
}

// With savesToFile_ off, SerializeData returns before it touches unsaved_, so the flag stays set
// for the whole run and OnReplace hands the record on to the next store.
void GlobalDataProxy::PlayInMemory() {
    SetData(NewPlayerRecord());
    savesToFile_ = false;
    unsaved_ = true;
}

// Called with savesToFile_ on, so the new record is written straight away. If that fails, saving
// stays on and the next SerializeData tries again.
void GlobalDataProxy::CreateNewPlayer() {
    SetData(NewPlayerRecord());
    unsaved_ = true;
    if (SerializeData()) {
        Log::Info("新用户数据创建成功");
    } else {
        Log::Error("progress file " + DataFilePath() +
                   " could not be created; the new player's progress is kept in memory and "
                   "saved at the next change that can be written");
    }
}

bool GlobalDataProxy::SerializeData() {
    if (!savesToFile_) return false;  // said once, at load
    const GlobalData& d = GetData();
    GlobalDataCodec::Record rec;
    rec.levelState.assign(d.LevelState.begin(), d.LevelState.end());
    rec.exchangeNum = d.ExchangeNum;
    auto bytes = GlobalDataCodec::Write(rec);
    bool written = AtomicFile::Write(
        DataFilePath(),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Set from the result both ways: success clears the mark, and failure keeps the changes
    // pending for OnRemove or the next save.
    unsaved_ = !written;
    return written;
}

void GlobalDataProxy::SetLevelData(int levelNum, int levelState) {
    auto& levels = GetData().LevelState;
    if (levelNum < 0 || levelNum >= static_cast<int>(levels.size())) {
        Log::Error("SetLevelData: level index " + std::to_string(levelNum) + " out of range");
        return;
    }
    // Setting the same state again must not mark the record, or OnRemove would write the file for
    // nothing.
    if (levels[levelNum] == levelState) return;
    levels[levelNum] = levelState;
    // Nothing is written here; the change reaches the file with the next SerializeData, which
    // AddExchangeItem and OnRemove also call.
    unsaved_ = true;
}

// State 3 is the one that counts as complete here and in GetMaxCompletedLevelNum.
int GlobalDataProxy::GetAllCompleteLevelNum() const {
    int n = 0;
    for (int s : GetData().LevelState)
        n += s == 3 ? 1 : 0;
    return n;
}

// Unlocking depends on how many levels are complete, not on which ones: a level that needs 5 opens
// at the fifth completion, wherever it was made. UnlockLevelNeedStar must hold at least
// totalLevelNum entries.
std::vector<bool> GlobalDataProxy::GetUnlockStateArray() const {
    int done = GetAllCompleteLevelNum();
    std::vector<bool> out(ProjectConfig::totalLevelNum);
    for (int i = 0; i < ProjectConfig::totalLevelNum; ++i)
        out[i] = done >= ProjectConfig::UnlockLevelNeedStar[i];
    return out;
}

// Finds the lowest index whose state is neither 0 nor 3, given that loaded states lie in 0..9:
// states {3, 3, 1, 0} give 2. The result 0 can mean level 0 or that there is no such level.
int GlobalDataProxy::GetMinInCompleteLevelNum() const {
    const auto& levels = GetData().LevelState;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == 1 || levels[i] == 2 || levels[i] > 3) return static_cast<int>(i);
    return 0;
}

int GlobalDataProxy::GetMaxCompletedLevelNum() const {
    const auto& levels = GetData().LevelState;
    // The index is signed so that the loop can end below 0; an empty list starts at -1 and gives
    // 0. States {3, 0, 3, 1} give 2. As above, 0 is also the answer when nothing matches.
    for (int i = static_cast<int>(levels.size()) - 1; i >= 0; --i)
        if (levels[i] == 3) return i;
    return 0;
}

void GlobalDataProxy::AddExchangeItem(int changeNum) {
    // Saturates: a file may hold INT_MAX, and the sum must not overflow; nor can a count of
    // items go below none.
    const int64_t sum = int64_t{GetData().ExchangeNum} + changeNum;
    // With 2 items a change of -5 sums to -3 and is stored as 0; INT_MAX plus 1 stays at INT_MAX.
    GetData().ExchangeNum =
        static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
    unsaved_ = true;
    SerializeData();
    // Sent last, so that receivers find the new count in place, and sent even if the save failed,
    // because the count in memory has been updated either way.
    SendNotification(ProjectConsts::Msg_UpdateExchangeNum);
}

}  // namespace rm
