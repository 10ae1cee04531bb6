#include "engine/ui/GlyphRunCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/io/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"

namespace rm {

GlyphRunCache& GlyphRunCache::Get() {
    // Never destroyed: no texture is freed by an exit-time destructor after SDL is gone.
    static GlyphRunCache* cache = new GlyphRunCache;
    return *cache;
}

const GlyphRunCache::Run* GlyphRunCache::Find(RenderDevice& device, TTF_Font* font,
                                              const std::string& fontFile, int pixelSize,
                                              std::string_view text) {
    if (!font || text.empty()) return nullptr;
    const uint64_t now = Time::frameCount();
    if (now != sweptFrame_) {
        sweptFrame_ = now;
        std::erase_if(runs_,
                      [now](const auto& kv) { return now - kv.second.lastUsed > kIdleFrames; });
    }
    Key key{device.serial(), fontFile, pixelSize, std::string(text)};
    if (auto it = runs_.find(key); it != runs_.end()) {
        it->second.lastUsed = now;
        return &it->second;
    }
    const std::string& s = std::get<3>(key);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) {
        Log::Error(std::string("GlyphRunCache: cannot render text: ") + TTF_GetError());
        return nullptr;
    }
    Run run;
    run.width = surf->w;
    run.height = surf->h;
    // The pixels stay with the texture: the headless blitter tints them itself, far faster
    // than SDL's generic tinting blit.
    run.texture = device.CreateTexture(surf, device.headless());
    SDL_FreeSurface(surf);
    if (!run.texture) return nullptr;  // the device logged why
    run.lastUsed = now;
    ++renders_;
    return &(runs_[std::move(key)] = std::move(run));
}

void GlyphRunCache::Release(RenderDevice& device, const std::string& fontFile, int pixelSize,
                            const std::string& text) {
    auto it = runs_.find(Key{device.serial(), fontFile, pixelSize, text});
    if (it != runs_.end() && it->second.lastUsed != Time::frameCount()) runs_.erase(it);
}

}  // namespace rm
