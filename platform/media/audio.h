#pragma once
// SDL's audio subsystem, started for as long as some media device needs it.

namespace platform::media {

// Starts the subsystem (counted); false where no audio driver works, which the
// devices report as a machine without sound.
bool acquireAudio();
void releaseAudio();

} // namespace platform::media
