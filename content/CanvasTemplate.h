#pragma once

namespace rm {

// The UI canvas template "prefabs\Canvas" (see docs/ARCHITECTURE.md, "The UI canvas").
void RegisterCanvasTemplate();

}  // namespace rm
