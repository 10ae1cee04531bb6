/*
 * Lists the live roots, skipping those marked for destruction, and defines the destructor where
 * GameObject is complete, as unique_ptr needs.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace rm {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), index_(buildIndex) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (!r->destroying()) out.push_back(r.get());
    return out;
}

}  // namespace rm
