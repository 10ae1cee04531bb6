/*
 * Loads the endless progress once, on construction, and writes it back on Save; in between,
 * changes are made in memory through Edit. Load ends in one of three ways: with the file's
 * progress, with a fresh start that may be saved, or with savesToFile_ off. Nothing turns that
 * flag on again, so from then on Save leaves the file alone for the life of the store.
 */
#include "core/EndlessStore.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/DamagedFile.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"

namespace rm {

EndlessStore::EndlessStore(std::filesystem::path dataDir) : path_(dataDir / kFileName) {
    Load();
}

void EndlessStore::Load() {
    const std::string path = path_.string();
    AtomicFile::RemoveStaleTemporaries(path_);
    RegularFileRead file = ReadRegularFile(path_, EndlessProgress::kMaxBytes);
    std::string damage;
    switch (file.failure) {
        case ReadFailure::Missing:
            return;  // a fresh start; written at the first win
        case ReadFailure::NotRegular:
        case ReadFailure::CannotOpen:
        case ReadFailure::ReadError:
            Log::Error("endless progress file " + path + " cannot be read (" + file.reason +
                       "); it is left as it is and endless progress is kept in memory only");
            savesToFile_ = false;
            return;
        case ReadFailure::TooLarge:
            damage = file.reason;
            break;
        case ReadFailure::None: {
            auto d = EndlessProgress::Decode(file.content);
            if (d.progress) {
                progress_ = std::move(*d.progress);
                return;
            }
            // Must be tested before the text is treated as damaged: Decode sets an error for a
            // newer format too, and the file would otherwise be moved aside.
            if (d.newerFormat) {
                Log::Error("endless progress file " + path + " was " + d.error +
                           "; it is left as it is and endless progress is kept in memory only");
                savesToFile_ = false;
                return;
            }
            damage = d.error;
            break;
        }
    }
    std::error_code ec;
    // Once the file is moved, its path is free and saving stays on. If the move fails, a later
    // save would overwrite the only copy, so saving is turned off below.
    if (auto backup = DamagedFile::MoveAside(path_, ec)) {
        Log::Error("endless progress file " + path + " is damaged (" + damage + "); kept it as " +
                   backup->filename().string() + " and starting the endless series afresh");
        return;
    }
    Log::Error("endless progress file " + path + " is damaged (" + damage +
               ") and could not be moved aside (" + ec.message() +
               "); it is left as it is and endless progress is kept in memory only");
    savesToFile_ = false;
}

bool EndlessStore::Save() {
    // Load has already logged why saving is off, so this is not logged at each call.
    if (!savesToFile_) return false;
    if (AtomicFile::Write(path_, progress_.Encode())) return true;
    Log::Error("endless progress file " + path_.string() + " could not be written");
    return false;
}

}  // namespace rm
