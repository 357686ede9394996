// The menu shell reading groups it finds on disk: the input, cut at its 0x01
// bytes, becomes a group's directory entry and its item entries. The groups
// found are listed, requested, and given commands that read and write them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/dde/menu_shell.h"

namespace fs = std::filesystem;
using platform::dde::MenuShell;

namespace {

// Set once at start-up; the data and config folders below it are emptied for each input, while the
// folder itself stays until exit.
std::string g_root;

void writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the shell looks for it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    // The process id keeps fuzzers running side by side out of each other's folders.
    g_root = std::string(base) + "/menushell-fuzz-" + std::to_string(::getpid());
    fs::create_directories(g_root);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    // Files written by the last input's commands must not show up in this one, or a crash would
    // not repeat from its input alone.
    fs::remove_all(g_root + "/data", ec);
    fs::remove_all(g_root + "/config", ec);
    MenuShell shell({g_root + "/data", g_root + "/config"},
                    [](std::string_view dos) -> platform::Result<std::string> {
                        if (dos.empty())
                            return platform::fail("no path");
                        return g_root + "/prog";
                    });

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // Part 0 is the directory entry and parts 1 to 7 are items: "A", 0x01, "B" puts A in the
    // directory file and B in item1.desktop. Anything after an eighth cut is dropped.
    for (int part = 0; part < 8; ++part) {
        const std::size_t cut = rest.find('\x01');
        // Without a further 0x01, cut is npos and substr takes all that is left, so the last piece
        // is written before the loop ends.
        const std::string_view bytes = rest.substr(0, cut);
        writeFile(part == 0 ? shell.directoryFile("g")
                            : shell.itemFolder("g") + "/item" + std::to_string(part) + ".desktop",
                  bytes);
        if (cut == std::string_view::npos)
            break;
        rest = rest.substr(cut + 1);
    }

    for (const MenuShell::Group& g : shell.groups()) {
        if (g.id != "g" || g.name.empty())
            __builtin_trap();
        // Neighbours may share a position; only a step down traps.
        for (std::size_t i = 1; i < g.items.size(); ++i)
            if (g.items[i - 1].position > g.items[i].position)
                __builtin_trap();
        const auto answer = shell.request(g.name, 1000);
        if (!answer || answer->rfind("\"" + g.name + "\",", 0) != 0)
            __builtin_trap();
        // Quotes delimit arguments in the command text, so a name holding one cannot be passed
        // whole.
        if (g.name.find('"') != std::string::npos)
            continue;
        std::string commands = "[ShowGroup(\"" + g.name + "\")][AddItem(\"C:\\P.EXE\",\"Added\")]";
        if (!g.items.empty() && g.items[0].title.find('"') == std::string::npos)
            commands += "[ReplaceItem(\"" + g.items[0].title + "\")][AddItem(\"C:\\Q.EXE\",\"Again\")]";
        shell.connect("PROGMAN", "PROGMAN");
        (void)shell.execute(commands, 1000);
        shell.disconnect();
        (void)shell.groups();
    }
    return 0;
}
