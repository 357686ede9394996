#include "platform/owl/bwcc.h"

#include "platform/owl/dc.h"
#include "platform/owl/look.h"

namespace look = platform::owl::look;

namespace {
bool& enabled() {
    static bool e = false;
    return e;
}
} // namespace

void EnableBWCC(bool enable) {
    enabled() = enable;
}

bool BWCCEnabled() {
    return enabled();
}

TBorShade::TBorShade(TWindow* parent, int id, int x, int y, int w, int h, uint32 style, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    Attr.Style |= style;
}

TBorShade::TBorShade(TWindow* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {}

TBorShade::Kind TBorShade::KindOf(uint32 style, int width, int height) {
    switch (style & 0x7) {
    case 1:
        return Kind::SunkenFrame;
    case 6:
        return Kind::RaisedFrame;
    case 2:
    case 4:
        return Kind::HorizontalLine;
    case 3:
    case 5:
        return Kind::VerticalLine;
    default:
        return width >= height ? Kind::HorizontalLine : Kind::VerticalLine;
    }
}

void TBorShade::Paint(TDC& dc, bool, TRect&) {
    const TRect r = GetClientRect();
    const Kind kind = KindOf(GetStyle(), r.Width(), r.Height());
    switch (kind) {
    case Kind::SunkenFrame:
    case Kind::RaisedFrame: {
        const bool sunken = kind == Kind::SunkenFrame;
        const COLORREF a = sunken ? look::kShadow : look::kLight;
        const COLORREF b = sunken ? look::kLight : look::kShadow;
        look::bevel(dc, r, a, b);
        look::bevel(dc, r.InflatedBy(-1, -1), b, a);
        break;
    }
    case Kind::HorizontalLine:
        // A groove: the shadow above the light, or a shadow line when one pixel high.
        look::fill(dc, TRect(r.left, r.top, r.right, r.top + 1), look::kShadow);
        if (r.Height() > 1)
            look::fill(dc, TRect(r.left, r.top + 1, r.right, r.bottom), look::kLight);
        break;
    case Kind::VerticalLine:
        look::fill(dc, TRect(r.left, r.top, r.left + 1, r.bottom), look::kShadow);
        if (r.Width() > 1)
            look::fill(dc, TRect(r.left + 1, r.top, r.right, r.bottom), look::kLight);
        break;
    }
}
