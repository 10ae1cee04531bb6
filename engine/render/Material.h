#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/MaterialKind.h"

namespace rm {

// How a sprite or UI image is drawn: an effect kind and its named parameters. SDL_Renderer
// has no shaders, so the effects are our own (see MaterialPainter):
//
//  Default       the sprite, tinted.
//  GreyScale     "_Amount" 0..1: how far the colours go to grey (1: fully grey).
//  GreySubtract  grey ("_Amount") and then "_Subtract" 0..1 taken off every channel:
//                the darkened grey of a disabled button.
//  Shine         a soft bright band across the sprite, clipped by its alpha: "_ShineLocation"
//                0..1 (where the band's centre is across the sprite), "_ShineWidth" (band
//                half-width, in fractions of the sprite), "_ShineAngle" (degrees from the
//                x axis of the band's direction of travel), "_ShineSpeed" (sweeps a second;
//                when above 0 the location moves with game time), "_ShineColor".
//  Dissolve      "_Distortion" 0..1: pixels whose noise value lies below it vanish (0 whole,
//                1 gone), with a glowing rim "_EdgeColor" "_EdgeWidth" along the edge.
//  Lightning     jagged additive bolts over the sprite and a glow of its shape:
//                "_Intensity" 0..1 (brightness, thickness and number of bolts) and
//                "_Speed" (new bolt shapes a second, 0: fixed); "_Seed" picks the shapes,
//                "_Color" is the glow colour.
//  GradientTint  the tint goes from "_Color1" to "_Color2" along "_Axis" (0: left to right,
//                1: bottom to top); "_Offset" -1..1 slides the ramp along the axis: at 0
//                the ramp spans the sprite, at +1 it has slid past the far end (all
//                "_Color1"), at -1 past the near end (all "_Color2").
//
// Unknown names are stored and ignored; reading a name never set gives the kind's default.
class Material {
  public:
    explicit Material(MaterialKind kind = MaterialKind::Default);
    static std::shared_ptr<Material> Create(MaterialKind kind) {
        return std::make_shared<Material>(kind);
    }

    MaterialKind kind() const { return kind_; }
    const char* name() const { return MaterialKindName(kind_); }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool HasFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;

  private:
    MaterialKind kind_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace rm
