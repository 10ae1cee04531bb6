/*
 * The four screen orientations; ScreenInfo uses their values as array indexes.
 */
#pragma once

namespace rm {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

}  // namespace rm
