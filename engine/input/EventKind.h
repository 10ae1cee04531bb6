#pragma once

namespace rm {

// The pointer and selection events the event system delivers.
enum class EventKind {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
    Select,
    Deselect,
    // Every frame, to the current selection.
    UpdateSelected,
};

const char* EventKindName(EventKind kind);

}  // namespace rm
