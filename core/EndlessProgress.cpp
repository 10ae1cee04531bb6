/*
 * Turns endless progress into line-based text and back, and applies the rules by which a won level
 * or daily puzzle changes it. Encode writes the header and then one record per line; Decode splits
 * each line with Words, checks the decimal numbers with ParseInt and fills a local record that is
 * handed out only once the whole text has passed. INT64_MIN in dailyLast means no daily puzzle has
 * been won yet, so code that depends on the last day tests for it first.
 */
#include "core/EndlessProgress.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace rm {
namespace {

// The whole of `s` must be the number: "12x", "+5", an empty word and a value too big for int64_t
// all fail. `v` may already be overwritten when the range test fails, so use it only after true.
bool ParseInt(std::string_view s, int64_t lo, int64_t hi, int64_t& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= lo && v <= hi;
}

// The words are views into `line`, so its text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    // The longest record has four words, so stopping at eight bounds the work while a line with
    // extra words still has a count that no record matches.
    while (i < line.size() && out.size() < 8) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ')
            ++j;
        // After trailing spaces i and j are both at the end, and no empty word is added.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

int EndlessProgress::VersionFor(int level, int current) const {
    auto it = levelVersions.find(level);
    return it == levelVersions.end() ? current : it->second;
}

void EndlessProgress::CompleteLevel(int level, int version, const std::vector<uint64_t>& digests) {
    // emplace leaves an existing entry alone, so winning a level again keeps its first version.
    // Past the cap a new level is not remembered, and VersionFor then answers with `current`.
    if (levelVersions.size() < kMaxLevels) levelVersions.emplace(level, version);
    // Winning level 45 again while `next` is 57 leaves it at 57.
    next = std::max(next, level + 1);
    // Each digest is added before the next is looked up, so repeats within `digests` are dropped
    // too.
    for (uint64_t d : digests)
        if (seen.size() < kMaxSeen && std::find(seen.begin(), seen.end(), d) == seen.end())
            seen.push_back(d);
}

void EndlessProgress::CompleteDaily(int64_t day) {
    if (dailyLast == day) return;
    if (dailyLast != INT64_MIN && day < dailyLast) return;  // a clock set back wins nothing
    // With dailyLast 20823 and a streak of 3, winning day 20824 gives 4, while winning day 20826
    // gives 1.
    dailyStreak = dailyLast != INT64_MIN && dailyLast == day - 1 ? dailyStreak + 1 : 1;
    dailyLast = day;
    dailyBest = std::max(dailyBest, dailyStreak);
}

int EndlessProgress::StreakOn(int64_t today) const {
    if (dailyLast == INT64_MIN) return 0;
    // Yesterday's win still counts because today's puzzle can yet be won. A streak of 3 ending on
    // day 20823 shows as 3 on 20824 and as 0 on 20825; the stored streak is not changed.
    return dailyLast == today || dailyLast == today - 1 ? dailyStreak : 0;
}

std::string EndlessProgress::Encode() const {
    std::string s = "roostmere-endless " + std::to_string(kFormat) + "\n";
    s += "next " + std::to_string(next) + "\n";
    for (const auto& [level, version] : levelVersions)
        s += "level " + std::to_string(level) + " " + std::to_string(version) + "\n";
    // Without a win the line is left out, since Decode would refuse INT64_MIN as out of range.
    if (dailyLast != INT64_MIN)
        s += "daily " + std::to_string(dailyLast) + " " + std::to_string(dailyStreak) + " " +
             std::to_string(dailyBest) + "\n";
    for (uint64_t d : seen) {
        char buf[24];
        // The zero padding matters: Decode takes a digest only when it is exactly 16 characters
        // long.
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(d));
        s += std::string("seen ") + buf + "\n";
    }
    return s;
}

EndlessProgress::Decoded EndlessProgress::Decode(std::string_view text) {
    Decoded out;
    if (text.size() > kMaxBytes) {
        out.error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return out;
    }
    EndlessProgress p;
    size_t pos = 0;
    int lineNo = 0;
    bool header = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // Encode ends each line with a newline, so a last line without one means the text was
        // truncated, even if what remains would parse.
        if (end == std::string_view::npos) {
            out.error = "line " + std::to_string(lineNo + 1) + " is cut off";
            return out;
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        auto w = Words(line);
        auto bad = [&](const std::string& why) {
            out.error = "line " + std::to_string(lineNo) + ": " + why;
            return out;
        };
        int64_t a = 0, b = 0, c = 0;
        if (!header) {
            // The format number may be far above kFormat here, so that a later format is
            // recognised below and not reported as damage.
            if (w.size() != 2 || w[0] != "roostmere-endless" || !ParseInt(w[1], 1, 1'000'000, a))
                return bad("not a progress file of the endless series");
            if (a > kFormat) {
                out.newerFormat = true;
                out.error =
                    "written by a later version of the game (format " + std::to_string(a) + ")";
                return out;
            }
            header = true;
        } else if (w.size() == 2 && w[0] == "next") {
            if (!ParseInt(w[1], 41, 1'000'000'000, a)) return bad("next level out of range");
            p.next = static_cast<int>(a);
        } else if (w.size() == 3 && w[0] == "level") {
            if (!ParseInt(w[1], 41, 1'000'000'000, a) || !ParseInt(w[2], 1, 1'000'000, b))
                return bad("level or version out of range");
            if (p.levelVersions.size() >= kMaxLevels) return bad("too many levels");
            p.levelVersions[static_cast<int>(a)] = static_cast<int>(b);
        } else if (w.size() == 4 && w[0] == "daily") {
            // A current streak above the best is refused, as CompleteDaily raises the best along
            // with it.
            if (!ParseInt(w[1], -1'000'000, 10'000'000, a) || !ParseInt(w[2], 0, 10'000'000, b) ||
                !ParseInt(w[3], 0, 10'000'000, c) || b > c)
                return bad("daily record out of range");
            p.dailyLast = a;
            p.dailyStreak = static_cast<int>(b);
            p.dailyBest = static_cast<int>(c);
        } else if (w.size() == 2 && w[0] == "seen" && w[1].size() == 16) {
            uint64_t d = 0;
            auto r = std::from_chars(w[1].data(), w[1].data() + 16, d, 16);
            if (r.ec != std::errc() || r.ptr != w[1].data() + 16) return bad("bad digest");
            if (p.seen.size() >= kMaxSeen) return bad("too many waves");
            p.seen.push_back(d);
        } else {
            return bad("unknown record");
        }
    }
    // Only an empty text gets here without a header; any other first line has already been
    // accepted or refused in the loop.
    if (!header) {
        out.error = "empty";
        return out;
    }
    out.progress = std::move(p);
    return out;
}

}  // namespace rm
