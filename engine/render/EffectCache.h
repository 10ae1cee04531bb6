#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "engine/render/Texture.h"

struct SDL_Surface;

namespace rm {

class RenderDevice;

// Textures derived from a source texture's pixels by an effect (grey-scale, dissolve at a
// threshold, an alpha mask), kept per (source, effect, parameter step) so an effect costs a
// pixel pass only when its parameter moves to a new step. The least recently used entries
// go when the cache grows past its limit, and entries of freed sources go with them.
class EffectCache {
  public:
    // Fills `dst` (RGBA32, the size of the source) from `src` (RGBA32).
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
    // Passes of `make` so far (tests check that a cached step costs none).
    uint64_t builds() const { return builds_; }
    void Clear() { entries_.clear(); }
    void SetLimit(size_t entries) { limit_ = entries; }

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::shared_ptr<Texture> texture;
        uint64_t lastUse = 0;
    };
    using Key = std::tuple<uint64_t, int, int>;
    void Evict();

    RenderDevice& device_;
    std::map<Key, Entry> entries_;
    std::map<uint64_t, bool> warned_;
    size_t limit_ = 256;
    uint64_t clock_ = 0;
    uint64_t builds_ = 0;
};

}  // namespace rm
