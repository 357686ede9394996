// The process entry: starts the backend that the layer's settings name and
// hands the program's own path, as a DOS path, to the programs' entry.

#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/session.h"
#include "platform/rtl/drive.h"
#include "setup/setup_app.h"

int main(int argc, char* argv[]) {
    platform::backend::current();
    // Outside every drive the path has no folder: no install list is read.
    auto self = platform::rtl::programPath();
    std::string program = self ? *self : std::string("INSTALL");
    std::vector<char*> args{program.data()};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    const int result =
        setup::setupEntry(setup::Program::Install, static_cast<int>(args.size()) - 1, args.data());
    platform::backend::endSession();
    return result;
}
