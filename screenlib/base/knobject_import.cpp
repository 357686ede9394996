#include "screenlib/base/base.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/parser.h"

#include <memory>

namespace {
bool readStr(const char* text, int& pos, std::string& out) {
    int err = 0;
    const char* s = getParStr(text, pos, err);
    if (err)
        return false;
    // Null without an error is the written 0, kept as an empty text. After a fault `out` is left
    // unchanged.
    out = s ? s : "";
    return true;
}
} // namespace

TKnObject* TKnObject::import(const char* name, const char* text, int& pos, const char** failedParam) {
    auto fail = [&](const char* what) -> TKnObject* {
        if (failedParam)
            *failedParam = what;
        return nullptr;
    };
    // Held by unique_ptr so that a failing return deletes the partly filled object.
    auto o = std::make_unique<TKnObject>();
    o->name = name ? name : "";
    if (!readStr(text, pos, o->topic))
        return fail("the topic (a quoted name or 0)");
    if (!readStr(text, pos, o->object))
        return fail("the screen element (a quoted name or 0)");
    if (!readStr(text, pos, o->fon))
        return fail("the background (a quoted name or 0)");
    int err = 0;
    o->imgList = getParStringList(text, pos, err, "IMG");
    if (err)
        return fail("the picture list (IMG { \"name\", ... } or 0)");
    o->vidList = getParStringList(text, pos, err, "VID");
    if (err)
        return fail("the video list (VID { \"name\", ... } or 0)");
    // A missing or faulty sound leaves the object silent.
    if (skipWhite(text, pos) == '\0' || !readStr(text, pos, o->sound)) {
        // This counts as success: failedParam is not set and both flags keep their initial 0. A
        // sound written as 0 is no fault, so its two flags must still follow.
        o->sound.clear();
        return o.release();
    }
    o->sndButton = getParInt(text, pos, err);
    if (err)
        return fail("the comment-button flag (a number)");
    o->sndAuto = getParInt(text, pos, err);
    if (err)
        return fail("the auto-play flag (a number)");
    return o.release();
}

std::optional<TTextFormFailure> TKnObject::textForm(TTextForm& t) {
    int pos = 0;
    const char* what = nullptr;
    std::unique_ptr<TKnObject> o(import(t.name.c_str(), t.params.c_str(), pos, &what));
    if (!o)
        return TTextFormFailure{pos, std::string("expected ") + (what ? what : "valid parameters")};
    if (auto e = textFormEnd(t.params, pos))
        return e;
    if (t.base.getListObj(o->name.c_str()))
        return TTextFormFailure{0, "an information object of this name exists already"};
    t.base.putKnowObject(o.release());
    return std::nullopt;
}
