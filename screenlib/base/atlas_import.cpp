/*
 * Builds a city or a land from a parameter text, one field after another. The position is handed
 * on from call to call, so the order of the calls is the order of the fields in the text. The
 * object stays in a unique_ptr until the last field is read, so an early return frees it; on
 * success the caller owns it.
 */
#include "screenlib/base/atlas.h"
#include "screenlib/base/parser.h"

#include <charconv>
#include <cstring>
#include <memory>

TCity* TCity::import(const char*, const char* text, int& pos) {
    auto c = std::make_unique<TCity>();
    int err = 0;
    c->land = getParInt(text, pos, err);
    if (err)
        return nullptr;
    c->nameCmt = getParInt(text, pos, err);
    if (err)
        return nullptr;
    c->numb = getParInt(text, pos, err);
    if (err)
        return nullptr;
    c->latit = getParCoord(text, pos, err);
    if (err)
        return nullptr;
    c->longit = getParCoord(text, pos, err);
    if (err)
        return nullptr;
    return c.release();
}

TLand* TLand::import(const char* name, const char* text, int& pos) {
    if (!name || !*name)
        return nullptr;
    // The land code is the object's name, in decimal.
    int code = 0;
    const char* end = name + std::strlen(name);
    auto [p, ec] = std::from_chars(name, end, code, 10);
    // The whole name must be a number that fits 16 bits: "12a" stops short of the end and "40000"
    // is out of range, so both are refused.
    if (ec != std::errc() || p != end || code < -32768 || code > 32767)
        return nullptr;
    auto l = std::make_unique<TLand>();
    l->code = static_cast<std::int16_t>(code);
    int err = 0;
    l->nameCmt = getParInt(text, pos, err);
    if (err)
        return nullptr;
    l->map = getParInt(text, pos, err);
    if (err)
        return nullptr;
    l->timZon = getParInt(text, pos, err);
    if (err)
        return nullptr;
    l->cont.reset(getParContour(text, pos, err));
    if (err)
        return nullptr;
    return l.release();
}
