#pragma once

namespace rm {

// A small scene that shows the engine at work until the game's own screens take over:
// a backdrop, two trees with birds that bob and hop, drifting clouds and a shining title.
// Everything it makes is ordinary scene content; delete this file to drop it.
class EngineDemo {
  public:
    static void Build();
};

}  // namespace rm
