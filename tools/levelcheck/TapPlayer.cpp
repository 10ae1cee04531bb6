/*
 * Plays one tap at a time: it describes the tapped and the selected tree to BoardRules::DecideTap,
 * then changes the selection or the board as the answer says. The selection lasts between calls,
 * so a move needs two taps.
 */
#include "tools/levelcheck/TapPlayer.h"

namespace rm {

using BoardRules::TapCase;

TapPlayer::Tap TapPlayer::TapTree(int tree) {
    Tap tap{TapCase::Refused, BoardModel::Outcome::Refused};
    if (tree < 0 || tree >= board_.TreeCount() || !board_.TreeAt(tree).shown) return tap;
    const auto& t = board_.TreeAt(tree);
    BoardRules::TapInput in{true,    selected_ >= 0,  selected_ == tree,
                            t.codes, t.leafType,      t.boomStep,
                            {},      LeafType::normal};
    // With nothing selected, selected_ is -1 and there is no source tree to read.
    if (selected_ >= 0) {
        in.source = board_.TreeAt(selected_).codes;
        in.sourceLeaf = board_.TreeAt(selected_).leafType;
    }
    BoardRules::TapDecision d = BoardRules::DecideTap(in);
    tap.kind = d.kind;
    switch (d.kind) {
        case TapCase::PickUp:
        case TapCase::SelectFull:
        case TapCase::SelectOther:
            selected_ = tree;
            break;
        case TapCase::PutBack:
        case TapCase::RefusedByVine:
            selected_ = -1;
            break;
        case TapCase::MoveToEmpty:
        case TapCase::MoveToSame:
            // The move needs the selection, so it is cleared only afterwards, whatever the
            // outcome.
            tap.outcome = board_.ApplyMove(selected_, tree);
            selected_ = -1;
            break;
        default:
            break;
    }
    return tap;
}

}  // namespace rm
