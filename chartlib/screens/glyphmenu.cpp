#include "chartlib/screens/glyphmenu.h"

#include "screenlib/base/base.h"
#include "screenlib/base/programstate.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/mymenu.h"

TMyMenu* loadGlyphMenu(TWindow* parent, const std::string& name) {
    if (!programState().BASE || name.empty())
        return nullptr;
    TMyMenu* menu = programState().BASE->getObjectAs<TMyMenu>(name.c_str()).release();
    if (!menu)
        return nullptr;
    menu->SetParent(parent);
    menu->Create();
    return menu;
}

TMyButton* buildGlyph(const char* name) {
    if (!programState().BASE || !name || !*name)
        return nullptr;
    return programState().BASE->getObjectAs<TMyButton>(name).release();
}

void addGlyph(TMyMenu* menu, TMyButton* b) {
    b->SetParent(menu);
    b->Create();
    menu->Insert(b, PLACE_AFTER, nullptr);
    b->holdRedraw = 1;
    b->SetState(0);
    b->holdRedraw = 0;
}
