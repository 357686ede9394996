// The process entry: starts the backend that the layer's settings name and
// hands the program's own path, as a DOS path, to the program's entry.

#include "main/owlmain.h"
#include "platform/backend/backend.h"
#include "platform/backend/session.h"
#include "platform/debug.h"
#include "platform/rtl/drive.h"

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    platform::backend::current();
    auto self = platform::rtl::programPath();
    // Outside every drive the path gives no folder: the current one is used.
    std::string program = self ? *self : std::string("VEXMOOR");
    std::vector<char*> args;
    args.push_back(program.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    const int result = OwlMain(argc > 0 ? argc : 1, args.data());
    platform::backend::endSession();
    return result;
}
