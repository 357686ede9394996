#pragma once
// Resources as C++ data: string tables, dialog templates in dialog units,
// cursors with hot spots, icons and accelerator tables, gathered per module
// and reached through the module's instance handle.

#include "platform/types.h"
#include "platform/win/input.h"

#include <map>
#include <string>
#include <vector>

namespace platform::win {

// Pictures typed as rows of characters: ' ' transparent, '#' black,
// '.' white, '~' inverts the screen. Every row is `width` characters long.
struct CursorResource {
    int hotX = 0, hotY = 0;
    int width = 0, height = 0;
    std::vector<const char*> rows;
};

struct IconResource {
    int width = 0, height = 0;
    std::vector<const char*> rows; // as cursors
};

struct DialogItem {
    std::string className; // "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX", or a custom class
    std::string text;
    int id = 0;
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct DialogTemplate {
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    std::string className;            // "" = the standard dialog
    std::string caption;
    std::string fontFace; // "" = the system font
    int fontPoints = 0;
    std::vector<DialogItem> items;
};

struct ResourceSet {
    std::map<UINT, std::string> strings; // cp1252 bytes
    std::map<UINT, DialogTemplate> dialogs;
    std::map<UINT, CursorResource> cursors;
    std::map<UINT, IconResource> icons;
    std::map<UINT, AcceleratorTable> accelerators;
};

// A module's resources under a new instance handle; the set is borrowed and
// must outlive the registration.
HINSTANCE registerModule(const char* name, const ResourceSet* resources);
void unregisterModule(HINSTANCE instance);
const ResourceSet* moduleResources(HINSTANCE instance);
std::string moduleName(HINSTANCE instance);

const DialogTemplate* findDialog(HINSTANCE instance, UINT id);
const CursorResource* findCursor(HINSTANCE instance, UINT id);
const IconResource* findIcon(HINSTANCE instance, UINT id);

// Dialog units to pixels: x * baseX / 4, y * baseY / 8, from the average
// character width and the height of the template's font.
struct DialogBase {
    int x = 6;
    int y = 13;
};
RECT dialogUnitsToPixels(int x, int y, int cx, int cy, DialogBase base);

} // namespace platform::win

// Copies string `id` into buf (at most size - 1 bytes and the NUL); returns
// its length, 0 when there is none (buf then holds "").
int LoadString(HINSTANCE instance, UINT id, char* buf, int size);
const AcceleratorTable* LoadAccelerators(HINSTANCE instance, UINT id);
struct HICON__;
using HICON = HICON__*;
HICON LoadIcon(HINSTANCE instance, UINT id);
