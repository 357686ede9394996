#pragma once
// The layer's own settings: one key = value file,
//   ($XDG_CONFIG_HOME or ~/.config)/korvelanta/platform.ini
// or the file named by KORV_CONFIG, each key overridable by its environment
// variable (backend KORV_BACKEND, screen KORV_SCREEN, depth KORV_DEPTH,
// fullscreen KORV_FULLSCREEN, drives KORV_DRIVES, printer KORV_PRINTER,
// sysdir KORV_SYSDIR, shot KORV_SHOT).

#include <map>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

// Drive letter (upper case) to an absolute Linux folder without a trailing
// slash ("/" for the file system's root).
using DriveMap = std::map<char, std::string>;

struct Settings {
    std::string backend = "sdl"; // "sdl" or "headless"
    int screenWidth = 800;
    int screenHeight = 600;
    int depth = 32;           // 32 or 8
    bool fullScreen = true;   // sdl: the whole desktop; false: a window of the screen size
    DriveMap drives;          // never empty: C = "/" when none is configured
    std::string printer;      // CUPS printer name; empty: pages go to a file
    std::string systemFolder; // DOS path; empty: the layer's default
    // Headless: a PNG file (absolute Linux path) that always holds the screen
    // as last shown, for whoever watches the program from outside; empty: none.
    std::string screenShot;
    std::string file; // the settings file in use (may not exist)
};

// The settings, read on first use.
const Settings& settings();
// Reads the file and the environment again (tests change both).
void reloadSettings();

// "C=/home/u/korv;D=/media/cd": bad entries are skipped with a warning.
DriveMap parseDriveMap(std::string_view text);
std::string formatDriveMap(const DriveMap& map);

// Writes the drive map into the settings file (other lines kept) and makes it
// the current one. The file is replaced whole (written beside it, synced,
// renamed over it): a failure or a kill leaves the old file. Fails, changing
// nothing, when a folder holds a line break or a ';', or when the file is
// there but cannot be read.
Result<void> saveDriveMap(const DriveMap& map);

} // namespace platform
