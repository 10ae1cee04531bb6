#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rm {

class Scene;

// A poll of work that runs off the main thread (a scene's sprites): its progress, 0 to 1;
// with `wait` it first blocks until the work is done.
using LoadPoll = std::function<float(bool wait)>;

// A scene in the build list: a builder that fills a fresh scene, optional preparation
// steps that run one per frame while the load is in progress, and optional background
// work started with each load (`load` starts it and returns its poll). The scene is built
// only when the background work is done: a load's progress stays under 0.9 until then, and
// LoadScene waits for it.
struct SceneDefinition {
    std::string name;
    std::function<void()> build;
    std::vector<std::function<void()>> prepare;
    std::function<LoadPoll()> load = nullptr;
};

// The state of one background scene load, shared with the caller.
class AsyncOperation {
  public:
    // 0 to 0.9 while preparing; 0.9 while waiting for activation; 1 once swapped in.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    int sceneIndex_ = -1;
    size_t stepsDone_ = 0;
    bool backgroundBegun_ = false;
    int backgroundFrames_ = 0;  // frames advanced since the background work began
    LoadPoll background_;
};

class SceneManager {
  public:
    // Registers the scene that index `buildIndex` loads.
    static void Register(int buildIndex, SceneDefinition def);
    static void ClearRegistry();

    // Builds the scene at once and makes it active (used at boot and by tests).
    static void LoadScene(int buildIndex);
    // Starts a background load: preparation advances a step per frame; the swap happens at
    // the end of the frame in which preparation is complete and activation is allowed.
    // Loads requested while one is under way are queued: each starts when the one before
    // it has been swapped in, and each reports done once its own scene is active.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    static bool IsLoading();
    // Destroys the active scene's roots at the end of this frame (objects kept with
    // DontDestroyOnLoad are in no scene), so the art they hold can go before a load's new art
    // is made. For a screen that covers the whole scene while the next one loads.
    static void ReleaseActiveScene();

    // Called by the world each frame.
    static void AdvanceLoads();
    static void SwapIfReady();
    // Forgets pending loads (world shutdown).
    static void AbandonLoads();

    // Headless and test runs: a load's background work is due `frames` frames after it
    // begins; until then its progress counts up with the frames, and in the frame it falls
    // due the main loop waits for the workers. A run then takes the same frames on any
    // machine. 0 (the default): the work is done when the workers are.
    static void SetFixedLoadFrames(int frames);
    // The schedule headless runs and the test harness use: half a second at 60 frames a
    // second, well inside the loading screen's count, so the count alone sets the pace.
    static constexpr int kHeadlessLoadFrames = 30;
    static int fixedLoadFrames();

  private:
    static void Swap(int buildIndex, const LoadPoll& background);
    // Starts the scene's background work when the load reaches the front of the queue.
    static void BeginBackground(AsyncOperation& op);
    // The background work's share done, real or on the fixed schedule.
    static float BackgroundShare(AsyncOperation& op);
};

}  // namespace rm
