#pragma once

#include <memory>
#include <string>

struct SDL_Texture;
struct SDL_Surface;

namespace rm {

// A GPU (or software-renderer) texture owned by the render device's renderer.
// Pixels keep a CPU copy (`surface`) when effects need to derive variants from them.
class Texture {
public:
    Texture(SDL_Texture* tex, int w, int h, SDL_Surface* pixels = nullptr);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* sdl() const { return tex_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // The CPU copy of the pixels (RGBA32), or null.
    SDL_Surface* pixels() const { return pixels_; }

private:
    SDL_Texture* tex_;
    int w_, h_;
    SDL_Surface* pixels_;
};

}  // namespace rm
