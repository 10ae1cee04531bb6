/*
 * Builds textures that hold an effect's result and keeps them by source id, effect and step, so
 * the maker runs only on a miss. Get takes the source's pixels from PixelsOf, lets the maker fill
 * a new surface, turns that into a texture and calls Evict to trim the total towards limit_.
 * clock_ rises with each Get that has a source and stamps what is used, so the smallest lastUse
 * marks the least recently used.
 */
#include "engine/render/EffectCache.h"

#include <SDL.h>

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/render/PixelEffects.h"
#include "engine/render/RenderDevice.h"

namespace rm {

EffectCache::~EffectCache() = default;

void EffectCache::FreeSurface::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

// The surface belongs to the source or to sources_, so callers must not free it; one from sources_
// lasts only until its entry is erased.
SDL_Surface* EffectCache::PixelsOf(const std::shared_ptr<Texture>& source) {
    if (SDL_Surface* own = source->pixels()) return own;
    if (auto it = sources_.find(source->id()); it != sources_.end()) {
        it->second.lastUse = clock_;
        return it->second.pixels.get();
    }
    SDL_Surface* made = source->MakePixels();
    if (made) {
        ++remade_;
    } else if (source->sdl() && !device_.software()) {
        made = device_.ReadTexture(*source);
        if (made) ++readBack_;
    }
    if (!made) return nullptr;
    // Entries of dead textures go first, so a live one is dropped only when the map is still full.
    // Room is made before the insert, which keeps the count within kSources.
    std::erase_if(sources_, [](const auto& kv) { return kv.second.source.expired(); });
    while (sources_.size() >= kSources) {
        auto oldest = sources_.begin();
        for (auto it = sources_.begin(); it != sources_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        sources_.erase(oldest);
    }
    SourcePixels& kept = sources_[source->id()];
    kept.source = source;
    kept.pixels.reset(made);
    kept.lastUse = clock_;
    return made;
}

std::shared_ptr<Texture> EffectCache::Get(const std::shared_ptr<Texture>& source, int effect,
                                          int step, const Maker& make) {
    if (!source) return nullptr;
    Key key{source->id(), effect, step};
    ++clock_;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = clock_;
        return it->second.texture;
    }
    SDL_Surface* src = PixelsOf(source);
    if (!src) {
        // Warns once per texture id. The failure itself is not cached, so a later Get tries again.
        if (!warned_[source->id()])
            Log::Warning("EffectCache: texture " + std::to_string(source->id()) +
                         " keeps no pixels; the effect draws it unchanged");
        warned_[source->id()] = true;
        return nullptr;
    }
    // In the source's own format: the texture made from it then takes the pixels unchanged.
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, src->format->format);
    if (!dst) {
        Log::Error(std::string("EffectCache: cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    make(*src, *dst);
    ++builds_;
    auto tex = device_.CreateTexture(dst, false);
    SDL_FreeSurface(dst);
    if (!tex) return nullptr;
    // Counted at four bytes a pixel: 64 by 32 gives 8192.
    const size_t bytes = size_t(tex->width()) * size_t(tex->height()) * 4;
    entries_[key] = Entry{source, tex, clock_, bytes};
    bytes_ += bytes;
    Evict();
    return tex;
}

// Only one size is kept, so the contents last until a call with another size or an Evict that
// clears them.
const std::vector<float>& EffectCache::NoiseField(int w, int h) {
    if (noise_.w != w || noise_.h != h || noise_.values.empty()) {
        noise_.w = w;
        noise_.h = h;
        noise_.values = PixelEffects::NoiseField(w, h);
    }
    return noise_.values;
}

void EffectCache::Evict() {
    std::erase_if(sources_, [](const auto& kv) { return kv.second.source.expired(); });
    std::erase_if(entries_, [this](const auto& kv) {
        if (!kv.second.source.expired()) return false;
        bytes_ -= kv.second.bytes;
        return true;
    });
    // The last entry stays even when it alone is over the limit. With limit_ 100, entries of 60
    // (older) and 50 shrink to the 50, while a single 300 is kept.
    while (bytes_ > limit_ && entries_.size() > 1) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        bytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
    // The noise goes with the last source of its size.
    if (!noise_.values.empty() &&
        std::none_of(entries_.begin(), entries_.end(), [this](const auto& kv) {
            auto source = kv.second.source.lock();
            return source && source->width() == noise_.w && source->height() == noise_.h;
        }))
        noise_ = {};
}

}  // namespace rm
