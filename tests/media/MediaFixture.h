/*
 * Runs drawing tests without a window: a test places a camera and sprites in the world, draws one
 * frame and checks the resulting pixels. MakeDevice comes first, because FromSurface creates its
 * textures on the current device. Render then copies the screen into pixels_, which At reads, so
 * At needs a Render before it. Near compares such a pixel with an expected colour, and the stream
 * operator prints it in failure messages.
 */
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/WorldFixture.h"

namespace rm::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A headless device of a small size with a render system on the world's render hook, and
// helpers to make sprites and read back pixels.
class MediaFixture : public WorldFixture {
  protected:
    void MakeDevice(int w, int h) {
        // The render system is built on a reference to the device, so the old one must go before
        // its device is replaced.
        system_.reset();
        device_ = RenderDevice::CreateHeadless(w, h);
        ASSERT_TRUE(device_);
        Screen::SetSize(w, h);
        system_ = std::make_unique<RenderSystem>(*device_);
        system_->Install();
    }
    void SetUp() override { MakeDevice(108, 192); }
    void TearDown() override {
        // The world is torn down while the system and device still exist; the device goes last
        // because the system refers to it.
        WorldFixture::TearDown();
        system_.reset();
        device_.reset();
    }

    // A camera showing `halfHeight` units above and below its centre.
    Camera* MakeCamera(float halfHeight, Color background = Color::Black(),
                       const char* name = "Main Camera") {
        auto* g = GameObject::Create(name);
        g->SetTag("MainCamera");
        g->transform()->SetPosition({0, 0, -10});
        auto* cam = g->AddComponent<Camera>();
        cam->orthographicSize = halfHeight;
        cam->backgroundColor = background;
        return cam;
    }

    // A texture filled with one colour (or a checker of two), as a sprite `designW` x
    // `designH` design pixels in size.
    SpritePtr SolidSprite(Color c, float designW, float designH, int texW = 8, int texH = 8,
                          bool keepPixels = true) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, texW, texH, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr,
                     SDL_MapRGBA(s->format, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)));
        auto sprite = FromSurface(s, designW, designH, keepPixels);
        // FromSurface leaves the surface with its caller, so it is freed here once the texture is
        // made.
        SDL_FreeSurface(s);
        return sprite;
    }
    SpritePtr FromSurface(SDL_Surface* s, float designW, float designH, bool keepPixels = true) {
        auto sp = std::make_shared<Sprite>();
        sp->texture = device_->CreateTexture(s, keepPixels);
        // rw and rh are the texture's own pixels, apart from the design size: an 8 x 8 texture can
        // stand for an 80 x 40 sprite.
        sp->rw = static_cast<float>(s->w);
        sp->rh = static_cast<float>(s->h);
        sp->size = {designW, designH};
        return sp;
    }

    SpriteRenderer* MakeSprite(const char* name, SpritePtr sprite, Vec3 pos) {
        auto* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }

    // Renders one frame and reads the screen back.
    void Render() {
        pixels_.reset();
        Frames(1);
        // Selects the screen as the target, so the read-back doesn't depend on what the frame left
        // bound.
        device_->SetTarget(nullptr);
        pixels_.reset(device_->ReadPixels());
    }
    Rgba At(int x, int y) const {
        // Rows are pitch bytes apart and a pixel takes 4 bytes, so x = 44 starts 176 bytes into
        // its row. Coordinates are not range-checked.
        const uint8_t* p =
            static_cast<const uint8_t*>(pixels_->pixels) + y * pixels_->pitch + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    // Expects 0 to 1 and rounds to nearest: 0.5 gives 128.
    static uint8_t Byte(float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); }

    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<RenderSystem> system_;
    std::unique_ptr<SDL_Surface, SurfaceFree> pixels_;
};

inline bool Near(Rgba a, Rgba b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}
inline std::ostream& operator<<(std::ostream& o, Rgba c) {
    return o << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

}  // namespace rm::test
