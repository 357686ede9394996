/*
 * Ties the name of each stored class listed here to its build function, which lets a stream create
 * the object when it meets that name, so this must run before a base is read.
 */
#include "screenlib/base/base_register.h"

#include "screenlib/base/atlas.h"
#include "screenlib/base/base.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/knobject.h"

namespace {
// T needs a static kClassName and a static build that returns a new object.
template <class T> void reg() {
    registerStreamable(T::kClassName, &T::build);
}
} // namespace

void registerObjectBaseClasses() {
    reg<TKnObject>();
    reg<TKnObjectList>();
    reg<TCity>();
    reg<TCityList>();
    reg<TLand>();
    reg<TLandList>();
    reg<TMyContour>();
    reg<TContArray>();
    reg<tabStops>();
    reg<TextImage>();
    reg<TextImageList>();
    reg<FontDefinitions>();
    reg<ListFontDef>();
    reg<ColorDef>();
    reg<ColorTable>();
    reg<TextStyle>();
    reg<StyleTable>();
    reg<Paragraph>();
    reg<CrossRef>();
    reg<RefTable>();
    reg<HelpTopic>();
    reg<TMyString>();
    reg<TMyStringList>();
    reg<TBase>();
}
