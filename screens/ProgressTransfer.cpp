/*
 * Gathers the progress on this device into a code and puts the contents of a code in its place.
 * The progress lives in two files, the levels' data file and the endless series' file beside it,
 * and export reads the first through the in-memory store. Replace works in a fixed order: it
 * checks that saving is possible, backs up both files, writes the levels and then the endless
 * series. Until the levels are written a failure leaves the progress as it was; Summarise and
 * Describe only word the question asked beforehand.
 */
#include "screens/ProgressTransfer.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/EndlessProgress.h"
#include "core/EndlessStore.h"
#include "core/GlobalDataProxy.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "play/EndlessPlay.h"

namespace rm {

namespace {
namespace fs = std::filesystem;

std::shared_ptr<GlobalDataProxy> Store() {
    return Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
}
fs::path EndlessPath() {
    return fs::path(GlobalDataProxy::DataFilePath()).parent_path() / EndlessStore::kFileName;
}
// The file's current text, when it has one; false when it exists but cannot be read.
bool Current(const fs::path& p, std::optional<std::string>& out) {
    std::error_code ec;
    out = AtomicFile::ReadAll(p, &ec);
    // No text and no error means the file does not exist, which counts as a good read with nothing
    // in it.
    return out.has_value() || !ec;
}
bool KeepBackup(const fs::path& p, const std::optional<std::string>& text) {
    // A file that does not exist needs no backup, so a first run can still import.
    if (!text) return true;
    fs::path bak = p;
    // The suffix is added to the whole file name, extension included, so the backup sits next to
    // its original.
    bak += ProgressTransfer::kBackupSuffix;
    return AtomicFile::Write(bak, *text);
}
}  // namespace

std::string ProgressTransfer::ExportCode() {
    std::shared_ptr<GlobalDataProxy> store = Store();
    if (!store) {
        Log::Error("progress code: no progress store to export");
        return {};
    }
    ProgressCode::Contents c;
    c.record = store->GetGlobalData();
    c.date = ProgressCode::Today();
    std::optional<std::string> endless;
    if (Current(EndlessPath(), endless) && endless) {
        // Only a file this game can read travels; a damaged one would be refused there.
        EndlessProgress::Decoded d = EndlessProgress::Decode(*endless);
        // The decoded progress is encoded again, so the code carries the game's own form of it and
        // not the raw file text. A missing or unreadable file leaves the field empty, which
        // Replace takes as no endless progress.
        if (d.progress) c.endless = d.progress->Encode();
    }
    return ProgressCode::Encode(c);
}

ProgressTransfer::Summary ProgressTransfer::Summarise(const ProgressCode::Contents& c) {
    Summary s;
    for (int state : c.record.LevelState)
        s.levelsComplete += state == 3 ? 1 : 0;
    s.items = c.record.ExchangeNum;
    s.date = c.date;
    if (!c.endless.empty())
        if (EndlessProgress::Decoded d = EndlessProgress::Decode(c.endless); d.progress) {
            // Set only when the endless text decodes, so Describe leaves the series out when there
            // is none or it cannot be read.
            s.endless = true;
            s.endlessNext = d.progress->next;
        }
    return s;
}

std::string ProgressTransfer::Describe(const Summary& s) {
    std::string out = "This code holds " + std::to_string(s.levelsComplete) +
                      " of 40 levels complete and " + std::to_string(s.items) +
                      (s.items == 1 ? " swap item" : " swap items");
    if (s.endless) out += ", and the endless series up to level " + std::to_string(s.endlessNext);
    if (s.date) {
        char d[16];
        // The date is one number with the year first: 12340506 splits into 1234, 5 and 6 and
        // prints as 1234-05-06. A date of 0 skips this part.
        std::snprintf(d, sizeof d, "%04u-%02u-%02u", s.date / 10000, s.date / 100 % 100,
                      s.date % 100);
        out += std::string(" (made ") + d + ")";
    }
    return out + ".\nReplace the progress on this device with it?";
}

bool ProgressTransfer::Replace(const ProgressCode::Contents& c, std::string* line) {
    auto fail = [&](std::string why) {
        Log::Error("progress code: " + why + "; nothing changed");
        if (line) *line = "The progress could not be replaced: nothing changed.";
        return false;
    };
    std::shared_ptr<GlobalDataProxy> store = Store();
    if (!store) return fail("no progress store");
    // Tested before any file is touched, as a store that does not save to its file could not keep
    // the import.
    if (!store->SavesToFile()) return fail("this run cannot save its progress file");
    const fs::path data = GlobalDataProxy::DataFilePath();
    const fs::path endless = EndlessPath();
    std::optional<std::string> oldData, oldEndless;
    // An existing file that cannot be read stops the import here, since it could not be backed up
    // before being overwritten.
    if (!Current(data, oldData)) return fail("the progress file cannot be read for its backup");
    if (!Current(endless, oldEndless)) return fail("Endless.txt cannot be read for its backup");
    if (!KeepBackup(data, oldData) || !KeepBackup(endless, oldEndless))
        return fail("a backup could not be written");

    const GlobalData before = store->GetGlobalData();
    // SerializeData takes no record and saves what the store holds, so the new one goes in first.
    // The copy in before puts the old record back if the write fails, keeping memory in step with
    // the file.
    store->GetGlobalData() = c.record;
    if (!store->SerializeData()) {
        store->GetGlobalData() = before;
        return fail("the new progress file could not be written");
    }
    // The endless progress goes with the rest: a code without any starts it afresh.
    if (!c.endless.empty() || oldEndless) {
        const std::string text = c.endless.empty() ? EndlessProgress{}.Encode() : c.endless;
        if (!AtomicFile::Write(endless, text)) {
            Log::Error(
                "progress code: Endless.txt could not be written; the levels were imported, "
                "the endless series kept as it was");
            if (line) *line = "The levels were imported; the endless series could not be.";
            // Still a success, because the levels are already saved, and the line tells the player
            // which part was left out. Returning here skips the reset below, which is not needed
            // while the endless file is unchanged.
            return true;
        }
    }
    // The endless series holds its progress in memory: it reads the new file at its next use.
    EndlessPlay::Get().Reset();
    Log::Info("progress code: progress replaced (" + std::to_string(Summarise(c).levelsComplete) +
              " levels complete); the old files are kept as .bak");
    if (line) *line = "Progress imported. The old progress is kept as a backup.";
    return true;
}

}  // namespace rm
