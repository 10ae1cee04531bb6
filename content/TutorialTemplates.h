#pragma once

namespace rm {

class GameObject;
struct LevelData;

// The tutorial's pieces: the green highlight box, the four tip cards, and level 1's hand,
// hint texts and gesture points.
void RegisterTutorialTemplates();
// Adds to level 1's root what its tutorial script needs (called after the trees exist).
void BuildBeginnerContent(GameObject& root, const LevelData& level);
// Makes `g` a canvas drawn by the main camera among the board's sprites (over the birds),
// laid over the camera's whole view, 100 canvas units to a world unit. Hints and tip cards
// live in it, in the world with the board.
void MakeWorldCanvas(GameObject& g);

}  // namespace rm
