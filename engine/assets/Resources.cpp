#include "engine/assets/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/SvgRasterizer.h"
#include "engine/core/ParallelFor.h"
#include "engine/core/Templates.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

namespace rm {

namespace fs = std::filesystem;

// One background load: its work is the drawing of each item, or of each band of rows of a
// big one (a full-screen sky is a tenth of a second on one core). Pieces are claimed by
// whichever thread comes first (a worker, or the main thread when a LoadSprite needs one
// now), drawn there, and made into textures on the main thread.
struct SpriteLoad::Impl {
    struct Item {
        std::string key, name, path;
        fs::path file;
        std::string text;           // the drawing, when it was read ahead (banded ones)
        std::string problem;        // why it was not drawn, said on the main thread
        std::atomic<int> state{0};  // 0 waiting, 1 being drawn, 2 drawn
        Vec2 size;
        SDL_Surface* pixels = nullptr;
        bool installed = false;
        // A banded drawing: its bands draw into `whole`, made by the first band to finish.
        int bands = 1;
        std::atomic<int> bandsLeft{1};
        std::atomic<bool> bandFailed{false};
        std::once_flag made;
        SDL_Surface* whole = nullptr;
        // The raster's bytes counted against the load's budget (the whole one of a banded
        // drawing, taken by its first band), given back when its texture is made.
        size_t held = 0;
        std::atomic<int> admission{0};  // banded: 0 not asked, 1 asked, 2 admitted
    };
    struct Piece {
        Piece(Item* i, int b) : item(i), band(b) {}  // clang 14 has no parenthesised aggregates
        Item* item;
        int band;
        std::atomic<bool> taken{false};
    };
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<Piece>> pieces;
    std::atomic<size_t> next{0};
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable drawn;
    std::vector<std::thread> workers;
    // Raster bytes drawn or being drawn and not yet made into textures. Workers wait while
    // a piece would take it over kBudgetBytes (one alone always goes), so what is in flight
    // stays bounded whatever the number of cores. The main thread never waits: a sprite
    // wanted now (`urgent`) lets every worker through, so nothing waits on what it holds.
    static constexpr size_t kBudgetBytes = 16u << 20;
    size_t inFlight = 0;  // under `mutex`
    int urgent = 0;       // under `mutex`
    std::condition_variable room;
    uint64_t deviceSerial = 0;
    bool anyDevice = false;  // begun before any device: the first one takes the textures
    float scale = 1;
    size_t installed = 0;
    uint64_t keeps = 0;  // Store::keeps when it began

    bool Claim(Piece& p) { return !p.taken.exchange(true); }
    void Draw(Piece& p, bool worker = false);
    void Draw(Item& it, bool worker);
    void DrawBand(Item& it, int band, bool worker);
    // Counts `bytes` in flight; a worker first waits for room (or for the load's end).
    void Take(size_t bytes, bool worker) {
        std::unique_lock lock(mutex);
        if (worker)
            room.wait(lock, [&] {
                return cancel || urgent > 0 || inFlight == 0 || inFlight + bytes <= kBudgetBytes;
            });
        inFlight += bytes;
    }
    void Give(size_t bytes) {
        if (!bytes) return;
        {
            std::lock_guard lock(mutex);
            inFlight -= std::min(bytes, inFlight);
        }
        room.notify_all();
    }
    void SetUrgent(bool on) {
        {
            std::lock_guard lock(mutex);
            urgent += on ? 1 : -1;
        }
        room.notify_all();
    }
    void Finish(Item& it);
    void Work() {
        for (size_t i; !cancel && (i = next.fetch_add(1)) < pieces.size();)
            if (Claim(*pieces[i])) Draw(*pieces[i], true);
    }
    // Draws on this thread every piece of `it` no thread has begun, then waits for the rest.
    void DrawNow(Item& it) {
        SetUrgent(true);
        for (auto& p : pieces)
            if (p->item == &it && Claim(*p)) Draw(*p);
        {
            std::unique_lock lock(mutex);
            drawn.wait(lock, [&] { return it.state.load() == 2; });
        }
        SetUrgent(false);
    }
    // Makes the textures of what is drawn (main thread); true when every item is done.
    bool Install(Item* only = nullptr);
    Item* Find(const std::string& key) {
        for (auto& it : items)
            if (it->key == key) return it.get();
        return nullptr;
    }
};

namespace {

struct Store {
    uint64_t deviceSerial = 0;
    float scale = 0;
    std::map<std::string, SpritePtr> sprites;  // key: path@scale; null for missing ones
    std::set<std::string> warned;
    SpritePtr placeholder;
    Resources::Stats stats;
    std::vector<SpriteLoad::Impl*> loads;       // running background loads
    std::optional<std::set<std::string>> keep;  // the scene's sprites (KeepOnly)
    uint64_t keeps = 0;                         // KeepOnly calls so far
};

Store& S() {
    static Store s;
    return s;
}

// The cache belongs to one device: textures of another one cannot be drawn.
RenderDevice* Device() {
    RenderDevice* d = RenderDevice::Current();
    uint64_t serial = d ? d->serial() : 0;
    if (serial != S().deviceSerial) {
        S().sprites.clear();
        S().placeholder.reset();
        S().deviceSerial = serial;
    }
    return d;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Something is there (a file, or a FIFO, folder or device the reader refuses with its reason).
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// The pixel size a PNG's header gives, without decoding it; nullopt if it is no PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(std::string_view data) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (data.size() < 24 || !data.starts_with(kSignature) || data.substr(12, 4) != "IHDR")
        return std::nullopt;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(data[at + i]);
        return v;
    };
    return std::make_pair(be32(16), be32(20));
}

// Art and text files of the game are tens of KB; these caps are far above them and keep a
// stray huge file from being read into memory at all.
constexpr std::uintmax_t kMaxSpriteBytes = 4 << 20;
constexpr std::uintmax_t kMaxTextBytes = 1 << 20;

// The whole file, if it is a regular file within `cap` (a FIFO or a device is refused without
// blocking); otherwise nullopt, with the reason in `why`.
std::optional<std::string> ReadFile(const fs::path& p, std::uintmax_t cap, std::string* why) {
    RegularFileRead r = ReadRegularFile(p, cap);
    if (!r.ok()) {
        if (why) *why = r.reason;
        return std::nullopt;
    }
    return std::move(r.content);
}

void WarnOnce(const std::string& key, const std::string& line) {
    if (S().warned.insert(key).second) Log::Warning(line);
}

// Art that cannot be used (unreadable, too large to draw) is said once per sprite, whichever
// load finds it first.
void RefusedOnce(const std::string& path, const fs::path& file, const std::string& why) {
    if (S().warned.insert("refused:" + path).second)
        Log::Error("Resources: sprite \"" + path + "\" (" + file.string() + ") refused: " + why);
}

// Rows [y0, y1) of `into` from `from`, whose row `top` is row y0.
void PasteRows(const SDL_Surface& from, int top, SDL_Surface& into, int y0, int y1) {
    const size_t bytes = static_cast<size_t>(std::min(from.w, into.w)) * 4;
    for (int y = y0; y < y1; ++y)
        std::memcpy(static_cast<uint8_t*>(into.pixels) + static_cast<size_t>(y) * into.pitch,
                    static_cast<const uint8_t*>(from.pixels) +
                        static_cast<size_t>(y - y0 + top) * from.pitch,
                    bytes);
}

// What a sprite's texture was drawn from, to draw it again for an effect on a renderer that
// keeps no copy of the pixels (the whole raster: a banded one differs at a few edge pixels).
Texture::PixelSource SvgSource(fs::path file, Vec2 size, float scale) {
    return [file = std::move(file), size, scale]() -> SDL_Surface* {
        std::string why;
        auto text = ReadFile(file, kMaxSpriteBytes, &why);
        return text ? SvgRasterizer::RasterizeQuietly(*text, size, scale) : nullptr;
    };
}

// The same for a PNG: decoded again.
Texture::PixelSource PngSource(fs::path file) {
    return [file = std::move(file)]() -> SDL_Surface* {
        std::string why;
        auto data = ReadFile(file, kMaxSpriteBytes, &why);
        if (!data) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        SDL_Surface* raw = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
        if (!raw) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        return rgba;
    };
}

// Takes `rgba`: on the software renderer it becomes the texture's own pixels. `source`, if
// given, is what the texture can be drawn again from.
SpritePtr MakeSprite(RenderDevice& device, SDL_Surface* rgba, Vec2 designSize, std::string name,
                     Texture::PixelSource source = nullptr) {
    const int w = rgba->w, h = rgba->h;
    auto tex = device.TakeTexture(rgba);
    if (!tex) return nullptr;
    if (source) tex->SetPixelSource(std::move(source));
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(tex);
    s->rw = static_cast<float>(w);
    s->rh = static_cast<float>(h);
    s->size = designSize;
    return s;
}

// Threads that draw side by side: the cores this process may run on (a phone's big cores,
// or a `taskset`), at most eight.
unsigned DrawingThreads() {
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::clamp(cores, 1u, 8u);
}

// Drawings smaller than this (their file) are never split: only full-screen pictures are
// worth reading ahead on the calling thread.
constexpr std::uintmax_t kSplitFileBytes = 2048;
// Bands are at least this many pixels: below it, parsing the drawing again for each band
// costs more than the band saves. A background load keeps to big bands (its other drawings
// keep the threads busy); a drawing wanted at once takes smaller ones, for the frame waits.
constexpr double kBandPixels = 256.0 * 1024;
constexpr double kBandPixelsNow = 64.0 * 1024;

// How many bands of rows `svg` is best drawn in at `scale` (1: whole).
int BandsFor(std::string_view svg, Vec2 size, float scale, double bandPixels) {
    if (!SvgRasterizer::CanSplit(svg)) return 1;
    const Vec2 raster = SvgRasterizer::RasterSize(size, scale);
    // More bands than threads only add their parsing: with every thread busy, the whole is
    // as quick.
    const int most =
        std::min({2 * static_cast<int>(DrawingThreads()), 16, static_cast<int>(raster.y) / 16});
    return std::max(1, std::min(static_cast<int>(raster.x * raster.y / bandPixels), most));
}

// The drawing in `bands` bands on up to eight threads, this one among them; null if a band
// failed (the caller draws it whole, which says why).
SDL_Surface* DrawInBands(std::string_view svg, Vec2 size, float scale, int bands) {
    const Vec2 raster = SvgRasterizer::RasterSize(size, scale);
    const int w = static_cast<int>(raster.x), h = static_cast<int>(raster.y);
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!whole) return nullptr;
    std::atomic<bool> failed{false};
    ParallelFor(static_cast<size_t>(bands), DrawingThreads(), [&](size_t band) {
        const int y0 = h * static_cast<int>(band) / bands;
        const int y1 = h * static_cast<int>(band + 1) / bands;
        auto part = SvgRasterizer::RasterizeRows(svg, size, scale, y0, y1);
        if (!part.pixels) {
            failed = true;
            return;
        }
        PasteRows(*part.pixels, part.top, *whole, y0, y1);
        SDL_FreeSurface(part.pixels);
    });
    if (!failed) return whole;
    SDL_FreeSurface(whole);
    return nullptr;
}

SpritePtr LoadSvg(RenderDevice& device, const fs::path& file, const std::string& path,
                  float scale) {
    std::string why;
    auto text = ReadFile(file, kMaxSpriteBytes, &why);
    if (!text) {
        RefusedOnce(path, file, why);
        return nullptr;
    }
    auto size = SvgRasterizer::NaturalSize(*text);
    if (!size) {
        Log::Error("Resources: sprite \"" + path + "\" (" + file.string() +
                   ") has no usable width and height or viewBox");
        return nullptr;
    }
    if (auto problem = SvgRasterizer::SizeProblem(*size)) {
        RefusedOnce(path, file, *problem);
        return nullptr;
    }
    // Drawn on the spot, so the frame waits for it: a big picture is drawn in bands on
    // several threads at once.
    const int bands = BandsFor(*text, *size, scale, kBandPixelsNow);
    SDL_Surface* rgba = bands > 1 ? DrawInBands(*text, *size, scale, bands) : nullptr;
    if (!rgba) rgba = SvgRasterizer::Rasterize(*text, *size, scale, path);
    if (!rgba) return nullptr;
    ++S().stats.rasterised;
    return MakeSprite(device, rgba, *size, file.stem().string(),
                      bands > 1 ? nullptr : SvgSource(file, *size, scale));
}

SpritePtr LoadPng(RenderDevice& device, const fs::path& file, const std::string& path) {
    std::string why;
    auto data = ReadFile(file, kMaxSpriteBytes, &why);
    if (!data) {
        Log::Error("Resources: cannot read sprite \"" + path + "\" (" + file.string() +
                   "): " + why);
        return nullptr;
    }
    // A few bytes of header can promise any size; refuse big ones before decoding.
    auto dims = PngSize(*data);
    if (!dims) {
        Log::Error("Resources: sprite \"" + path + "\" (" + file.string() + ") is not a PNG");
        return nullptr;
    }
    if (dims->first > static_cast<uint32_t>(SvgRasterizer::kMaxSide) ||
        dims->second > static_cast<uint32_t>(SvgRasterizer::kMaxSide)) {
        Log::Error("Resources: sprite \"" + path + "\" (" + file.string() + ") is " +
                   std::to_string(dims->first) + " x " + std::to_string(dims->second) +
                   " pixels, more than " + std::to_string(SvgRasterizer::kMaxSide) +
                   " a side; refused");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    SDL_Surface* raw = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!raw) {
        Log::Error("Resources: cannot load sprite \"" + path + "\" (" + file.string() +
                   "): " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        Log::Error("Resources: cannot convert sprite \"" + path + "\"");
        return nullptr;
    }
    const Vec2 pixels(static_cast<float>(rgba->w), static_cast<float>(rgba->h));
    return MakeSprite(device, rgba, pixels, file.stem().string(), PngSource(file));
}

std::string CacheKey(const std::string& norm, float scale) {
    return norm + "@" + std::to_string(std::lround(scale * 1000));
}

SpritePtr Load(std::string_view rawPath) {
    auto norm = AssetPaths::Normalize(rawPath);
    if (!norm) {
        WarnOnce("bad:" + std::string(rawPath),
                 "Resources: \"" + std::string(rawPath) + "\" is no valid sprite path");
        ++S().stats.missing;
        return nullptr;
    }
    RenderDevice* device = Device();
    float scale = Resources::rasterScale();
    std::string key = CacheKey(*norm, scale);
    if (auto it = S().sprites.find(key); it != S().sprites.end()) {
        if (it->second)
            ++S().stats.hits;
        else
            ++S().stats.missing;
        return it->second;
    }
    for (SpriteLoad::Impl* job : S().loads)
        if (SpriteLoad::Impl::Item* item = job->Find(key)) {
            // Wanted now: draw here what no worker is at already, then wait for the rest.
            job->DrawNow(*item);
            job->Install(item);
            if (auto it = S().sprites.find(key); it != S().sprites.end() && it->second) {
                ++S().stats.hits;
                return it->second;
            }
            break;  // it failed there: the ordinary load below says why
        }
    SpritePtr sprite;
    fs::path base = AssetPaths::Root() / "sprites" / *norm;
    fs::path svg = base.string() + ".svg", png = base.string() + ".png";
    if (!device) {
        WarnOnce("nodevice",
                 "Resources: no render device yet; sprite \"" + *norm + "\" cannot be loaded");
        ++S().stats.missing;
        return nullptr;
    }
    if (Exists(svg))
        sprite = LoadSvg(*device, svg, *norm, scale);
    else if (Exists(png))
        sprite = LoadPng(*device, png, *norm);
    else
        WarnOnce("missing:" + *norm, "Resources: no sprite \"" + *norm + "\" (looked for " +
                                         svg.string() + " and .png)");
    if (!sprite) ++S().stats.missing;
    S().sprites[key] = sprite;
    return sprite;
}

// "a2" < "a10": digit runs compare as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t i2 = i, j2 = j;
            while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2])))
                ++i2;
            while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2])))
                ++j2;
            std::string na = a.substr(i, i2 - i), nb = b.substr(j, j2 - j);
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = i2;
            j = j2;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

}  // namespace

SpritePtr Resources::LoadSprite(std::string_view path) {
    if (auto s = Load(path)) return s;
    return Placeholder();
}

SpritePtr Resources::TryLoadSprite(std::string_view path) {
    return Load(path);
}

bool Resources::IsCached(std::string_view path) {
    auto norm = AssetPaths::Normalize(path);
    if (!norm) return false;
    Device();  // a cache of another device's textures is gone
    auto it = S().sprites.find(CacheKey(*norm, rasterScale()));
    return it != S().sprites.end() && it->second;
}

std::vector<std::string> Resources::AllSpritePaths() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    fs::path root = AssetPaths::Root() / "sprites";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        auto ext = it->path().extension();
        if (!it->is_regular_file() || (ext != ".svg" && ext != ".png")) continue;
        // Lexically: the walk gives root / path, and relative() would resolve every link.
        out.push_back(it->path().lexically_relative(root).replace_extension().generic_string());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<SpritePtr> Resources::LoadSprites(std::string_view path) {
    std::vector<SpritePtr> out;
    auto norm = AssetPaths::Normalize(path);
    if (!norm) {
        Log::Warning("Resources: \"" + std::string(path) + "\" is no valid sprite list path");
        return out;
    }
    fs::path dir = AssetPaths::Root() / "sprites" / *norm;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        WarnOnce("list:" + *norm, "Resources: no sprite list \"" + *norm +
                                      "\" (looked for the folder " + dir.string() + ")");
        return out;
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        std::string ext = e.path().extension().string();
        if (ext != ".svg" && ext != ".png") continue;
        std::string stem = e.path().stem().string();
        if (std::find(names.begin(), names.end(), stem) == names.end()) names.push_back(stem);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    for (const std::string& n : names)
        out.push_back(LoadSprite(*norm + "/" + n));
    return out;
}

void Resources::Preload(std::span<const std::string> paths) {
    RenderDevice* device = Device();
    if (!device) return;
    float scale = rasterScale();
    struct Job {
        std::string key;
        std::string name;
        std::string text;
        Vec2 size;
        fs::path file;
        SDL_Surface* pixels = nullptr;
    };
    std::vector<Job> jobs;
    std::set<std::string> queued;
    for (const std::string& path : paths) {
        auto norm = AssetPaths::Normalize(path);
        if (!norm) continue;
        std::string key = CacheKey(*norm, scale);
        if (S().sprites.count(key) || !queued.insert(key).second) continue;
        fs::path file = AssetPaths::Root() / "sprites" / (*norm + ".svg");
        if (!IsFile(file)) continue;
        auto text = ReadFile(file, kMaxSpriteBytes, nullptr);  // the ordinary load says why
        auto size = text ? SvgRasterizer::NaturalSize(*text) : std::nullopt;
        if (!size) continue;
        if (auto problem = SvgRasterizer::SizeProblem(*size)) {
            RefusedOnce(*norm, file, *problem);
            continue;
        }
        jobs.push_back({key, file.stem().string(), std::move(*text), *size, file});
    }
    if (jobs.empty()) return;
    // Largest first: the big panels take longest and should not start last.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return a.size.x * a.size.y > b.size.x * b.size.y;
    });
    // nanosvg keeps no shared state, so drawings rasterise side by side; textures are made
    // here afterwards, as the renderer belongs to this thread.
    ParallelFor(jobs.size(), DrawingThreads(), [&](size_t i) {
        jobs[i].pixels = SvgRasterizer::RasterizeQuietly(jobs[i].text, jobs[i].size, scale);
    });
    for (Job& j : jobs) {
        if (!j.pixels) continue;  // the ordinary load tries again and says why
        ++S().stats.rasterised;
        SpritePtr sprite = MakeSprite(*device, std::exchange(j.pixels, nullptr), j.size, j.name,
                                      SvgSource(j.file, j.size, scale));
        if (sprite) S().sprites[j.key] = sprite;
    }
}

void SpriteLoad::Impl::Draw(Piece& p, bool worker) {
    if (p.item->bands > 1)
        DrawBand(*p.item, p.band, worker);
    else
        Draw(*p.item, worker);
}

namespace {
size_t RasterBytes(Vec2 naturalSize, float scale) {
    const Vec2 r = SvgRasterizer::RasterSize(naturalSize, scale);
    return static_cast<size_t>(r.x) * static_cast<size_t>(r.y) * 4;
}
}  // namespace

void SpriteLoad::Impl::Draw(Item& it, bool worker) {
    // Workers never log (the log is not thread-safe): a sprite that fails here is left to
    // the ordinary load, which says why; art refused for its file or size is said by Install.
    std::optional<std::string> text;
    if (!it.text.empty())
        text = std::move(it.text);
    else
        text = ReadFile(it.file, kMaxSpriteBytes, &it.problem);
    if (text)
        if (auto size = SvgRasterizer::NaturalSize(*text)) {
            it.size = *size;
            if (auto problem = SvgRasterizer::SizeProblem(*size)) {
                it.problem = *problem;
            } else {
                it.held = RasterBytes(*size, scale);
                Take(it.held, worker);
                it.pixels = SvgRasterizer::RasterizeQuietly(*text, *size, scale);
            }
        }
    Finish(it);
}

void SpriteLoad::Impl::DrawBand(Item& it, int band, bool worker) {
    const Vec2 raster = SvgRasterizer::RasterSize(it.size, scale);
    const int h = static_cast<int>(raster.y);
    const int y0 = h * band / it.bands, y1 = h * (band + 1) / it.bands;
    // The whole raster is counted once, by the first band to ask; the other bands wait for
    // it to be let in, then draw without waiting (the whole is only freed when they are done).
    if (it.admission.load() != 2) {
        int expected = 0;
        if (it.admission.compare_exchange_strong(expected, 1)) {
            it.held = RasterBytes(it.size, scale);
            Take(it.held, worker);
            {
                std::lock_guard lock(mutex);
                it.admission = 2;
            }
            room.notify_all();
        } else if (worker) {
            std::unique_lock lock(mutex);
            room.wait(lock, [&] { return cancel || urgent > 0 || it.admission.load() == 2; });
        }
    }
    // The band is drawn apart, then copied into the whole, which the first band to get
    // there makes (the others are still drawing meanwhile).
    SvgRasterizer::Band part = SvgRasterizer::RasterizeRows(it.text, it.size, scale, y0, y1);
    std::call_once(it.made, [&] {
        it.whole = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(raster.x), h, 32,
                                                  SDL_PIXELFORMAT_RGBA32);
    });
    if (part.pixels && it.whole)
        PasteRows(*part.pixels, part.top, *it.whole, y0, y1);
    else
        it.bandFailed = true;
    SDL_FreeSurface(part.pixels);
    if (it.bandsLeft.fetch_sub(1) != 1) return;
    // The last band: the drawing is whole, or it failed and the ordinary load tries again.
    if (it.bandFailed) {
        SDL_FreeSurface(it.whole);
        it.whole = nullptr;
    }
    it.pixels = std::exchange(it.whole, nullptr);
    it.text.clear();
    Finish(it);
}

void SpriteLoad::Impl::Finish(Item& it) {
    {
        std::lock_guard lock(mutex);
        it.state = 2;
    }
    drawn.notify_all();
}

bool SpriteLoad::Impl::Install(Item* only) {
    RenderDevice* device = Device();
    if (anyDevice && device) {
        deviceSerial = device->serial();
        anyDevice = false;
    }
    bool sameDevice = device && device->serial() == deviceSerial;
    for (auto& p : items) {
        Item& it = *p;
        if (it.installed || (only && &it != only) || it.state.load() != 2) continue;
        it.installed = true;
        ++installed;
        if (!it.pixels && !it.problem.empty()) RefusedOnce(it.path, it.file, it.problem);
        Give(std::exchange(it.held, 0));  // its pixels go below, made into a texture or not
        if (!it.pixels) continue;
        // A load begun for a scene that is no longer coming adds nothing outside the new one;
        // one begun since the scene's list was set is for this scene.
        const bool wanted = !S().keep || keeps == S().keeps || S().keep->count(it.key);
        SDL_Surface* pixels = std::exchange(it.pixels, nullptr);
        if (sameDevice && !S().sprites.count(it.key) && wanted) {
            ++S().stats.rasterised;
            if (SpritePtr sprite =
                    MakeSprite(*device, pixels, it.size, it.name,
                               it.bands > 1 ? nullptr : SvgSource(it.file, it.size, scale)))
                S().sprites[it.key] = sprite;
        } else {
            SDL_FreeSurface(pixels);
        }
    }
    return installed == items.size();
}

SpriteLoad::SpriteLoad(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SpriteLoad::~SpriteLoad() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->cancel = true;
    }
    impl_->room.notify_all();
    for (auto& t : impl_->workers)
        t.join();
    std::erase(S().loads, impl_.get());
    for (auto& it : impl_->items) {
        if (it->pixels) SDL_FreeSurface(it->pixels);
        if (it->whole) SDL_FreeSurface(it->whole);  // some of its bands were never drawn
    }
}

float SpriteLoad::progress() {
    if (impl_->items.empty() || impl_->Install()) return 1.0f;
    return static_cast<float>(impl_->installed) / static_cast<float>(impl_->items.size());
}

void SpriteLoad::Wait() {
    // Textures are made as drawings come in, so few drawings wait beside their textures:
    // with workers at it this thread only makes textures; without, it draws too.
    Impl& job = *impl_;
    while (!job.Install()) {
        size_t i = job.workers.empty() ? job.next.fetch_add(1) : job.pieces.size();
        if (i < job.pieces.size()) {
            if (job.Claim(*job.pieces[i])) job.Draw(*job.pieces[i]);
            continue;
        }
        std::unique_lock lock(job.mutex);
        job.drawn.wait(lock, [&] {
            for (auto& it : job.items)
                if (it->state.load() == 2 && !it->installed) return true;
            return false;
        });
    }
}

namespace {

// Makes `item` a banded drawing when it is big enough to be worth drawing in parts.
void SplitIntoBands(SpriteLoad::Impl::Item& item, float scale) {
    auto text = ReadFile(item.file, kMaxSpriteBytes, nullptr);  // Draw says why, if need be
    if (!text) return;
    auto size = SvgRasterizer::NaturalSize(*text);
    if (!size || SvgRasterizer::SizeProblem(*size)) return;
    const int bands = BandsFor(*text, *size, scale, kBandPixels);
    item.text = std::move(*text);
    item.size = *size;
    item.bands = bands;
    item.bandsLeft = bands;
}

}  // namespace

std::shared_ptr<SpriteLoad> Resources::LoadInBackground(std::vector<std::string> paths) {
    auto impl = std::make_unique<SpriteLoad::Impl>();
    RenderDevice* device = Device();
    impl->deviceSerial = device ? device->serial() : 0;
    impl->anyDevice = device == nullptr;
    impl->scale = rasterScale();
    impl->keeps = S().keeps;
    std::set<std::string> queued;
    std::vector<std::pair<uintmax_t, std::unique_ptr<SpriteLoad::Impl::Item>>> sized;
    for (const std::string& path : paths) {
        auto norm = AssetPaths::Normalize(path);
        if (!norm) continue;
        std::string key = CacheKey(*norm, impl->scale);
        if (S().sprites.count(key) || !queued.insert(key).second) continue;
        fs::path file = AssetPaths::Root() / "sprites" / (*norm + ".svg");
        std::error_code ec;
        uintmax_t bytes = fs::file_size(file, ec);
        if (ec) continue;  // no SVG: PNGs and missing sprites take the ordinary load
        auto item = std::make_unique<SpriteLoad::Impl::Item>();
        item->key = key;
        item->name = file.stem().string();
        item->path = *norm;
        item->file = file;
        if (bytes >= kSplitFileBytes) SplitIntoBands(*item, impl->scale);
        sized.emplace_back(bytes, std::move(item));
    }
    // Larger drawings first (file size stands in for the work), so none starts last.
    std::stable_sort(sized.begin(), sized.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [bytes, item] : sized) {
        for (int band = 0; band < item->bands; ++band)
            impl->pieces.push_back(std::make_unique<SpriteLoad::Impl::Piece>(item.get(), band));
        impl->items.push_back(std::move(item));
    }
    SpriteLoad::Impl* raw = impl.get();
    std::shared_ptr<SpriteLoad> load(new SpriteLoad(std::move(impl)));
    if (raw->items.empty()) return load;
    S().loads.push_back(raw);
    unsigned threads = DrawingThreads();
    for (unsigned k = 0; k < std::min<size_t>(threads, raw->pieces.size()); ++k) {
        try {
            raw->workers.emplace_back([raw] { raw->Work(); });
        } catch (const std::system_error&) {
            break;  // what no worker takes, Wait() or LoadSprite draws on this thread
        }
    }
    return load;
}

void Resources::KeepOnly(std::span<const std::string> paths) {
    float scale = rasterScale();
    std::set<std::string> keep;
    for (const std::string& path : paths)
        if (auto norm = AssetPaths::Normalize(path)) keep.insert(CacheKey(*norm, scale));
    std::erase_if(S().sprites, [&](const auto& kv) { return !keep.count(kv.first); });
    S().keep = std::move(keep);
    ++S().keeps;
}

std::vector<std::string> Resources::SpritePathsUnder(std::span<const std::string> folders) {
    std::vector<std::string> out;
    for (std::string& p : AllSpritePaths())
        for (const std::string& f : folders)
            if (p == f || (p.size() > f.size() && p.starts_with(f) && p[f.size()] == '/')) {
                out.push_back(std::move(p));
                break;
            }
    return out;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto norm = AssetPaths::Normalize(path);
    if (!norm) {
        Log::Warning("Resources: \"" + std::string(path) + "\" is no valid text path");
        return std::nullopt;
    }
    fs::path base = AssetPaths::Root() / *norm;
    for (const char* ext : {".json", ".txt"}) {
        fs::path file = base.string() + ext;
        if (!Exists(file)) continue;
        std::string why;
        auto text = ReadFile(file, kMaxTextBytes, &why);
        if (!text)
            Log::Error("Resources: cannot read text \"" + *norm + "\" (" + file.string() +
                       "): " + why);
        return text;
    }
    Log::Warning("Resources: no text \"" + *norm + "\" (looked for " + base.string() +
                 ".json and .txt)");
    return std::nullopt;
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    return rm::Instantiate(path, parent);
}

void Resources::SetRasterScale(float scale) {
    S().scale = std::isfinite(scale) && scale > 0 ? scale : 0;
}

float Resources::rasterScale() {
    if (S().scale > 0) return S().scale;
    float s = Screen::designScale();
    return s > 0 ? s : 1;
}

SpritePtr Resources::Placeholder() {
    RenderDevice* device = Device();
    if (S().placeholder) return S().placeholder;
    auto s = std::make_shared<Sprite>();
    s->name = "missing";
    s->size = {100, 100};
    if (device) {
        constexpr int kSize = 16, kCell = 4;
        SDL_Surface* surf =
            SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
        if (surf) {
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
                    auto* p = static_cast<uint8_t*>(surf->pixels) + y * surf->pitch + 4 * x;
                    p[0] = magenta ? 255 : 0;
                    p[1] = 0;
                    p[2] = magenta ? 255 : 0;
                    p[3] = 255;
                }
            s->texture = device->CreateTexture(surf, true);
            SDL_FreeSurface(surf);
        }
        s->rw = kSize;
        s->rh = kSize;
    }
    S().placeholder = s;
    return s;
}

void Resources::ClearCache() {
    // Running loads finish into a cache that is gone: they install nothing more.
    for (SpriteLoad::Impl* job : S().loads) {
        job->deviceSerial = 0;
        job->anyDevice = false;
    }
    S().sprites.clear();
    S().placeholder.reset();
    S().warned.clear();
    S().keep.reset();
}

const Resources::Stats& Resources::stats() {
    return S().stats;
}

void Resources::ResetStats() {
    S().stats = {};
}

}  // namespace rm
