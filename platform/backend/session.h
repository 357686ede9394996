#pragma once
// The layer's session, at the top of the layer: the backend chosen at start
// (platform::backend::current() starts it on first use) and the end at exit.

namespace platform::backend {

// At exit, on the program's thread: closes every open media device (their
// threads are joined, so none posts any more), then ends the backend. Posting
// afterwards queues nothing that reaches a backend.
void endSession();

} // namespace platform::backend
