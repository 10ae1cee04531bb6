/*
 * Holds a scene's name, index and owned root objects, with copying disabled because ownership is
 * unique.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rm {

class GameObject;

// A loaded scene: it owns its root objects.
class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return index_; }
    // Still includes roots marked for destruction until they are freed.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;

  private:
    // Friends edit roots_ directly; Transform::SetParent moves objects in and out.
    friend class GameObject;
    friend class Transform;
    friend class World;
    friend void DontDestroyOnLoad(GameObject*);
    std::string name_;
    int index_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace rm
