/*
 * Turns a command line into one read or one write of a progress file. RunSaveTool picks the
 * command, the Parse helpers turn option text into numbers, and WriteRecord is the shared last
 * step of the two commands that create a file. GlobalDataCodec does the encoding and decoding, so
 * the byte format is not known here. Failures go through Fail, which prints one line and supplies
 * exit code 2. No state is kept between calls.
 */
#include "tools/savetool/SaveTool.h"

#include <charconv>
#include <ostream>

#include "core/GlobalDataCodec.h"
#include "core/ProjectConfig.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Excerpt.h"
#include "engine/io/OutputTarget.h"
#include "engine/io/RegularFile.h"

namespace rm {
namespace {

constexpr char kUsage[] =
    "usage: savetool show FILE | savetool write FILE --levels C1,...,C40 --exchange N | "
    "savetool new FILE";

// Accepts the text only if the whole of it is one int32_t: from_chars stops at the first character
// it can't use, so "12x" leaves p short of the end and fails. Empty text, a leading space or plus
// sign, and values out of range fail too.
bool ParseInt(std::string_view s, int32_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// Cuts one code off the front of `s` per pass. "2,0" gives 2, then 0; "2,0," fails, since the text
// after the last comma is empty. On failure `out` may hold the codes read so far.
bool ParseLevels(std::string_view s, std::vector<int32_t>& out, std::string& why) {
    out.clear();
    while (true) {
        size_t comma = s.find(',');
        int32_t v;
        if (!ParseInt(s.substr(0, comma), v)) {
            why = "level codes must be integers separated by commas";
            return false;
        }
        if (v < 0 || v > 9) {
            why = "level code " + std::to_string(v) + " is outside 0..9";
            return false;
        }
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    if (out.size() != GlobalDataCodec::kLevelCount) {
        why = "expected 40 level codes, got " + std::to_string(out.size());
        return false;
    }
    return true;
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(std::ostream& err, const std::string& msg) {
    err << "savetool: " << msg << "\n";
    return 2;
}

// Prints its own error before returning false, so callers only map the result to an exit code.
bool WriteRecord(const std::string& file, const GlobalDataCodec::Record& rec, std::ostream& err) {
    // Said here in the tool's own words; the writer refuses the same targets.
    if (auto why = OutputTarget::Problem(file)) {
        Fail(err, "will not write " + Excerpt(file) + ": " + *why);
        return false;
    }
    auto bytes = GlobalDataCodec::Write(rec);
    // The view carries an explicit length, so zero bytes in the record don't cut it short.
    if (!AtomicFile::Write(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        Fail(err, "cannot write " + Excerpt(file));
        return false;
    }
    return true;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage << "\n";
        return 0;
    }
    // Past this line args[1] exists, which the reference to `file` below relies on.
    if (args.size() < 2) return Fail(err, std::string("missing arguments; ") + kUsage);
    const std::string& cmd = args[0];
    const std::string& file = args[1];
    if (cmd == "show" && args.size() == 2) {
        // As the game reads it: a regular file within the progress file's cap, never a FIFO.
        RegularFileRead content = ReadRegularFile(file, GlobalDataCodec::kMaxBytes);
        if (!content.ok()) return Fail(err, "cannot read " + Excerpt(file) + ": " + content.reason);
        auto r = GlobalDataCodec::Read(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(content.content.data()), content.content.size()));
        // Checked before anything goes to `out`, so a bad file leaves no partial JSON.
        if (!r.ok) return Fail(err, Excerpt(file) + " is not a valid progress file: " + r.error);
        out << "{\"LevelState\":[";
        for (size_t i = 0; i < r.record.levelState.size(); ++i)
            out << (i ? "," : "") << r.record.levelState[i];
        out << "],\"ExchangeNum\":" << r.record.exchangeNum << "}\n";
        return 0;
    }
    if (cmd == "new" && args.size() == 2) {
        // The record the game gives a new player.
        GlobalDataCodec::Record rec;
        rec.levelState.assign(ProjectConfig::levelState.begin(), ProjectConfig::levelState.end());
        rec.exchangeNum = ProjectConfig::ChangeItemInitNum;
        return WriteRecord(file, rec, err) ? 0 : 2;
    }
    if (cmd == "write") {
        GlobalDataCodec::Record rec;
        // Presence is tracked apart from the values, as 0 is a valid number to pass.
        bool haveLevels = false, haveExchange = false;
        // Options come in name and value pairs, in either order; a repeated one overrides the
        // earlier.
        for (size_t i = 2; i < args.size(); ++i) {
            if (i + 1 >= args.size())
                return Fail(err, "option " + Excerpt(args[i]) + " needs a value");
            std::string why;
            if (args[i] == "--levels") {
                if (!ParseLevels(args[i + 1], rec.levelState, why)) return Fail(err, why);
                haveLevels = true;
            } else if (args[i] == "--exchange") {
                if (!ParseInt(args[i + 1], rec.exchangeNum))
                    return Fail(err, "--exchange needs an integer");
                haveExchange = true;
            } else {
                return Fail(err, "unknown option " + Excerpt(args[i]) + "; " + kUsage);
            }
            // Steps over the value; the loop's own increment steps over the name.
            ++i;
        }
        if (!haveLevels || !haveExchange)
            return Fail(err, std::string("write needs --levels and --exchange; ") + kUsage);
        return WriteRecord(file, rec, err) ? 0 : 2;
    }
    // A known command with the wrong arguments is not an unknown command.
    if (cmd == "show" || cmd == "new")
        return Fail(err, cmd + " takes one FILE, not " + std::to_string(args.size() - 1) +
                             " arguments; " + kUsage);
    return Fail(err, "unknown command \"" + Excerpt(cmd) + "\"; " + kUsage);
}

}  // namespace rm
