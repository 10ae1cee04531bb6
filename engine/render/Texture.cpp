#include "engine/render/Texture.h"

#include <SDL.h>

namespace rm {

namespace {
uint64_t NextTextureId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Texture::Texture(SDL_Texture* tex, int w, int h, SDL_Surface* pixels)
    : tex_(tex), w_(w), h_(h), pixels_(pixels), id_(NextTextureId()) {}

Texture::~Texture() {
    if (tex_) SDL_DestroyTexture(tex_);
    if (pixels_) SDL_FreeSurface(pixels_);
}

}  // namespace rm
