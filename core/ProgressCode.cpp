/*
 * Turns a progress record into one line of text and back. Encode lays the fields out as bytes,
 * puts a checksum before them and spells both in base64url after a prefix and version number.
 * Decode undoes these steps in reverse order and stops at the first that fails, with a refusal and
 * a line for the player. The bytes carry no field names, so both sides must agree on the order and
 * width of the fields.
 */
#include "core/ProgressCode.h"

#include <array>
#include <chrono>
#include <vector>

#include "core/EndlessProgress.h"
#include "core/ProjectConfig.h"

namespace rm {

namespace {
// A character's position is its 6-bit value in both directions, so reordering this would make
// existing codes unreadable.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The standard CRC-32 (as zip and PNG use), so a code can be checked by any tool.
uint32_t Crc32(const uint8_t* data, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count; from 0 they would leave the sum
    // unchanged.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Three bytes become four characters, with no "=" padding: one byte left over gives two
// characters, two give three. So 10 bytes make 14 characters.
std::string Base64Url(const std::vector<uint8_t>& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(in[i]) << 16;
        if (i + 1 < in.size()) n |= static_cast<uint32_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= in[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        if (i + 1 < in.size()) out += kAlphabet[(n >> 6) & 63];
        if (i + 2 < in.size()) out += kAlphabet[n & 63];
    }
    return out;
}

std::optional<std::vector<uint8_t>> FromBase64Url(std::string_view in) {
    std::array<int, 256> value;
    value.fill(-1);
    for (int i = 0; i < 64; ++i)
        value[static_cast<unsigned char>(kAlphabet[i])] = i;
    if (in.size() % 4 == 1) return std::nullopt;  // no whole byte in the last group
    std::vector<uint8_t> out;
    out.reserve(in.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : in) {
        int v = value[static_cast<unsigned char>(ch)];
        if (v < 0) return std::nullopt;
        // Six bits come in per character and a byte leaves once eight are there: two characters
        // make 12 bits, so one byte goes out and 4 bits stay for the next. Masking off what has
        // left keeps acc from growing.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

// A cursor over the inflated record that refuses to read past its end.
struct Reader {
    // Only a reference, so the vector must outlive the reader.
    const std::vector<uint8_t>& b;
    size_t at = 0;
    // Once false it stays false, and failed reads give 0, so a caller may read several fields and
    // test this once.
    bool ok = true;
    uint32_t U32() {
        // Since `at` never passes the end, this subtraction cannot wrap.
        if (b.size() - at < 4) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
        at += 4;
        return v;
    }
    uint8_t U8() {
        if (at >= b.size()) {
            ok = false;
            return 0;
        }
        return b[at++];
    }
};

ProgressCode::Decoded Refuse(ProgressCode::Refusal why, std::string line) {
    ProgressCode::Decoded d;
    d.refusal = why;
    d.line = std::move(line);
    return d;
}
ProgressCode::Decoded Damaged() {
    return Refuse(ProgressCode::Refusal::Damaged,
                  "This code is damaged or incomplete: copy it again, all of it.");
}
}  // namespace

uint32_t ProgressCode::Today() {
    using namespace std::chrono;
    year_month_day d{floor<days>(system_clock::now())};
    return static_cast<uint32_t>(static_cast<int>(d.year()) * 10000 +
                                 static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
                                 static_cast<int>(static_cast<unsigned>(d.day())));
}

// Expects kLevelCount states of 0 to kMaxLevelState and an item count of 0 to kMaxItems, which is
// what Decode takes back. With 40 levels and no endless text the payload is 54 bytes, 58 with the
// checksum, so the code has 5 + 78 = 83 characters.
std::string ProgressCode::Encode(const Contents& c) {
    std::vector<uint8_t> payload;
    payload.push_back(static_cast<uint8_t>(kVersion));
    PutU32(payload, c.date);
    // A level's state is a small number (Decode refuses more than kMaxLevelState): a byte.
    payload.push_back(static_cast<uint8_t>(c.record.LevelState.size()));
    for (int s : c.record.LevelState)
        payload.push_back(static_cast<uint8_t>(s));
    PutU32(payload, static_cast<uint32_t>(c.record.ExchangeNum));
    PutU32(payload, static_cast<uint32_t>(c.endless.size()));
    payload.insert(payload.end(), c.endless.begin(), c.endless.end());

    // The record is a few dozen bytes: no packing, only the checksum in front.
    std::vector<uint8_t> body;
    PutU32(body, Crc32(payload.data(), payload.size()));
    body.insert(body.end(), payload.begin(), payload.end());
    return std::string(kPrefix) + std::to_string(kVersion) + "-" + Base64Url(body);
}

ProgressCode::Decoded ProgressCode::Decode(std::string_view raw) {
    // Tested on the raw text, before anything is copied, so spaces count towards the limit too.
    if (raw.size() > kMaxChars) return Damaged();
    // A pasted code may come wrapped or with spaces around it.
    std::string code;
    code.reserve(raw.size());
    for (char ch : raw)
        if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t') code += ch;
    if (code.empty()) return Refuse(Refusal::Empty, "There is no code to import.");
    const std::string_view prefix = kPrefix;
    if (code.compare(0, prefix.size(), prefix) != 0)
        return Refuse(Refusal::Foreign, "This is not a Roostmere progress code.");
    size_t at = prefix.size();
    int version = 0;
    size_t digits = 0;
    // Six digits at most, so the number fits an int; a seventh would stand where the "-" must be
    // and the code is refused as foreign.
    while (at < code.size() && code[at] >= '0' && code[at] <= '9' && digits < 6) {
        version = version * 10 + (code[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || at >= code.size() || code[at] != '-')
        return Refuse(Refusal::Foreign, "This is not a Roostmere progress code.");
    // Judged before the body is decoded, because a later version may lay it out differently.
    if (version > kVersion)
        return Refuse(Refusal::Newer,
                      "This code comes from a newer Roostmere: update the game, then import it.");
    if (version < 1) return Damaged();

    std::optional<std::vector<uint8_t>> body = FromBase64Url(std::string_view(code).substr(at + 1));
    // Four checksum bytes, then at least version (1), date (4) and level count (1); the reader
    // guards the fields after those.
    if (!body || body->size() < 4 + 6) return Damaged();
    uint32_t crc = 0;
    for (int i = 0; i < 4; ++i)
        crc |= static_cast<uint32_t>((*body)[static_cast<size_t>(i)]) << (8 * i);
    const std::vector<uint8_t> payload(body->begin() + 4, body->end());
    if (Crc32(payload.data(), payload.size()) != crc) return Damaged();

    Reader r{payload};
    // The version in the readable part lies outside the checksum, so it must match the copy
    // inside.
    if (r.U8() != static_cast<uint8_t>(version)) return Damaged();
    Contents c;
    c.date = r.U32();
    const int levels = r.U8();
    if (levels != ProjectConfig::kLevelCount) return Damaged();
    for (int i = 0; i < levels; ++i) {
        const int s = r.U8();
        if (s > kMaxLevelState) return Damaged();
        c.record.LevelState.push_back(s);
    }
    // A value with its top bit set turns negative here and is refused below.
    const auto items = static_cast<int32_t>(r.U32());
    if (items < 0 || items > kMaxItems) return Damaged();
    c.record.ExchangeNum = items;
    const uint32_t endless = r.U32();
    // This one test of r.ok covers all the reads above. The length must equal the bytes left
    // exactly, so extra bytes at the end are refused as well.
    if (!r.ok || endless > EndlessProgress::kMaxBytes || endless != payload.size() - r.at)
        return Damaged();
    c.endless.assign(payload.begin() + static_cast<std::ptrdiff_t>(r.at), payload.end());
    if (!c.endless.empty()) {
        // Decoded only to test it: the caller gets the text itself.
        EndlessProgress::Decoded e = EndlessProgress::Decode(c.endless);
        if (e.newerFormat)
            return Refuse(
                Refusal::Newer,
                "This code comes from a newer Roostmere: update the game, then import it.");
        if (!e.progress) return Damaged();
    }
    Decoded d;
    d.contents = std::move(c);
    return d;
}

}  // namespace rm
