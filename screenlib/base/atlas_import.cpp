#include "screenlib/base/atlas.h"
#include "screenlib/base/base.h"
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

std::optional<TTextFormFailure> TLand::textForm(TTextForm& t) {
    int pos = 0;
    std::unique_ptr<TLand> l(import(t.name.c_str(), t.params.c_str(), pos));
    if (!l)
        return TTextFormFailure{pos,
                                "expected the name as a decimal land code, then name text, map, time zone "
                                "(numbers) and the contour (CONT { C { x, y, ... } ... } or 0)"};
    if (auto e = textFormEnd(t.params, pos))
        return e;
    t.base.putLand(l.release());
    return std::nullopt;
}

std::optional<TTextFormFailure> TCity::textForm(TTextForm& t) {
    int pos = 0;
    std::unique_ptr<TCity> city(import(t.name.c_str(), t.params.c_str(), pos));
    if (!city)
        return TTextFormFailure{pos, "expected land, name text, number (numbers), latitude and longitude "
                                     "(degrees.minutes)"};
    if (auto e = textFormEnd(t.params, pos))
        return e;
    t.base.putCity(city.release());
    return std::nullopt;
}
