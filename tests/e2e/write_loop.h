#pragma once
// What the crash test's writing child writes and how the test reads it back: one
// generation of the persons file, the settings file or an object base, and
// the generation (or the fault) found on disk.

#include <string>

namespace write_loop {

// Drive K: over a Linux folder; registers the stored classes.
void mapFolder(const std::string& linuxFolder);

bool writePersons(long generation);  // K:\KORVELAN.DAT
bool writeSettings(long generation); // K:\korvelan.ini
bool writeBase(long generation);     // K:\data\base\korvelan.db and companions

// What a reader finds: the generation, or -1 when nothing was ever written,
// or a text saying what is wrong ("mixed", "unreadable", ...).
struct Found {
    long generation = -1;
    std::string fault;    // empty when sound
    bool refused = false; // a base refused as mixed (a sound outcome)
};
Found readPersons();
Found readSettings();
Found readBase();

} // namespace write_loop
