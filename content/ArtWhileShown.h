#pragma once

#include <string>

#include "engine/core/Component.h"

namespace rm {

class Image;

// Holds a big picture (a form's full-screen sky) only while its object is shown: hidden, the
// image lets go of its sprite, so the pixels leave memory once the scene's list drops them
// from the cache; shown again, the image takes it back from the cache (drawn on the spot if
// it was dropped; a full-screen picture is drawn in bands on several threads at once).
class ArtWhileShown : public Component {
  public:
    std::string path;

    void OnEnable() override;
    void OnDisable() override;
};

// `image` keeps the sprite at `path` only while its object is shown.
void KeepArtWhileShown(Image& image, const char* path);

}  // namespace rm
