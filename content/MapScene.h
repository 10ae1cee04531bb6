#pragma once

namespace rm {

// Scene 0: the level map, which also lies under the start screen: the tree with its forty
// leaves, chains, bird places and the big bird (laid out by MapLayout), the map camera with
// its drag, the "LeavesCtrl" object and the start object tagged "_TagStartGame".
void BuildMapScene();

}  // namespace rm
