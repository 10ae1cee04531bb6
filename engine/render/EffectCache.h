#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/Texture.h"

struct SDL_Surface;

namespace rm {

class RenderDevice;

// Textures derived from a source texture's pixels by an effect (grey-scale, dissolve at a
// threshold, an alpha mask), kept per (source, effect, parameter step) so an effect costs a
// pixel pass only when its parameter moves to a new step. The cache is bounded by the bytes
// of its pixels: the least recently used entries go when it grows past its limit, and
// entries of freed sources go with them. A dissolve steps through its frames once, so a
// small budget loses nothing but keeps a chain's sixty-four frames from outliving it.
//
// A source without a CPU copy (a GPU texture) has its pixels made again from its pixel
// source, or as a last resort read back from the GPU (a stall of the GPU's pipeline); either
// way the few latest are kept, so each step of a dissolve does not make them again.
class EffectCache {
  public:
    // Fills `dst` (the size and format of the source) from `src` (RGBA32 or ARGB8888).
    using Maker = std::function<void(const SDL_Surface& src, SDL_Surface& dst)>;

    explicit EffectCache(RenderDevice& device) : device_(device) {}
    ~EffectCache();
    EffectCache(const EffectCache&) = delete;
    EffectCache& operator=(const EffectCache&) = delete;

    // The derived texture, made now if missing. Null (with one log line per source) when
    // the source keeps no pixels.
    std::shared_ptr<Texture> Get(const std::shared_ptr<Texture>& source, int effect, int step,
                                 const Maker& make);

    size_t size() const { return entries_.size(); }
    // Bytes of pixels the cached textures hold.
    size_t bytes() const { return bytes_; }
    // Passes of `make` so far (tests check that a cached step costs none).
    uint64_t builds() const { return builds_; }
    // Source pixels made again from a pixel source, and read back from the GPU.
    uint64_t remade() const { return remade_; }
    uint64_t readBack() const { return readBack_; }
    void Clear() {
        entries_.clear();
        sources_.clear();
        bytes_ = 0;
        noise_ = {};
    }
    // The dissolve's noise for a w x h source (PixelEffects::NoiseField), worked out once
    // for all the steps of a dissolve instead of at every step. One size is kept, and only
    // while a source of that size has entries here.
    const std::vector<float>& NoiseField(int w, int h);
    // The budget in bytes of pixels (the newest entry stays even when it alone is over it).
    void SetLimit(size_t bytes) { limit_ = bytes; }
    size_t limit() const { return limit_; }
    static constexpr size_t kDefaultLimit = 8u << 20;

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::shared_ptr<Texture> texture;
        uint64_t lastUse = 0;
        size_t bytes = 0;
    };
    using Key = std::tuple<uint64_t, int, int>;
    struct FreeSurface {
        void operator()(SDL_Surface* s) const;
    };
    struct SourcePixels {
        std::weak_ptr<Texture> source;
        std::unique_ptr<SDL_Surface, FreeSurface> pixels;
        uint64_t lastUse = 0;
    };
    // The pixels effects of `source` are made from: its own, or made again (and kept).
    SDL_Surface* PixelsOf(const std::shared_ptr<Texture>& source);
    void Evict();
    // Source pixels kept at most.
    static constexpr size_t kSources = 8;

    RenderDevice& device_;
    std::map<Key, Entry> entries_;
    std::map<uint64_t, SourcePixels> sources_;
    std::map<uint64_t, bool> warned_;
    struct Noise {
        int w = 0, h = 0;
        std::vector<float> values;
    } noise_;
    size_t limit_ = kDefaultLimit;
    size_t bytes_ = 0;
    uint64_t clock_ = 0;
    uint64_t builds_ = 0;
    uint64_t remade_ = 0;
    uint64_t readBack_ = 0;
};

}  // namespace rm
