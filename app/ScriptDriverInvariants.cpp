// GCC 12 at -O3 takes std::string's operator+ for overlapping copies (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "app/ScriptDriverInvariants.h"

#include <array>
#include <span>

#include "core/GlobalDataCodec.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"
#include "play/LevelBoard.h"

namespace rm {

namespace {

using KindCounts = std::array<int, 11>;  // index 0: booms, 1..10: bird kinds

// Codes outside 0..10 are skipped, which also keeps the index inside the array. Booms land in slot
// 0, which neither the comparison nor the message reads.
void Count(const BoardRules::Perches& perches, KindCounts& counts) {
    for (int code : perches)
        if (code >= 0 && code <= 10) ++counts[static_cast<size_t>(code)];
}

// Written as kind, x, number of birds: two of kind 1 and one of kind 4 give "1x2 4x1".
std::string Counts(const KindCounts& c) {
    std::string out;
    for (size_t k = 1; k < c.size(); ++k)
        if (c[k])
            out += std::string(out.empty() ? "" : " ") + std::to_string(k) + "x" +
                   std::to_string(c[k]);
    return out.empty() ? "none" : out;
}

}  // namespace

ScriptDriverInvariants::ScriptDriverInvariants(std::filesystem::path dataFile)
    : dataFile_(std::move(dataFile)) {
    // The sink captures this, so the object must stay where it is and the destructor must remove
    // the sink.
    sink_ = Log::AddSink([this](const LogRecord& r) {
        if (!watching_ || r.level != LogLevel::Error) return;
        for (const std::string& a : allowed_)
            if (r.text.find(a) != std::string::npos) {
                ++allowedErrors_;
                return;
            }
        // Only the first unlisted error is kept, and CheckLog returns it from then on.
        if (firstError_.empty()) firstError_ = "an error line: " + r.text;
    });
}

ScriptDriverInvariants::~ScriptDriverInvariants() {
    Log::RemoveSink(sink_);
}

std::string ScriptDriverInvariants::CheckBoard() {
    LevelControl* board = FindLevelBoard();
    if (!board) return "";
    ++boardChecks_;
    // The board pointer serves only as an identity to compare, so it may outlive the board it came
    // from.
    if (board != lastBoard_ || board->CurrentWave() != lastWave_) {
        ++waves_;
        lastBoard_ = board;
        lastWave_ = board->CurrentWave();
    }
    KindCounts now{}, start{};
    // Only slots that hold a tree add to the current count, while the snapshot is counted whole; a
    // bird in a slot without a tree therefore shows up as missing.
    for (size_t t = 0; t < board->TreePoints().size(); ++t)
        if (board->Tree(static_cast<int>(t)))
            Count(board->Wave(static_cast<int>(t)).birdsData, now);
    for (const BoardRules::Perches& p : board->WaveStart().birdData)
        Count(p, start);
    for (size_t k = 1; k < now.size(); ++k)
        if (now[k] != start[k])
            return "the birds of wave " + std::to_string(board->CurrentWave() + 1) +
                   " are not the ones it began with: now " + Counts(now) + ", at its start " +
                   Counts(start);
    return "";
}

std::string ScriptDriverInvariants::CheckDataFile() {
    ++dataReads_;
    RegularFileRead read = ReadRegularFile(dataFile_, GlobalDataCodec::kMaxBytes);
    if (!read.ok()) return dataFile_.string() + " cannot be read: " + read.reason;
    GlobalDataCodec::ReadResult r = GlobalDataCodec::Read(
        {reinterpret_cast<const uint8_t*>(read.content.data()), read.content.size()});
    if (!r.ok) return dataFile_.string() + " is not a valid progress file: " + r.error;
    // The first good read has nothing to compare with. The comparison must come before the move
    // below, which replaces the old states.
    std::string back = lastStates_.empty() ? "" : WentBack(lastStates_, r.record.levelState);
    // Stored even after a step back, so a known one is reported once and the next read is measured
    // from the lower state. A failed read returns earlier and leaves the last good states in
    // place.
    lastStates_ = std::move(r.record.levelState);
    return back;
}

bool ScriptDriverInvariants::Known(const std::string& broken) {
    // Stops at the first match, so a message that contains several fragments counts once.
    for (const std::string& a : allowed_)
        if (broken.find(a) != std::string::npos) {
            ++knownBreaks_;
            return true;
        }
    return false;
}

// From 9 to 3 is progress (9 to 10), from 3 to 4 a step back (10 to 4), and between 1 and 2 no
// change.
int ScriptDriverInvariants::Rank(int code) {
    if (code == 3) return 10;     // complete: nothing comes after
    if (code >= 4) return code;   // the waves reached, 4..9
    return code == 2 ? 1 : code;  // 0 closed, 1 and 2 open
}

std::string ScriptDriverInvariants::WentBack(const std::vector<int32_t>& before,
                                             const std::vector<int32_t>& now) {
    // Levels present in only one of the two reads are not compared.
    for (size_t i = 0; i < before.size() && i < now.size(); ++i) {
        int was = before[i], is = now[i];
        if (Rank(is) >= Rank(was)) continue;
        // The tutorial begins at its first wave whatever was saved, so it saves lower waves.
        if (i == 0 && was >= 4 && is >= 4) continue;
        return "the progress went back: level " + std::to_string(i + 1) + " was at state " +
               std::to_string(was) + " and is now at " + std::to_string(is);
    }
    return "";
}

}  // namespace rm
