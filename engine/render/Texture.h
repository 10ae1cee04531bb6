#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SoftwareBlitter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace rm {

// A GPU (or software-renderer) texture owned by the render device's renderer.
// `pixels` is what effects and the software blitter read: on the software renderer a view
// of the texture's own pixels (one copy in memory), on a GPU renderer nothing. There an
// effect makes its source pixels again from what the texture was made from (its pixel
// source: the sprite's file drawn again), and reads the texture back only without one.
class Texture {
  public:
    // Takes ownership of `tex` and of `pixels` (may be null). With `pixelsAreTexture`,
    // `pixels` is a view of the texture's own memory and goes when the texture does.
    Texture(SDL_Texture* tex, int w, int h, SDL_Surface* pixels = nullptr,
            bool pixelsAreTexture = false);
    // A software renderer's texture that takes `pixels` (in the screen's format; `memory`,
    // if given, owns the memory they show) and makes an SDL texture of them only when one is
    // first needed: one drawn by the software blitter alone never copies its pixels at all.
    Texture(SDL_Renderer* software, SDL_Surface* pixels, SDL_Surface* memory = nullptr);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null once the device that made it is gone (drawing it then does nothing). Makes the
    // SDL texture of one that has none yet.
    SDL_Texture* sdl() const;
    // False once the device that made it is gone; unlike sdl(), makes nothing.
    bool alive() const { return tex_ || software_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // The CPU copy of the pixels, or null: ARGB8888 on the software renderer (the format of
    // what it draws into), RGBA32 when read back from a GPU.
    SDL_Surface* pixels() const { return pixels_; }
    // Makes the texture's pixels again (RGBA32 or ARGB8888, the texture's size; the caller
    // frees them), or null. Set by whoever made the texture; it must give the very pixels it
    // was made from.
    using PixelSource = std::function<SDL_Surface*()>;
    void SetPixelSource(PixelSource source) { pixelSource_ = std::move(source); }
    bool hasPixelSource() const { return static_cast<bool>(pixelSource_); }
    // The pixel source's pixels; null without one, or when they are not of the texture's
    // size or in another format.
    SDL_Surface* MakePixels() const;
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

    // Gives a texture made from its own pixels the SDL texture those pixels then move into.
    void MakeSdlTexture() const;

    mutable SDL_Texture* tex_;
    int w_, h_;
    mutable SDL_Surface* pixels_;
    mutable bool pixelsAreTexture_;
    mutable SDL_Renderer* software_ = nullptr;  // set while the SDL texture is still to make
    mutable SDL_Surface* memory_ = nullptr;     // owns what `pixels_` shows, if not itself
    uint64_t id_;
    mutable std::vector<uint16_t> rowSpans_;
    mutable std::optional<SoftwareBlitter::OpaqueRuns> opaqueRuns_;
    PixelSource pixelSource_;
};

}  // namespace rm
