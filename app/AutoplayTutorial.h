#pragma once

#include <array>
#include <string>

namespace rm {

class BeginnerLevel;
class GameObject;
class LevelControl;

// Level 1 as a new player takes it: taps what the guide asks for, and plays the board only
// where the tutorial leaves it to the player. What is asked is read from what the guide
// shows: a green box frames the tree or bird to tap; otherwise, while the hand shows, the
// thing it points at (nearest to where its gesture ends) is the one to tap.
//
// Which waves are free play follows the tutorial's plan: waves 0 and 1 are taught tap by tap,
// 2 and 3 are the player's, and 4, 5 and 6 teach a button (restart, undo, swap) first: the
// board waits until the button the hand shows has been pressed, and the board is played from
// there on (after the restart, after one undo, after the swap).
class AutoplayTutorial {
  public:
    struct Ask {
        GameObject* target = nullptr;  // null: the guide asks for nothing now
        std::string what;              // for messages ("the box on level1(Clone)/tree9")
        bool button = false;           // a HUD button the hand points at
        bool pending = false;          // something is framed, but not asked for yet
    };

    // What the guide asks to tap on `board` now.
    static Ask Read(const BeginnerLevel& guide, const LevelControl& board);

    // The tap on what Read asked for has been made, in wave `wave`.
    void Tapped(const Ask& ask, int wave);
    // Whether the board is the player's in wave `wave` now.
    bool FreePlay(int wave) const;

    static constexpr int kWaves = 7;

  private:
    std::array<bool, kWaves> pressed_{};  // a taught button was pressed in that wave
};

}  // namespace rm
