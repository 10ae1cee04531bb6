/*
 * Manages a texture's SDL object, its CPU pixels and the tables computed from them. A software
 * texture may start as pixels alone; the first sdl() call creates the SDL texture and moves the
 * pixels into its memory, so pixels_ becomes a view of it. The row tables are computed on demand
 * and survive that move. Detach() must run before the renderer frees its textures, or the
 * destructor would free them again.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/io/Log.h"

namespace rm {

namespace {
// Counts up from 1, so 0 is not handed out as an id.
uint64_t NextTextureId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Texture::Texture(SDL_Texture* tex, int w, int h, SDL_Surface* pixels, bool pixelsAreTexture)
    : tex_(tex),
      w_(w),
      h_(h),
      pixels_(pixels),
      pixelsAreTexture_(pixelsAreTexture),
      id_(NextTextureId()) {}

Texture::Texture(SDL_Renderer* software, SDL_Surface* pixels, SDL_Surface* memory)
    : tex_(nullptr),
      w_(pixels ? pixels->w : 0),
      h_(pixels ? pixels->h : 0),
      pixels_(pixels),
      pixelsAreTexture_(false),
      software_(software),
      memory_(memory),
      id_(NextTextureId()) {}

SDL_Texture* Texture::sdl() const {
    if (!tex_ && software_) MakeSdlTexture();
    return tex_;
}

void Texture::MakeSdlTexture() const {
    // Clearing software_ first means one attempt only: after a failure sdl() returns null without
    // retrying.
    SDL_Renderer* renderer = std::exchange(software_, nullptr);
    const uint32_t format = pixels_->format->format;
    SDL_Texture* tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w_, h_);
    void* memory = nullptr;
    int pitch = 0;
    if (!tex || SDL_LockTexture(tex, nullptr, &memory, &pitch) != 0) {
        Log::Error(std::string("Texture: cannot make a texture: ") + SDL_GetError());
        if (tex) SDL_DestroyTexture(tex);
        return;  // the blitter still draws it from its pixels; SDL's paths draw nothing
    }
    SDL_ConvertPixels(w_, h_, format, pixels_->pixels, pixels_->pitch, format, memory, pitch);
    SDL_UnlockTexture(tex);  // the software renderer's lock is its surface: nothing moves
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The pixels move into the texture, laid out as before: the spans and runs still hold.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(memory, w_, h_, 32, pitch, format);
    if (!view) {
        SDL_DestroyTexture(tex);
        return;
    }
    // The old surface goes only once the view exists, so a failure above leaves pixels_ usable. A
    // pointer obtained from pixels() before this point is now dangling.
    SDL_FreeSurface(pixels_);
    if (memory_) SDL_FreeSurface(std::exchange(memory_, nullptr));
    pixels_ = view;
    pixelsAreTexture_ = true;
    tex_ = tex;
}

Texture::~Texture() {
    if (pixels_) SDL_FreeSurface(pixels_);  // a view frees only itself, not the memory
    if (memory_) SDL_FreeSurface(memory_);
    if (tex_) SDL_DestroyTexture(tex_);
}

SDL_Surface* Texture::MakePixels() const {
    if (!pixelSource_) return nullptr;
    SDL_Surface* made = pixelSource_();
    const bool format = made && (made->format->format == SDL_PIXELFORMAT_RGBA32 ||
                                 made->format->format == SDL_PIXELFORMAT_ARGB8888);
    // A rejected surface is freed here because the caller only receives, and frees, an accepted
    // one.
    if (made && (made->w != w_ || made->h != h_ || !format)) {
        SDL_FreeSurface(made);
        return nullptr;
    }
    return made;
}

void Texture::Detach() {
    tex_ = nullptr;
    // Views would point into memory that goes with the texture; an independent CPU copy is kept
    // until destruction.
    if ((pixelsAreTexture_ || software_) && pixels_) {
        SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
        rowSpans_.clear();
    }
    software_ = nullptr;
    if (memory_) SDL_FreeSurface(std::exchange(memory_, nullptr));
}

const std::vector<uint16_t>& Texture::rowSpans() const {
    // Columns are stored in 16 bits, so a wider surface gets no spans.
    if (!rowSpans_.empty() || !pixels_ || pixels_->w > 0xffff) return rowSpans_;
    rowSpans_.resize(2 * static_cast<size_t>(pixels_->h));
    const uint32_t alpha = pixels_->format->Amask;
    for (int y = 0; y < pixels_->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(pixels_->pixels) + y * pixels_->pitch);
        int first = 0, end = pixels_->w;
        // In a 10-pixel row with colour in columns 3 to 6, this stores 3 and 7; a fully
        // transparent row stores 10 and 10. With no alpha mask neither loop runs, leaving the
        // whole row.
        while (alpha && first < end && (row[first] & alpha) == 0)
            ++first;
        while (alpha && end > first && (row[end - 1] & alpha) == 0)
            --end;
        rowSpans_[2 * y] = static_cast<uint16_t>(first);
        rowSpans_[2 * y + 1] = static_cast<uint16_t>(end);
    }
    return rowSpans_;
}

const SoftwareBlitter::OpaqueRuns* Texture::opaqueRuns() const {
    if (!pixels_) return nullptr;
    if (!opaqueRuns_) opaqueRuns_ = SoftwareBlitter::FindOpaqueRuns(*pixels_);
    // An empty result stays cached too, so the search is not repeated.
    return opaqueRuns_->rowStart.empty() ? nullptr : &*opaqueRuns_;
}

}  // namespace rm
