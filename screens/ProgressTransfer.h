#pragma once

#include <optional>
#include <string>

#include "core/ProgressCode.h"

namespace rm {

// Carries the player's progress between devices with a ProgressCode: the code of the
// progress store's record and Endless.txt, and the replacement of both by a code's
// contents, the old files kept beside them as ".bak" backups first.
class ProgressTransfer {
  public:
    static constexpr const char* kBackupSuffix = ".bak";

    // The code of the progress as it stands; empty (logged) without a progress store.
    static std::string ExportCode();

    struct Summary {
        int levelsComplete = 0;
        int items = 0;
        bool endless = false;
        int endlessNext = 0;  // the endless level to play next
        uint32_t date = 0;
    };
    static Summary Summarise(const ProgressCode::Contents& c);
    // What the import question says about a code's contents.
    static std::string Describe(const Summary& s);

    // Replaces the progress with `c`. False with nothing changed (and `line` saying why)
    // when a backup or the new record cannot be written.
    static bool Replace(const ProgressCode::Contents& c, std::string* line);
};

}  // namespace rm
