/*
 * Turns the program's arguments into an AppOptions, or into one line that says what is wrong with
 * them. Parse walks the arguments from left to right, splits off a value given after '=', finds
 * the option in a chain of name comparisons and stores the checked value. The first mistake ends
 * the walk. Rules between options are checked after the walk, so the order in which they are given
 * does not matter. Usage is a separate fixed text, so a new option needs a branch in Parse and a
 * line there.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/ProjectConfig.h"
#include "engine/io/Compat.h"
#include "engine/io/Excerpt.h"
#include "engine/services/ScreenInfo.h"

namespace rm {

namespace {

// What real screens have: a larger frame costs seconds and gigabytes per drawn frame.
constexpr int kMaxSide = 4096;
// The messages of --at and --seconds spell this limit out as 86400, so a change here has to be
// made there too. Through ParseNonNegative it also caps what --speed can read, before that
// option's own narrower range is checked.
constexpr double kMaxSeconds = 86400;
constexpr int kLevelCount = ProjectConfig::kLevelCount;

// The whole text has to be the number: for "12x" from_chars stops at the 'x', `end` falls short of
// the text's end and the result is nullopt. Empty text, a leading space or '+', and a number too
// big for int fail through `ec`. "-5" parses, so callers check the range themselves.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The rules of ParseInt in a wider type: a seed such as 4294967295 does not fit a 32-bit int, and
// here it reaches the range check of --seed instead of failing as an overflow.
std::optional<long long> ParseLong(std::string_view s) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseNonNegative(std::string_view s) {
    double v = 0;
    auto [end, ec] = FromChars(s.data(), s.data() + s.size(), v);
    // The isfinite test is what turns away "nan": NaN compares false with both limits, so the
    // range tests alone would let it through. Zero passes, and an option that cannot use it has to
    // refuse it itself, as --seconds does.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
        v < 0 || v > kMaxSeconds)
        return std::nullopt;
    return v;
}

// "--headless", "-h": a next argument that is an option, not a value ("-1" is a value).
bool LooksLikeOption(std::string_view s) {
    // A lone "-" is too short for the second test and counts as a value. A folder named "-old"
    // looks like an option and has to be given as "--data-dir=-old". The cast is needed because
    // isalpha is undefined for a negative char.
    return s.starts_with("--") ||
           (s.size() >= 2 && s[0] == '-' && std::isalpha(static_cast<unsigned char>(s[1])));
}

// Splits at the first 'x', so "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
// is not a whole number. A missing side ("540x") fails as empty text. `w` and `h` are written only
// once both sides have passed.
bool ParseSize(std::string_view s, int* w, int* h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    auto a = ParseInt(s.substr(0, x)), b = ParseInt(s.substr(x + 1));
    if (!a || !b || *a < 1 || *b < 1 || *a > kMaxSide || *b > kMaxSide) return false;
    *w = *a;
    *h = *b;
    return true;
}

}  // namespace

std::string CommandLine::Usage() {
    // The numbers in this text are written by hand and do not follow the constants: the level
    // range, the speed range and the default sizes have to be edited here when the code that uses
    // them changes.
    return "usage: roostmere [options]\n"
           "  --headless             run without a window (software renderer, fixed 1/60 s "
           "steps)\n"
           "  --window WxH           window size in points (default 540x960); headless: frame "
           "size\n"
           "                         in pixels (default 1080x1920)\n"
           "  --data-dir DIR         where the game keeps its files (one game at a time: a\n"
           "                         folder another game has ends this run with exit 2)\n"
           "  --screenshot FILE      save the frame drawn at --at SECONDS as a PNG\n"
           "  --at SECONDS           game time of the screenshot (default 0: the first frame)\n"
           "  --seconds S            end the run after S seconds (headless default: 5, or the\n"
           "                         screenshot time); game time headless, real time in a\n"
           "                         window. With --monkey or --autoplay, the most the run may\n"
           "                         take: past it the run ends with exit 1\n"
           "  --ads MODE             simulated ad SDK: simulated, never or instant\n"
           "  --safe-top PIXELS      simulate a notch this many pixels high\n"
           "  --level N              open level N (1 to 40) straight after start-up\n"
           "  --script FILE          play the commands of FILE into the game (taps, drags, keys,\n"
           "                         waits, shots, expectations; see the README); exits 0 at its\n"
           "                         end, 3 on a bad line or a path that matches nothing, 4 when\n"
           "                         an expectation is not met\n"
           "  --monkey ACTIONS       play that many random taps, drags, long presses and keys,\n"
           "                         checking the board's birds, the progress file (valid, never\n"
           "                         going back), the once-only flags (stored only after their\n"
           "                         show or prompt) and the log as it goes; exits 0 when all\n"
           "                         held, 4 when one broke\n"
           "  --seed N               the monkey's seed (default 1): the same seed plays the same\n"
           "                         run\n"
           "  --monkey-allow FILE    error lines and broken checks the monkey counts instead of\n"
           "                         failing on (one fragment a line, # comments)\n"
           "  --monkey-win           the monkey wins: between its actions the autoplay plays a\n"
           "                         turn (the solver's next move, the start button, the next\n"
           "                         leaf, a pop-up's close button), so it goes from the start\n"
           "                         screen to the ending; a screen without a way on for longer\n"
           "                         than the autoplay's limit is a failure\n"
           "  --autoplay             play the whole game from the progress file as a player\n"
           "                         would, by taps: the start screen, the tutorial, every level\n"
           "                         from the map with the shortest solution, the final show;\n"
           "                         exits 0 once the ending has played, 1 when it gets stuck\n"
           "                         (what it was waiting for is logged)\n"
           "  --calm-motion          play this run with calm motion on (twice as fast moves, no\n"
           "                         idle motion or shakes, fades for wipes); not saved\n"
           "  --endless K            with --autoplay: after the ending, also K levels past the\n"
           "                         forty and today's daily puzzle\n"
           "  --speed N              run game time N times as fast (0.1 to 100, default 1); the\n"
           "                         frame rate stays, each frame steps N times as far\n"
           "  --art-sheet FILE       save a sheet of every sprite as a PNG and exit\n"
           "  --help                 show this and exit\n"
           "keys in the game: 1-9 and 0 tap the trees left to right, upper row first; arrows\n"
           "  move the focus ring and Enter taps its tree (Space too while the ring shows;\n"
           "  otherwise Space is the swap button); S swap, U undo, R restart, H hint,\n"
           "  Escape back\n";
}

// An option given twice keeps its last value: "--level 3 --level 5" leaves 5. The string_views in
// the loop point into `args`; text that is kept goes into `o` as a std::string of its own, so the
// options do not depend on `args` afterwards.
CommandLine::Result CommandLine::Parse(std::span<const std::string> args) {
    AppOptions o;
    auto failLine = [](std::string msg) { return Result{std::nullopt, std::move(msg)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg, value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--data-dir=a=b" has the value "a=b". An argument without
        // the leading "--" is left whole, so "-h=1" matches no name and ends as an unknown option.
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        // Returns a Result only on failure, which the caller passes straight on; nullopt means the
        // flag is set. "--headless=no" is an error rather than a way to switch the flag off.
        auto flag = [&](bool& out) -> std::optional<Result> {
            if (inlineValue) return failLine(Excerpt(name) + " takes no value");
            out = true;
            return std::nullopt;
        };
        // The value of an option: after '=' or the next argument. A next argument that is an
        // option is no value ("--data-dir --headless" forgot the folder); "=" takes anything.
        std::string optionAsValue;
        // May move `i` on: a value taken from the next argument is skipped by the loop, which
        // would otherwise read it as an option. It can hand back an empty value ("--script=" or an
        // empty argument), so branches that need text test for that as well.
        auto take = [&](std::string_view* out) -> bool {
            if (inlineValue) {
                *out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            // The option is remembered and `i` stays where it is. The remembered text serves the
            // message only, since the caller then fails and the walk ends.
            if (LooksLikeOption(args[i + 1])) {
                optionAsValue = args[i + 1];
                return false;
            }
            *out = args[++i];
            return true;
        };
        auto fail = [&](std::string msg) {
            // For "--data-dir --headless" the message becomes "--data-dir needs a folder, not the
            // option '--headless'". `optionAsValue` is new for each argument, so an earlier one
            // cannot leak into this text.
            if (!optionAsValue.empty()) msg += ", not the option '" + Excerpt(optionAsValue) + "'";
            return Result{std::nullopt, std::move(msg)};
        };
        std::string_view v;
        if (name == "--help" || name == "-h") {
            // Asking for help does not end the walk: "--help --bogus" still fails on the second
            // argument, and the rules after the loop apply too.
            if (auto r = flag(o.help)) return *r;
        } else if (name == "--headless") {
            if (auto r = flag(o.headless)) return *r;
        } else if (name == "--window") {
            int w = 0, h = 0;
            // take has to run first, as it fills `v`; the || skips the parser when there is no
            // value. The branches below are built the same way.
            if (!take(&v) || !ParseSize(v, &w, &h))
                return fail("--window needs a size like 540x960 (1 to " + std::to_string(kMaxSide) +
                            " each way)");
            o.width = w;
            o.height = h;
        } else if (name == "--data-dir") {
            if (!take(&v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = std::string(v);
        } else if (name == "--screenshot") {
            if (!take(&v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = std::string(v);
        } else if (name == "--at") {
            std::optional<double> s;
            if (!take(&v) || !(s = ParseNonNegative(v)))
                return fail("--at needs a time in seconds (0 to 86400)");
            o.at = s;
        } else if (name == "--seconds") {
            std::optional<double> s;
            // ParseNonNegative lets 0 through, which is fine for --at (the first frame), but a run
            // of no length is refused here.
            if (!take(&v) || !(s = ParseNonNegative(v)) || *s <= 0)
                return fail("--seconds needs a time in seconds above 0 (up to 86400)");
            o.seconds = s;
        } else if (name == "--ads") {
            std::optional<AdMode> m;
            if (!take(&v) || !(m = ParseAdMode(v)))
                return fail("--ads needs one of: simulated, never, instant");
            o.ads = m;
        } else if (name == "--safe-top") {
            std::optional<int> px;
            if (!take(&v) || !(px = ScreenInfo::ParseSafeTop(v)))
                return fail("--safe-top needs whole pixels from 0 to 10000");
            o.safeTop = px;
        } else if (name == "--level") {
            std::optional<int> n;
            // The message takes its upper end from kLevelCount, so it follows the constant that
            // the check uses.
            if (!take(&v) || !(n = ParseInt(v)) || *n < 1 || *n > kLevelCount)
                return fail("--level needs a level number from 1 to " +
                            std::to_string(kLevelCount));
            o.level = n;
        } else if (name == "--script") {
            if (!take(&v) || v.empty()) return fail("--script needs a file name");
            o.script = std::string(v);
        } else if (name == "--monkey") {
            std::optional<int> n;
            if (!take(&v) || !(n = ParseInt(v)) || *n < 1)
                return fail("--monkey needs a number of actions from 1 up");
            o.monkey = *n;
        } else if (name == "--seed") {
            std::optional<long long> n;
            // The upper limit is the largest value a uint32_t holds, so the cast below cannot
            // change the number.
            if (!take(&v) || !(n = ParseLong(v)) || *n < 0 || *n > 0xffffffffLL)
                return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = static_cast<uint32_t>(*n);
        } else if (name == "--monkey-allow") {
            if (!take(&v) || v.empty()) return fail("--monkey-allow needs a file name");
            o.monkeyAllow = std::string(v);
        } else if (name == "--monkey-win") {
            if (auto r = flag(o.monkeyWin)) return *r;
        } else if (name == "--autoplay") {
            if (auto r = flag(o.autoplay)) return *r;
        } else if (name == "--calm-motion") {
            if (auto r = flag(o.calmMotion)) return *r;
        } else if (name == "--endless") {
            std::optional<long long> n;
            // The range is checked in the wide type, before the value is narrowed to int.
            if (!take(&v) || !(n = ParseLong(v)) || *n < 0 || *n > AppOptions::kMaxEndless)
                return fail("--endless needs a whole number from 0 to " +
                            std::to_string(AppOptions::kMaxEndless));
            o.endless = static_cast<int>(*n);
        } else if (name == "--speed") {
            std::optional<double> n;
            // The limits come from AppOptions, but the message spells them out as 0.1 and 100, so
            // the two have to be changed together.
            if (!take(&v) || !(n = ParseNonNegative(v)) || *n < AppOptions::kMinSpeed ||
                *n > AppOptions::kMaxSpeed)
                return fail("--speed needs a factor from 0.1 to 100");
            o.speed = n;
        } else if (name == "--art-sheet") {
            if (!take(&v) || v.empty()) return fail("--art-sheet needs a file name");
            o.artSheet = std::string(v);
        } else {
            // Also reached by a stray word that belongs to no option. The message quotes the whole
            // argument, with any "=value" part.
            return fail("unknown option '" + Excerpt(arg) + "'");
        }
    }
    // From here on the rules look at the finished options. They use failLine, since no single
    // argument is being read any more.
    if (o.at && !o.screenshot) return failLine("--at needs --screenshot");
    if (o.script && o.seconds)
        return failLine("--script ends the run itself; leave out --seconds (use wait and quit)");
    if (o.script && o.artSheet) return failLine("--script and --art-sheet do not go together");
    if (o.monkey && (o.script || o.artSheet))
        return failLine("--monkey ends the run itself; leave out --script and --art-sheet");
    // --seconds is not on this list: together with --autoplay or --monkey it is a time limit, not
    // the planned end of the run.
    if (o.autoplay && (o.script || o.monkey || o.artSheet || o.level))
        return failLine(
            "--autoplay plays from the start screen and ends the run itself; leave out --script, "
            "--monkey, --art-sheet and --level");
    if (o.endless && !o.autoplay) return failLine("--endless needs --autoplay");
    // As --autoplay has already ruled out --monkey, these three cannot be combined with --autoplay
    // either.
    if ((o.seed || o.monkeyAllow || o.monkeyWin) && !o.monkey)
        return failLine("--seed, --monkey-allow and --monkey-win need --monkey");
    // A screenshot due after the end would never be taken. One due exactly at the end passes,
    // because the comparison is strict.
    if (o.screenshot && o.seconds && o.screenshotAt() > *o.seconds)
        return failLine("--at is after the end of the run (--seconds)");
    return Result{o, {}};
}

}  // namespace rm
