#pragma once
// Video displays as windows: the factory the media layer asks for a place to
// show a clip's frames. A play in a window gets a child window at (0,0) of
// its parent, sized to the clip or to the MCI_PUT destination; a full-screen
// play gets a top-level window over the whole screen, which a key or a click
// ends.

namespace platform::win {

// Makes these windows the media layer's displays (done when the layer
// loads; tests that replaced the factory call it again).
void useVideoWindows();

} // namespace platform::win
