// The one place that knows the backends: the one the settings name, headless
// when none is named, the named one is unknown or cannot start; and the end
// of the session at exit.

#include "platform/backend/session.h"

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/debug.h"
#include "platform/media/mci.h"

namespace platform::backend {

std::unique_ptr<Backend> makeBackend(const std::string& name) {
    if (name == "sdl") {
        if (auto b = makeSdl())
            return b;
    } else if (name != "headless") {
        platform::warning("backend \"%s\" is not available; running headless", name.c_str());
    }
    return makeHeadless();
}

void endSession() {
    mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
    shutdown();
}

} // namespace platform::backend
