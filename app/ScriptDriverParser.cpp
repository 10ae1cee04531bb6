// GCC 12 at -O3 takes std::string's operator+ for overlapping copies (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "app/ScriptDriverParser.h"
#include "engine/io/Compat.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/io/Excerpt.h"

namespace rm {

namespace {

using Op = ScriptDriverCommand::Op;

// Seconds checks one wait or drag against the whole script's limit, so a single time past it is
// refused by name before the running total in Parse is reached.
constexpr double kMaxSeconds = ScriptDriverParser::kMaxTotalSeconds;
// Game time a command takes besides its own seconds: a tap holds the finger a frame and the
// next command runs a frame after the release; a key takes one frame.
constexpr double kFrame = 1.0 / 60.0;

// The cost Parse adds to its running total. "drag 0 0 100 100 0.5" counts as 0.5 + 2/60, about
// 0.533 s; shots, expectations and quit count as nothing. A new command that takes game time needs
// a case here, or the default lets it past the limit for free.
double SecondsTaken(const ScriptDriverCommand& c) {
    switch (c.op) {
        case Op::Wait:
            return c.seconds;
        case Op::Drag:
            return c.seconds + 2 * kFrame;
        case Op::TapPath:
        case Op::TapPoint:
            return 2 * kFrame;
        case Op::Key:
            return kFrame;
        default:
            return 0;
    }
}

// '\n' is absent because Parse has already cut the text there; '\r' is in, so a file with CRLF
// line ends reads the same as one with LF.
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The result is a view into the same characters, not a copy. ParseLine measures offsets between
// such views, so this must stay so.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The line without its comment: from a '#' that starts the line or follows a blank.
std::string_view StripComment(std::string_view line) {
    // "tap tree#1 # the oak" gives "tap tree#1 " with its last blank still on, which is why Parse
    // trims after this and not before. There is no way to quote a '#', so a log text or file name
    // cannot hold one after a blank.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || Blank(line[i - 1]))) return line.substr(0, i);
    return line;
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && Blank(s[i]))
            ++i;
        size_t start = i;
        while (i < s.size() && !Blank(s[i]))
            ++i;
        // With blanks at the end of `s` the last round finds no characters, and the test keeps an
        // empty word out.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole of `s` must be one finite number: "12px" fails on the end pointer, "nan" and "inf" on
// isfinite, "1e999" on the error code.
std::optional<double> Number(std::string_view s) {
    double v = 0;
    auto [end, ec] = FromChars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Written as a number, usable or not: "12", "nan", "inf", "1e999" (too large to hold).
bool LooksLikeNumber(std::string_view s) {
    double v = 0;
    auto [end, ec] = FromChars(s.data(), s.data() + s.size(), v);
    return !s.empty() && end == s.data() + s.size() &&
           (ec == std::errc() || ec == std::errc::result_out_of_range);
}

std::string Quoted(std::string_view s) {
    return "'" + Excerpt(s) + "'";
}

// "" when `s` is a usable scene path; else what is wrong with it.
std::string PathProblem(std::string_view s) {
    // Only the copy loses its leading '/', so the message quotes the path as the script wrote it.
    // "/" alone counts as no path at all, while "A/" and "A//B" are refused for the name missing
    // between or after the slashes.
    std::string_view rest = s;
    if (rest.starts_with('/')) rest.remove_prefix(1);
    if (rest.empty()) return "needs a scene path";
    if (rest.ends_with('/') || rest.find("//") != std::string_view::npos)
        return "has an empty name in the path " + Quoted(s);
    return "";
}

// Holds either a command or an error; Parse looks at `command` to tell which.
struct LineParse {
    std::optional<ScriptDriverCommand> command;
    std::string error;
};

LineParse Fail(std::string msg) {
    return {std::nullopt, std::move(msg)};
}

// Coordinates on the design screen, `count` of them, from `words`.
std::optional<std::vector<float>> DesignPoints(const std::vector<std::string_view>& words,
                                               size_t first, size_t count, std::string* error) {
    // The caller must have checked that `words` holds first + count entries, as nothing here does.
    // Even positions are x and odd ones y, so a drag's four values run x, y, x, y. The first bad
    // one ends the call with *error set.
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) {
        auto v = Number(words[first + i]);
        float limit =
            i % 2 == 0 ? ScriptDriverParser::kDesignWidth : ScriptDriverParser::kDesignHeight;
        // Both edges of the screen are allowed. `!v` has to come first, since the other two tests
        // read the value.
        if (!v || *v < 0 || *v > limit) {
            *error = std::string(i % 2 == 0 ? "x" : "y") + " " + Quoted(words[first + i]) +
                     " is not a design pixel (0 to " + std::to_string(static_cast<int>(limit)) +
                     ")";
            return std::nullopt;
        }
        out.push_back(static_cast<float>(*v));
    }
    return out;
}

// Zero is a valid time. On failure *error has no command name in it; ParseLine puts "wait: " or
// "drag: " in front.
std::optional<double> Seconds(std::string_view s, std::string* error) {
    auto v = Number(s);
    if (!v || *v < 0 || *v > kMaxSeconds) {
        *error = Quoted(s) + " is not a time in seconds (0 to " +
                 std::to_string(static_cast<int>(kMaxSeconds)) + ")";
        return std::nullopt;
    }
    return v;
}

// `text` must be trimmed and not empty, or there is no first word to take; Parse skips empty lines
// before calling. The verb picks the branch, and each branch checks its arguments before it fills
// the command.
LineParse ParseLine(std::string_view text) {
    std::vector<std::string_view> words = Words(text);
    // `verb` points into `text`, so the two data pointers give the place where the rest begins:
    // for "key AC Back" that is offset 3, and the rest trims to "AC Back".
    std::string_view verb = words.front();
    // Everything after the command word, blanks inside kept.
    std::string_view rest = Trim(text.substr(verb.data() + verb.size() - text.data()));
    ScriptDriverCommand c;
    std::string error;
    size_t args = words.size() - 1;

    if (verb == "wait") {
        if (args != 1) return Fail("wait needs one time in seconds");
        auto s = Seconds(words[1], &error);
        if (!s) return Fail("wait: " + error);
        c.op = Op::Wait;
        c.seconds = *s;
    } else if (verb == "tap") {
        if (args == 0) return Fail("tap needs a scene path or X Y in design pixels");
        // Two numbers are a point, even unusable ones ("nan nan" is a bad point, not a path).
        if (args == 2 && LooksLikeNumber(words[1]) && LooksLikeNumber(words[2])) {
            auto p = DesignPoints(words, 1, 2, &error);
            if (!p) return Fail("tap: " + error);
            c.op = Op::TapPoint;
            c.from = {(*p)[0], (*p)[1]};
        } else {
            // Anything but two numbers is a path, so "tap 5" looks for an object named 5 and "tap
            // 100 tree" for one named "100 tree".
            if (std::string why = PathProblem(rest); !why.empty()) return Fail("tap " + why);
            c.op = Op::TapPath;
            c.text = rest;
        }
    } else if (verb == "drag") {
        // Exactly five arguments make words[1] to words[5] valid for the reads below.
        if (args != 5) return Fail("drag needs X1 Y1 X2 Y2 SECONDS");
        auto p = DesignPoints(words, 1, 4, &error);
        if (!p) return Fail("drag: " + error);
        auto s = Seconds(words[5], &error);
        if (!s) return Fail("drag: " + error);
        c.op = Op::Drag;
        c.from = {(*p)[0], (*p)[1]};
        c.to = {(*p)[2], (*p)[3]};
        c.seconds = *s;
    } else if (verb == "key") {
        if (rest.empty()) return Fail("key needs an SDL key name (Space, Escape, AC Back, H)");
        // SDL wants a NUL-terminated string, and `rest` is a view that may run on into the next
        // line of the script, hence the copy.
        if (SDL_GetKeyFromName(std::string(rest).c_str()) == SDLK_UNKNOWN)
            return Fail("key: " + Quoted(rest) + " is not an SDL key name");
        c.op = Op::Key;
        c.text = rest;
    } else if (verb == "shot") {
        if (rest.empty()) return Fail("shot needs a PNG file name");
        c.op = Op::Shot;
        c.text = rest;
    } else if (verb == "expect") {
        if (std::string why = PathProblem(rest); !why.empty()) return Fail("expect " + why);
        c.op = Op::Expect;
        c.text = rest;
    } else if (verb == "expect-not") {
        if (std::string why = PathProblem(rest); !why.empty()) return Fail("expect-not " + why);
        c.op = Op::ExpectNot;
        c.text = rest;
    } else if (verb == "expect-log" || verb == "expect-no-log") {
        if (rest.empty()) return Fail(std::string(verb) + " needs the text of a log line");
        c.op = verb == "expect-log" ? Op::ExpectLog : Op::ExpectNoLog;
        c.text = rest;
    } else if (verb == "quit") {
        // Parsing does not stop at a quit: the lines after it are still checked, and a bad one
        // still fails the script.
        if (args != 0) return Fail("quit takes nothing after it");
        c.op = Op::Quit;
    } else {
        return Fail("unknown command " + Quoted(verb) +
                    " (known: wait, tap, drag, key, shot, expect, expect-not, expect-log, "
                    "expect-no-log, quit)");
    }
    return {c, {}};
}

}  // namespace

ScriptDriverParser::Result ScriptDriverParser::Parse(std::string_view text) {
    Result r;
    // Counts blank and comment lines too, so the number matches what a text editor shows.
    int number = 0;
    double total = 0;
    while (!text.empty()) {
        ++number;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The line is taken off before any `continue`, which is what ends the loop. A last line
        // without '\n' takes all that is left.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        line = Trim(StripComment(line));
        if (line.empty()) continue;
        // Checked before ParseLine, because a key name passed on as a C string would end at the
        // NUL.
        if (line.find('\0') != std::string_view::npos) {
            r.errorLine = number;
            r.error = "holds a NUL byte (is this a text file?)";
            return r;
        }
        LineParse p = ParseLine(line);
        if (!p.command) {
            r.errorLine = number;
            r.error = p.error;
            r.commands.clear();
            return r;
        }
        // ParseLine does not know the line number, so it is filled in here.
        p.command->line = number;
        // A script is a short play-through; one that would run for hours is a mistake (or an
        // attack), refused before the game starts.
        total += SecondsTaken(*p.command);
        // The small slack absorbs rounding from adding many sixtieths. Sixty waits of 60 s make
        // exactly 3600 and pass; one key more is refused.
        if (total > kMaxTotalSeconds + 1e-6) {
            r.errorLine = number;
            // Room enough: the total was within the limit before this line and one command adds at
            // most 3600 s and two frames, so it prints in four digits.
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          "by this line the script takes %.0f s of game time, over the limit of "
                          "%.0f s (waits, drags, a frame or two per tap and key)",
                          total, kMaxTotalSeconds);
            r.error = buf;
            r.commands.clear();
            return r;
        }
        r.commands.push_back(std::move(*p.command));
    }
    return r;
}

}  // namespace rm
