#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GlobalData.h"
#include "core/GlobalDataCodec.h"
#include "engine/mvc/DataProxy.h"

namespace rm {

// The progress store: holds the player's record and writes it to "Data.txt" in the data
// directory after every change.
//
// A file that exists but cannot be used is never written over before it is kept: a damaged
// one is moved aside first; one that cannot be read (or cannot be moved aside) is left as
// it is and the run plays on in memory without saving. A store registered again under the
// same name (each map load) re-reads the file, unless the store it replaces holds progress
// the file lacks: then it carries that progress on.
class GlobalDataProxy : public DataProxy<GlobalData> {
  public:
    static constexpr const char* NAME = "GlobalDataProxy";
    // Far above any real save (324 bytes); larger files are refused as damaged unread.
    static constexpr std::uintmax_t kMaxFileBytes = GlobalDataCodec::kMaxBytes;

    GlobalDataProxy(std::string name, GlobalData data)
        : DataProxy(std::move(name), std::move(data)) {}

    GlobalData& GetGlobalData() { return GetData(); }
    int ExchangeNum() const { return GetData().ExchangeNum; }

    void OnRegister() override;
    // Writes only what the file still lacks; the game writes after every change anyway.
    void OnRemove() override;
    void OnReplace(Proxy& previous) override;

    // Loads the record, or creates a new player's record and file.
    void DeserializeData();
    // Writes the whole record atomically; returns false (logged) when it could not, or when
    // this run does not save (see SavesToFile).
    bool SerializeData();
    void SetLevelData(int levelNum, int levelState);
    int GetAllCompleteLevelNum() const;
    std::vector<bool> GetUnlockStateArray() const;
    int GetMinInCompleteLevelNum() const;
    int GetMaxCompletedLevelNum() const;
    void AddExchangeItem(int changeNum);

    // False when the data file could not be read or kept, so this run plays in memory.
    bool SavesToFile() const { return savesToFile_; }
    // True while memory holds changes the file does not.
    bool HasUnsavedChanges() const { return unsaved_; }

    // The data file's full path.
    static std::string DataFilePath();

  private:
    void CreateNewPlayer();
    void PlayInMemory();
    static GlobalData NewPlayerRecord();

    bool savesToFile_ = true;
    bool unsaved_ = false;
    bool carriedOver_ = false;  // took its record from the store it replaced
};

}  // namespace rm
