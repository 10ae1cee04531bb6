#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SoftwareBlitter.h"

struct SDL_Texture;
struct SDL_Surface;

namespace rm {

// A GPU (or software-renderer) texture owned by the render device's renderer.
// `pixels` is what effects and the software blitter read: on the software renderer a view
// of the texture's own pixels (one copy in memory), on a GPU renderer nothing (effects
// read the texture back when they first need it).
class Texture {
  public:
    // Takes ownership of `tex` and of `pixels` (may be null). With `pixelsAreTexture`,
    // `pixels` is a view of the texture's own memory and goes when the texture does.
    Texture(SDL_Texture* tex, int w, int h, SDL_Surface* pixels = nullptr,
            bool pixelsAreTexture = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null once the device that made it is gone (drawing it then does nothing).
    SDL_Texture* sdl() const { return tex_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // The CPU copy of the pixels, or null: ARGB8888 on the software renderer (the format of
    // what it draws into), RGBA32 when read back from a GPU.
    SDL_Surface* pixels() const { return pixels_; }
    // Unique per texture for the whole run (addresses are reused, this is not): the key of
    // caches of derived textures.
    uint64_t id() const { return id_; }
    // For each row of the CPU copy, the columns [first, end) outside which every pixel is
    // fully transparent (first == end: the row is empty). Worked out on first use; empty
    // without a CPU copy. The software blitter skips what lies outside.
    const std::vector<uint16_t>& rowSpans() const;
    // The fully opaque runs of the CPU copy's rows, which the software blitter copies
    // instead of blending. Worked out on first use; null without a CPU copy.
    const SoftwareBlitter::OpaqueRuns* opaqueRuns() const;

  private:
    friend class RenderDevice;
    // The device is being destroyed: SDL frees its textures with it.
    void Detach();

    SDL_Texture* tex_;
    int w_, h_;
    SDL_Surface* pixels_;
    bool pixelsAreTexture_;
    uint64_t id_;
    mutable std::vector<uint16_t> rowSpans_;
    mutable std::optional<SoftwareBlitter::OpaqueRuns> opaqueRuns_;
};

}  // namespace rm
