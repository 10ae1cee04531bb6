#pragma once

#include <string>
#include <vector>

#include "core/GlobalData.h"
#include "engine/mvc/DataProxy.h"

namespace rm {

// The progress store: holds the player's record and writes it to "Data.txt" in the data
// directory after every change.
class GlobalDataProxy : public DataProxy<GlobalData> {
  public:
    static constexpr const char* NAME = "GlobalDataProxy";

    GlobalDataProxy(std::string name, GlobalData data)
        : DataProxy(std::move(name), std::move(data)) {}

    GlobalData& GetGlobalData() { return GetData(); }
    int ExchangeNum() const { return GetData().ExchangeNum; }

    void OnRegister() override { DeserializeData(); }
    void OnRemove() override { SerializeData(); }

    // Loads the record, or creates a new player's record and file.
    void DeserializeData();
    // Writes the whole record atomically; returns false (logged) when it could not.
    bool SerializeData();
    void SetLevelData(int levelNum, int levelState);
    int GetAllCompleteLevelNum() const;
    std::vector<bool> GetUnlockStateArray() const;
    int GetMinInCompleteLevelNum() const;
    int GetMaxCompletedLevelNum() const;
    void AddExchangeItem(int changeNum);

    // The data file's full path.
    static std::string DataFilePath();

  private:
    void CreateNewPlayer();
    static void KeepDamagedFile(const std::string& path, const std::string& why);
};

}  // namespace rm
