/*
 * Loads an image's sprite from a stored path on enable and drops it on disable; an object without
 * an Image is left alone.
 */
#include "content/ArtWhileShown.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace rm {

void ArtWhileShown::OnEnable() {
    if (auto* image = gameObject()->GetComponent<Image>())
        if (!image->sprite && !path.empty()) image->sprite = Resources::LoadSprite(path);
}

void ArtWhileShown::OnDisable() {
    if (auto* image = gameObject()->GetComponent<Image>()) image->sprite.reset();
}

void KeepArtWhileShown(Image& image, const char* path) {
    // The path arrives after AddComponent returns; an OnEnable run before that finds it empty and
    // loads nothing.
    image.gameObject()->AddComponent<ArtWhileShown>()->path = path;
}

}  // namespace rm
