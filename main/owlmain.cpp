#include "main/owlmain.h"

#include "main/vexmoorapp.h"
#include "platform/rtl/drive.h"
#include "platform/rtl/path.h"

#include <memory>
#include <new>

std::string programFolder(std::string_view programPath) {
    const platform::rtl::PathPieces p = platform::rtl::splitPath(programPath);
    std::string folder = p.drive + p.dir;
    if (folder.empty())
        folder = platform::rtl::currentDirectory();
    // C:\APP\RUN.EXE gives C:\APP\; the test avoids a second backslash after a root such as C:\.
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    return folder;
}

int OwlMain(int argc, char* argv[]) {
    std::unique_ptr<vexmoorApp> app(new (std::nothrow) vexmoorApp);
    if (!app)
        return -1;
    programState().folders.prgDir = programFolder(argc > 0 && argv[0] ? argv[0] : "");
    const int result = app->Run();
    app.reset();
    return result;
}
