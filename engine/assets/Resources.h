#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace rm {

class GameObject;
class Transform;
class SpriteLoad;

// The resource store, by path under the assets root (see AssetPaths):
//  - sprites: "icons/ui_start" is assets/sprites/icons/ui_start.svg, else .png. SVG art is
//    rasterised at the size it is shown at (its own size in design pixels times
//    rasterScale()) and cached by (path, scale); PNG art is taken at its pixel size as
//    design pixels. Pivot in the middle, 100 design pixels a world unit.
//  - sprite lists: "icons/nums" is every .svg and .png in assets/sprites/icons/nums/, in
//    natural order of their names ("2" before "10"); each sprite is named after its file.
//  - text: "json/UIFormsConfigInfo" is assets/json/UIFormsConfigInfo.json, else .txt.
//  - templates: the core Templates registry (Instantiate).
// A missing or broken sprite logs one line naming the path and gives a magenta checker
// placeholder; it never crashes. Textures are made on RenderDevice::Current(); the cache
// empties itself when that device changes.
class Resources {
  public:
    // A big SVG drawn here is drawn in bands of rows on several threads, this one among them.
    static SpritePtr LoadSprite(std::string_view path);
    // Null instead of the placeholder when the sprite is missing (still logged).
    static SpritePtr TryLoadSprite(std::string_view path);
    static std::vector<SpritePtr> LoadSprites(std::string_view path);
    // True when the sprite at `path` is in the cache at the current scale: LoadSprite would
    // draw nothing.
    static bool IsCached(std::string_view path);
    // Rasterises the SVG sprites among `paths` that are not cached yet, several at a time
    // on worker threads, and caches them, so a loading screen pays for the slowest core
    // rather than for the sum. Later loads of these paths are cache hits. Anything that
    // fails here is left to the ordinary load, which logs why.
    static void Preload(std::span<const std::string> paths);
    // Starts rasterising the SVG sprites among `paths` on worker threads and returns at
    // once; a full-screen picture is drawn in bands of rows on several of them. The handle tells
    // how far it is and can be waited on; a LoadSprite of a path it holds waits only for that
    // sprite (or draws it at once if no worker has begun it). Textures are made on this thread
    // whenever the handle is asked, so nothing pops in: show what needs the sprites when progress()
    // reads 1. Begun before any render device exists (at the scale of the screen as set then), the
    // first device takes them.
    static std::shared_ptr<SpriteLoad> LoadInBackground(std::vector<std::string> paths);
    // Drops cached sprites outside `paths` (a scene change). Sprites still shown stay alive
    // with their owners; a later load of a dropped path rasterises it again. Background loads
    // begun before it add nothing outside `paths`; those begun after it keep what they draw.
    static void KeepOnly(std::span<const std::string> paths);
    // Paths under `folders` ("icons", "icons/nums") among AllSpritePaths(), plus `paths`.
    static std::vector<std::string> SpritePathsUnder(std::span<const std::string> folders);
    // The path of every sprite file under assets/sprites ("icons/star"), sorted.
    static std::vector<std::string> AllSpritePaths();
    static std::optional<std::string> LoadText(std::string_view path);
    // Instantiate of the core templates, for callers that think of them as resources.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

    // Device pixels per design pixel for SVG art; 0 (the default) follows the screen
    // (Screen::designScale() times nothing else: the screen is already in device pixels).
    static void SetRasterScale(float scale);
    static float rasterScale();

    // The magenta checker shown for missing sprites.
    static SpritePtr Placeholder();
    static void ClearCache();

    struct Stats {
        uint64_t rasterised = 0;  // SVG rasterisations done
        uint64_t hits = 0;        // loads served from the cache
        uint64_t missing = 0;     // loads of sprites that do not exist
    };
    static const Stats& stats();
    static void ResetStats();
};

// A background sprite load (Resources::LoadInBackground). Main thread only.
class SpriteLoad {
  public:
    ~SpriteLoad();
    SpriteLoad(const SpriteLoad&) = delete;
    SpriteLoad& operator=(const SpriteLoad&) = delete;
    // 0 to 1: the share of its sprites that are in the cache. Turns finished drawings into
    // textures first.
    float progress();
    bool isDone() { return progress() >= 1.0f; }
    // Blocks until every sprite is in the cache (the caller's thread helps).
    void Wait();

    struct Impl;  // opaque: defined and used by Resources.cpp alone

  private:
    friend class Resources;
    explicit SpriteLoad(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rm
