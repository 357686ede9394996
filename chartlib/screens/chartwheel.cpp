#include "chartlib/screens/chartwheel.h"

#include "chartlib/engine/chart.h"
#include "chartlib/screens/glyphmenu.h"
#include "platform/owl/dc.h"
#include "platform/owl/gdiobject.h"
#include "platform/owl/windowdc.h"
#include "platform/win/msg.h"
#include "screenlib/base/base.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/mymenu.h"

#include <cmath>

namespace {

constexpr int kCuspCount = 12;
constexpr std::size_t kTransitFirstRecord = 10;
constexpr int kTransitMoon = 1;

bool isAngularCusp(int k) {
    return k == 1 || k == 4 || k == 7 || k == 10;
}

float reduced(float a) {
    if (a < 0)
        a += 360;
    if (a >= 360)
        a -= 360;
    return a;
}

SignPosition cuspPosition(int cusp) {
    SignPosition p;
    getCuspSignPos(static_cast<short>(cusp), &p.sign, &p.degree, &p.minute);
    return p;
}

SignPosition objectPosition(int object) {
    SignPosition p;
    getObjectSignPos(static_cast<short>(object), &p.sign, &p.degree, &p.minute);
    return p;
}

bool validAspect(std::int16_t kind) {
    return kind >= 0 && kind < AspectCount;
}

} // namespace

// --- the shared wheel

TMyChartWheel::TMyChartWheel(TWindow* parent, const char* title, TModule* module)
    : TMyGetBgWindow(parent, title, module) {}

TMyChartWheel::TMyChartWheel(StreamingCtor s) : TMyGetBgWindow(s) {}

TMyChartWheel::~TMyChartWheel() {
    Destroy();
    clearLines();
}

void TMyChartWheel::Read(ipstream& is, std::uint32_t) {
    menuName.clear();
    menu = nullptr;
    rotation = 0;
    aspectKind = nullptr;
    clearLines();
    readGetBgBase(is);
    if (is.good())
        menuName = readNameText(is);
}

void TMyChartWheel::Write(opstream& os) const {
    writeGetBgBase(os);
    writeNameText(os, menuName);
}

int TMyChartWheel::importWheel(TMyChartWheel* w, const char* name, const char* text, int& pos,
                               TWindow* parent) {
    if (int e = getParam(w, name, text, pos, parent))
        return e;
    int error = 0;
    w->menuName = textOf(getParStr(text, pos, error));
    return error;
}

void TMyChartWheel::SetChildData() {
    menu = loadGlyphMenu(this, menuName);
}

void TMyChartWheel::EvLButtonDown(uint, TPoint&) {
    if (Parent)
        Parent->PostMessage(WM_COMMAND, CM_DISMISS_POPUP_HELP, 0);
}

void TMyChartWheel::clearLines() {
    cuspLines.clear();
    innerTicks.clear();
    aspectLines.clear();
    aspectCount = 0;
}

void TMyChartWheel::clearDrawLine() {
    clearLines();
}

// --- geometry

float TMyChartWheel::wheelAngle(const SignPosition& p) const {
    const int sign = p.sign > 12 ? 1 : p.sign;
    return reduced(static_cast<float>(SignStartAngle[static_cast<std::size_t>(sign)] - rotation) -
                   (static_cast<float>(p.degree) + static_cast<float>(p.minute) * DegreesPerMinute));
}

TPoint TMyChartWheel::ringPoint(float angle, const WheelRing& ring) {
    const float a = angle / DegreesPerRadian;
    const float r = ring.radius;
    return TPoint(static_cast<int>(std::floor(r * std::cos(a)) + ring.offset + r),
                  static_cast<int>(std::floor(r * std::sin(a)) + ring.offset + r));
}

WheelLine TMyChartWheel::lineBetween(TPoint from, TPoint to, const LineStyle& style) {
    WheelLine l;
    l.x1 = static_cast<std::int16_t>(from.x);
    l.y1 = static_cast<std::int16_t>(from.y);
    l.x2 = static_cast<std::int16_t>(to.x);
    l.y2 = static_cast<std::int16_t>(to.y);
    l.red = style.red;
    l.green = style.green;
    l.blue = style.blue;
    l.width = style.width;
    return l;
}

bool TMyChartWheel::tickStart(int record, TPoint& p) const {
    if (record < 0 || static_cast<std::size_t>(record) >= innerTicks.size())
        return false;
    const WheelLine& t = innerTicks[static_cast<std::size_t>(record)];
    if (t.empty())
        return false;
    p = TPoint(t.x1, t.y1);
    return true;
}

// --- symbols

void TMyChartWheel::addSymbolAt(const char* name, float angle, const WheelRing& ring) {
    TMyButton* b = buildGlyph(name);
    if (!b)
        return;
    const TPoint p = ringPoint(angle, ring);
    b->Attr.X = p.x - b->Attr.W / 2;
    b->Attr.Y = p.y - b->Attr.H / 2;
    addGlyph(menu, b);
}

bool TMyChartWheel::placePlanet(const char* glyph, const SignPosition& p, std::size_t record,
                                const LineStyle& style, float* angle) {
    if (p.sign < 1 || record >= innerTicks.size())
        return false;
    TMyButton* b = buildGlyph(glyph);
    if (!b)
        return false;
    const float a = wheelAngle(p);
    innerTicks[record] =
        lineBetween(ringPoint(a, WheelLayout.innerTickStart), ringPoint(a, WheelLayout.innerTickEnd), style);
    setButtonPos(b, a, WheelLayout.planetGlyphs.offset, WheelLayout.planetGlyphs.radius);
    addGlyph(menu, b);
    if (angle)
        *angle = a;
    return true;
}

void TMyChartWheel::setButtonPos(TMyButton* button, float angle, std::int16_t offset, float radius) {
    if (!menu || !button)
        return;
    const WheelRing full{offset, radius};
    // The inner candidate keeps the centre of the ring.
    const WheelRing inward{static_cast<std::int16_t>(offset + GlyphStepInward), radius - GlyphStepInward};
    auto placeAt = [&](float a, const WheelRing& ring) {
        const TPoint p = ringPoint(a, ring);
        button->Attr.X = p.x - button->Attr.W / 2;
        button->Attr.Y = p.y - button->Attr.H / 2;
    };
    // Rectangles with inclusive corners (X + 1, Y + 1) to (X + W, Y + H);
    // touching edges do not overlap.
    auto overlaps = [](const TWindowAttr& n, const TWindowAttr& o) {
        return n.X + 1 < o.X + o.W && o.X + 1 < n.X + n.W && n.Y + 1 < o.Y + o.H && o.Y + 1 < n.Y + n.H;
    };
    auto isFree = [&](float a, const WheelRing& ring) {
        placeAt(a, ring);
        for (TMyButton* o = menu->firstButton; o; o = menu->NextButton(o))
            if (overlaps(button->Attr, o->Attr))
                return false;
        return true;
    };
    struct Candidate {
        float turn;
        bool inward;
    };
    const float s = GlyphStepAngle;
    const Candidate firstSweep[] = {{0, false},     {0, true},      {s, false},
                                    {2 * s, false}, {3 * s, false}, {4 * s, false}};
    const Candidate secondSweep[] = {{-s, false},     {-s, true},      {-2 * s, false},
                                     {-3 * s, false}, {-4 * s, false}, {-5 * s, false}};
    for (const auto* sweep : {firstSweep, secondSweep})
        for (int i = 0; i < 6; ++i)
            if (isFree(angle + sweep[i].turn, sweep[i].inward ? inward : full))
                return;
    placeAt(angle - s, full);
}

// --- calculation

void TMyChartWheel::Calculate(std::int16_t count) {
    clearLines();
    rotation = 0;
    if (!programState().BASE)
        return;
    if (menu) {
        menu->removeButtons();
        menu->Invalidate(true);
    }
    drawCusps();
    if (!menu)
        return;
    placePlanets();
    placeSigns();
    drawAspects(count);
}

void TMyChartWheel::drawCusps() {
    SignPosition asc = cuspPosition(1);
    if (asc.sign == 0)
        return;
    if (asc.sign > 12)
        asc.sign = 1;
    rotation =
        static_cast<std::int16_t>(SignStartAngle[static_cast<std::size_t>(asc.sign)] -
                                  (asc.degree > AscendantLateDegree ? AscendantLateTurn : AscendantTurn));
    cuspLines.assign(kCuspCount, WheelLine{});
    for (int k = 1; k <= kCuspCount; ++k) {
        const SignPosition c = cuspPosition(k);
        if (c.sign == 0)
            continue;
        const float a = wheelAngle(c);
        if (menu)
            addSymbolAt(HouseGlyphNames[static_cast<std::size_t>(k)], a, WheelLayout.houseGlyphs);
        const TPoint outer =
            ringPoint(a, isAngularCusp(k) ? WheelLayout.angularCuspOuter : WheelLayout.cuspOuter);
        const TPoint inner = ringPoint(a, WheelLayout.cuspInner);
        cuspLines[static_cast<std::size_t>(k - 1)] = lineBetween(outer, inner, CuspLineStyle);
        cuspDrawn(k, inner);
        if (isAngularCusp(k) && menu)
            addSymbolAt(AngleGlyphNames[static_cast<std::size_t>((k - 1) / 3)], a, WheelLayout.angleGlyphs);
    }
}

void TMyChartWheel::placeSigns() {
    for (int s = 1; s <= 12; ++s) {
        const float a = reduced(
            static_cast<float>(SignStartAngle[static_cast<std::size_t>(s)] - SignGlyphOffset - rotation));
        addSymbolAt(SignGlyphNames[static_cast<std::size_t>(s)], a, WheelLayout.signGlyphs);
    }
}

void TMyChartWheel::drawAspects(std::int16_t count) {
    if (count <= 0 || !aspectKind)
        return;
    aspectCount = count;
    aspectLines.assign(static_cast<std::size_t>(count), WheelLine{});
    for (int i = 0; i < count; ++i) {
        const std::int16_t kind = aspectKind[i];
        TPoint from, to;
        // A conjunction gets no line; neither does an aspect whose planet has
        // no symbol (and so no tick to start from).
        if (kind == 0 || !validAspect(kind) || !aspectEnds(i, from, to))
            continue;
        const auto k = static_cast<std::size_t>(kind);
        aspectLines[static_cast<std::size_t>(i)] =
            lineBetween(from, to, {AspectLineRed[k], AspectLineGreen[k], AspectLineBlue[k], AspectLineWidth});
    }
}

// --- painting

void TMyChartWheel::drawLine(TDC& dc, const WheelLine& line) {
    if (line.empty())
        return;
    const COLORREF c = RGB(line.red, line.green, line.blue);
    TPen pen(c, line.width);
    TBrush brush(c);
    dc.SelectObject(pen);
    dc.SelectObject(brush);
    dc.MoveTo(line.x1, line.y1);
    dc.LineTo(line.x2, line.y2);
    dc.RestorePen();
    dc.RestoreBrush();
}

void TMyChartWheel::paintTicks(TDC& dc) const {
    for (const WheelLine& t : innerTicks)
        drawLine(dc, t);
}

void TMyChartWheel::EvPaint() {
    TPaintDC dc(HWindow);
    if (dc.Ps.fErase)
        return;
    TRect r(dc.Ps.rcPaint);
    Draw(dc, r, 0);
    for (const WheelLine& l : cuspLines)
        drawLine(dc, l);
    for (const WheelLine& l : aspectLines)
        drawLine(dc, l);
    paintTicks(dc);
    if (!childrenLoaded)
        PostMessage(WM_COMMAND, CM_LOAD_CHILDREN, 0);
}

// --- the personal wheel

TMyPersGorWindow::TMyPersGorWindow(TWindow* parent, const char* title, TModule* module)
    : TMyChartWheel(parent, title, module) {}

TMyPersGorWindow::~TMyPersGorWindow() {
    Destroy();
}

void TMyPersGorWindow::Read(ipstream& is, std::uint32_t version) {
    aspectFirst = aspectSecond = nullptr;
    TMyChartWheel::Read(is, version);
}

TMyPersGorWindow* TMyPersGorWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyPersGorWindow>(nullptr);
    if (importWheel(w.get(), name, text, pos, parent))
        return nullptr;
    return w.release();
}

void TMyPersGorWindow::clearLines() {
    TMyChartWheel::clearLines();
    outerTicks.clear();
}

void TMyPersGorWindow::placePlanets() {
    innerTicks.assign(PlanetCount, WheelLine{});
    outerTicks.assign(PlanetCount, WheelLine{});
    for (int p = 0; p < PlanetCount; ++p) {
        const auto record = static_cast<std::size_t>(p);
        float a = 0;
        if (!placePlanet(PlanetGlyphNames[record], objectPosition(p + 1), record, FirstChartTickStyle, &a))
            continue;
        outerTicks[record] = lineBetween(ringPoint(a, WheelLayout.outerTickStart),
                                         ringPoint(a, WheelLayout.outerTickEnd), FirstChartTickStyle);
    }
}

bool TMyPersGorWindow::aspectEnds(int i, TPoint& from, TPoint& to) const {
    if (!aspectFirst || !aspectSecond)
        return false;
    const int a = aspectFirst[i], b = aspectSecond[i];
    return a < PlanetCount && b < PlanetCount && tickStart(a, from) && tickStart(b, to);
}

void TMyPersGorWindow::paintTicks(TDC& dc) const {
    TMyChartWheel::paintTicks(dc);
    for (const WheelLine& t : outerTicks)
        drawLine(dc, t);
}

// --- the prediction wheel

TMyPredictGorWindow::TMyPredictGorWindow(TWindow* parent, const char* title, TModule* module)
    : TMyChartWheel(parent, title, module) {}

TMyPredictGorWindow::~TMyPredictGorWindow() {
    Destroy();
}

void TMyPredictGorWindow::Read(ipstream& is, std::uint32_t version) {
    natal = {};
    transit = {};
    aspectTransit = aspectNatal = nullptr;
    forgetPoints();
    TMyChartWheel::Read(is, version);
}

TMyPredictGorWindow* TMyPredictGorWindow::import(const char* name, const char* text, int& pos,
                                                 TWindow* parent) {
    auto w = std::make_unique<TMyPredictGorWindow>(nullptr);
    if (importWheel(w.get(), name, text, pos, parent))
        return nullptr;
    return w.release();
}

void TMyPredictGorWindow::forgetPoints() {
    hasAsc = hasMc = false;
}

void TMyPredictGorWindow::clearDrawLine() {
    clearLines();
    natal = {};
    transit = {};
    aspectKind = aspectTransit = aspectNatal = nullptr;
}

void TMyPredictGorWindow::cuspDrawn(int cusp, TPoint inner) {
    if (cusp == 1) {
        ascPoint = inner;
        hasAsc = true;
    } else if (cusp == 10) {
        mcPoint = inner;
        hasMc = true;
    }
}

void TMyPredictGorWindow::placePlanets() {
    innerTicks.assign(kTransitFirstRecord + kTransitCount, WheelLine{});
    for (std::size_t p = 0; p < PlanetCount; ++p)
        placePlanet(PlanetGlyphNames[p], natal[p], p, FirstChartTickStyle);
    for (std::size_t t = 0; t < kTransitCount; ++t)
        if (t != kTransitMoon)
            placePlanet(TransitGlyphNames[t], transit[t], kTransitFirstRecord + t, SecondChartTickStyle);
}

bool TMyPredictGorWindow::aspectEnds(int i, TPoint& from, TPoint& to) const {
    if (!aspectTransit || !aspectNatal)
        return false;
    const int natalPoint = aspectNatal[i], t = aspectTransit[i];
    if (t < 0 || t >= kTransitCount || !tickStart(static_cast<int>(kTransitFirstRecord) + t, to))
        return false;
    if (natalPoint == kAscendantPoint) {
        from = ascPoint;
        return hasAsc;
    }
    if (natalPoint == kMidheavenPoint) {
        from = mcPoint;
        return hasMc;
    }
    return natalPoint < PlanetCount && tickStart(natalPoint, from);
}

std::int16_t TMyPredictGorWindow::GetMyAspectForPlanets(std::int16_t a, std::int16_t b) const {
    if (!aspectKind || !aspectTransit || !aspectNatal)
        return 0;
    for (int i = 0; i < aspectCount; ++i)
        if (aspectTransit[i] == a && aspectNatal[i] == b)
            return aspectKind[i];
    return 0;
}

// --- the compatibility wheel

TMyCompatGorWindow::TMyCompatGorWindow(TWindow* parent, const char* title, TModule* module)
    : TMyChartWheel(parent, title, module) {}

TMyCompatGorWindow::~TMyCompatGorWindow() {
    Destroy();
}

void TMyCompatGorWindow::Read(ipstream& is, std::uint32_t version) {
    first = {};
    second = {};
    aspectFirst = aspectSecond = nullptr;
    TMyChartWheel::Read(is, version);
}

TMyCompatGorWindow* TMyCompatGorWindow::import(const char* name, const char* text, int& pos,
                                               TWindow* parent) {
    auto w = std::make_unique<TMyCompatGorWindow>(nullptr);
    if (importWheel(w.get(), name, text, pos, parent))
        return nullptr;
    return w.release();
}

void TMyCompatGorWindow::placePlanets() {
    innerTicks.assign(2 * PlanetCount, WheelLine{});
    for (std::size_t p = 0; p < PlanetCount; ++p)
        placePlanet(PlanetGlyphNames[p], first[p], p, FirstChartTickStyle);
    for (std::size_t p = 0; p < PlanetCount; ++p)
        placePlanet(PartnerGlyphNames[p], second[p], PlanetCount + p, SecondChartTickStyle);
}

bool TMyCompatGorWindow::aspectEnds(int i, TPoint& from, TPoint& to) const {
    if (!aspectFirst || !aspectSecond)
        return false;
    const int a = aspectFirst[i], b = aspectSecond[i];
    return a < PlanetCount && b >= 0 && b < PlanetCount && tickStart(a, from) &&
           tickStart(PlanetCount + b, to);
}

std::int16_t TMyCompatGorWindow::GetMyAspectForPlanets(std::int16_t a, std::int16_t b) const {
    if (!aspectKind || !aspectFirst || !aspectSecond)
        return 0;
    for (int i = 0; i < aspectCount; ++i)
        if (aspectFirst[i] == a && aspectSecond[i] == b)
            return aspectKind[i];
    return 0;
}
