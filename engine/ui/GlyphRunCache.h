#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace rm {

class RenderDevice;
class Texture;

// Rendered lines of text, so static labels are rasterised once. A run is a white line
// with alpha (texts tint it with their colour); the key is the device, the font file, the
// size in device pixels and the text. Runs unused for a while are dropped, so a counting
// label does not keep every number it showed; so are the runs of a device that is gone
// (its textures are already detached by then). Age is counted in world frames.
class GlyphRunCache {
  public:
    struct Run {
        std::shared_ptr<Texture> texture;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    static GlyphRunCache& Get();

    // One line in white, rendered now or reused; null (logged) on failure or empty text.
    const Run* Find(RenderDevice& device, TTF_Font* font, const std::string& fontFile,
                    int pixelSize, std::string_view text);
    // Drops a run at once unless it was drawn in this frame (by another label, say).
    void Release(RenderDevice& device, const std::string& fontFile, int pixelSize,
                 const std::string& text);
    void Clear() { runs_.clear(); }
    size_t size() const { return runs_.size(); }
    // Lines rendered so far (not served from the cache); tests check that labels are reused.
    uint64_t renderCount() const { return renders_; }

    static constexpr uint64_t kIdleFrames = 300;

  private:
    using Key = std::tuple<uint64_t, std::string, int, std::string>;
    std::map<Key, Run> runs_;
    uint64_t sweptFrame_ = 0;
    uint64_t renders_ = 0;
};

}  // namespace rm
