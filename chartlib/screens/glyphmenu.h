#pragma once
// Glyph menus of the chart windows: the menus named in a wheel's or table's
// record, loaded as its children, and the glyph buttons appended to them.
// Everything comes from the program's object base; a missing base, menu or
// button gives null and its part is left out. Message-loop thread only.

#include <string>

class TMyButton;
class TMyMenu;
class TWindow;

// The stored menu `name` as a child of `parent`, created; null without a
// base or a name, or when the object is missing or not a menu.
TMyMenu* loadGlyphMenu(TWindow* parent, const std::string& name);

// A new glyph button (the caller owns it), or null when missing or not a button.
TMyButton* buildGlyph(const char* name);

// Makes `b` (placed already) a child of `menu`, creates it, appends it to the
// menu's list (which owns it from then on) and shows it in its up state.
void addGlyph(TMyMenu* menu, TMyButton* b);
