/*
 * Judges taps, moves, complete trees, booms and waves from plain arrays of perch codes, keeping no
 * state between calls. MoveTarget builds on the perch searches to accept or refuse one bird, and
 * DecideTap builds on MoveTarget to turn a tap into a case. LoopTurn alone writes to its argument;
 * applying any other decision is left to the caller.
 */
#include "play/BoardRules.h"

namespace rm::BoardRules {

int TopPerch(const Perches& c, LeafType leaf) {
    // With {3, -1, -1, -1} a normal tree gives 1, but a teng tree stops at perch 2 and gives 0.
    int lowest = leaf == LeafType::teng ? 2 : 1;
    for (int k = 4; k >= lowest; --k)
        if (c[k - 1] >= 0) return k;
    return 0;
}

int FirstFreePerch(const Perches& c, LeafType leaf) {
    for (int k = leaf == LeafType::teng ? 2 : 1; k <= 4; ++k)
        if (c[k - 1] == kEmpty) return k;
    return 0;
}

bool IsFull(const Perches& c) {
    // Missing perches are skipped from the top, so {2, 2, -2, -2} is full and {2, -1, -2, -2} is
    // not.
    for (int k = 4; k >= 1; --k)
        if (c[k - 1] != kNoPerch) return c[k - 1] != kEmpty;
    return true;
}

int PerchCount(const Perches& c) {
    // Counting stops at the first missing perch, so existing perches must be contiguous from perch
    // 1.
    if (c[0] == kNoPerch) return 0;
    if (c[1] == kNoPerch) return 1;
    if (c[2] == kNoPerch) return 2;
    if (c[3] == kNoPerch) return 3;
    return 4;
}

bool IsComplete(const Perches& c) {
    int m = PerchCount(c);
    // A first code below 1 is a boom or an empty perch, so a tree filled with booms is never
    // complete.
    if (m < 2 || c[0] < 1) return false;
    for (int k = 1; k < m; ++k)
        if (c[k] != c[0]) return false;
    return true;
}

int CompleteCount(std::span<const Perches> trees) {
    int n = 0;
    for (const Perches& c : trees)
        if (IsComplete(c)) ++n;
    return n;
}

bool WaveWon(std::span<const Perches> trees, int need) {
    return CompleteCount(trees) >= need;
}

bool TopIsBoom(const Perches& c, LeafType leaf) {
    int top = TopPerch(c, leaf);
    return top > 0 && c[top - 1] == kBoom;
}

int MoveTarget(const Perches& source, LeafType sourceLeaf, const Perches& target,
               LeafType targetLeaf) {
    int from = TopPerch(source, sourceLeaf);
    if (from == 0) return 0;
    int moving = source[from - 1];
    int top = TopPerch(target, targetLeaf);
    int perch = 0;
    if (top == 0) {
        if (targetLeaf == LeafType::teng) {
            // The vine's bird (perch 1) must be of the moving kind.
            if (target[0] < 0 || target[0] != moving) return 0;
            perch = 2;
        } else {
            perch = 1;
        }
    } else {
        // A tree that is not full has its highest existing perch empty, so the search below finds
        // a place.
        if (IsFull(target) || target[top - 1] != moving) return 0;
        perch = FirstFreePerch(target, targetLeaf);
    }
    // Only an existing empty perch can take the bird (a tree without perches cannot).
    return perch > 0 && target[perch - 1] == kEmpty ? perch : 0;
}

TapDecision DecideTap(const TapInput& in) {
    if (!in.treeAcceptsTaps) return {TapCase::Refused};
    int topT = TopPerch(in.target, in.targetLeaf);
    if (!in.hasSelection) {
        if (topT == 0) return {TapCase::NothingToPick};
        if (in.target[topT - 1] == kBoom && in.targetBoomStep <= 0) return {TapCase::LockBoomTree};
        return {TapCase::PickUp, 0, topT};
    }
    if (in.tappedIsSelected) return {TapCase::PutBack};
    int topS = TopPerch(in.source, in.sourceLeaf);
    if (topT == 0) {
        int perch = MoveTarget(in.source, in.sourceLeaf, in.target, in.targetLeaf);
        if (perch == 0) return {TapCase::RefusedByVine, 0, topS};
        return {TapCase::MoveToEmpty, perch, topS};
    }
    // Tested before the kinds are compared: a full tree takes the selection even when its top
    // matches the source's.
    if (IsFull(in.target)) return {TapCase::SelectFull};
    if (topS > 0 && in.target[topT - 1] == in.source[topS - 1]) {
        int perch = MoveTarget(in.source, in.sourceLeaf, in.target, in.targetLeaf);
        if (perch > 0) return {TapCase::MoveToSame, perch, topS};
    }
    return {TapCase::SelectOther};
}

int LoopLength(const Perches& c) {
    return TopPerch(c, LeafType::normal);
}

void LoopTurn(Perches& c) {
    int l = LoopLength(c);
    if (l < 1) return;
    int first = c[0];
    // {1, 2, 3, -1} has length 3 and becomes {2, 3, 1, -1}.
    for (int k = 0; k < l - 1; ++k)
        c[k] = c[k + 1];
    c[l - 1] = first;
}

BoomOutcome ClassifyBoom(const Perches& t, int boomSteps) {
    // Being alone is tested before the steps, so a lone boom with 0 steps left still ends as Good.
    if (t[0] == kBoom && t[1] < 0 && t[2] < 0 && t[3] < 0) return BoomOutcome::Good;
    if (boomSteps < 1) return BoomOutcome::Bad;
    return BoomOutcome::None;
}

int RowSlot(int index, int rowSize) {
    // Rows are centred and spread out: one tree in the middle, five across the whole width.
    static constexpr int kSlots[6][5] = {{}, {5}, {3, 7}, {3, 5, 7}, {2, 4, 6, 8}, {1, 3, 5, 7, 9}};
    if (rowSize < 1 || rowSize > 5 || index < 0 || index >= rowSize) return 0;
    return kSlots[rowSize][index];
}

int WaveForState(int levelState, int levelNum) {
    // States 4 to 9 stand for waves 1 to 6: state 6 resumes wave 3, and StateForWave turns 3 back
    // into 6.
    return levelState >= 4 && levelState <= 9 && levelNum != 1 ? levelState - 3 : 0;
}

int StateForWave(int wave, int entryState) {
    return wave >= 1 && wave <= 6 ? wave + 3 : entryState;
}

}  // namespace rm::BoardRules
