/*
 * Draws a progress bar with a caption made from the title and the current value. Changes of value
 * go through SetValue(), which clamps and asks for a repaint; Paint() then works out the bar from
 * the range and draws the text of Caption() over it.
 */
#include "platform/owl/gauge.h"

#include "platform/owl/dc.h"
#include "platform/owl/look.h"

#include <algorithm>
#include <cstdio>

namespace look = platform::owl::look;

TGauge::TGauge(TWindow* parent, const char* title, int id, int x, int y, int w, int h, bool isHorizontal,
               int margin, TModule* module)
    : TControl(parent, id, title, x, y, w, h, module), horizontal_(isHorizontal),
      margin_(std::max(0, margin)) {}

void TGauge::SetRange(int minValue, int maxValue) {
    min_ = minValue;
    // A reversed range collapses to its minimum, so (10, 5) becomes 10 to 10; std::clamp in
    // SetValue() requires the bounds in order.
    max_ = std::max(minValue, maxValue);
    SetValue(value_);
}

void TGauge::SetValue(int value) {
    const int v = std::clamp(value, min_, max_);
    if (v == value_)
        return;
    value_ = v;
    if (HWindow)
        Invalidate(false);
}

std::string TGauge::Caption() const {
    const std::string format = Title ? Title : "";
    if (format.empty())
        return {};
    // Only one integer conversion is allowed in the format; anything else is shown as it stands.
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i)
        if (format[i] == '%') {
            if (i + 1 < format.size() && format[i + 1] == '%') {
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            // Flags and width are skipped, but a precision, a length modifier or a star is not,
            // since snprintf gets a single int. "%d%%" at 40 gives "40%", while "Load %s" and
            // "100%" are returned unchanged.
            while (j < format.size() &&
                   std::string_view("-+ #0123456789").find(format[j]) != std::string_view::npos)
                ++j;
            if (j >= format.size() || (format[j] != 'd' && format[j] != 'i' && format[j] != 'u'))
                return format;
            ++conversions;
            i = j;
        }
    if (conversions > 1)
        return format;
    char buf[256];
    std::snprintf(buf, sizeof buf, format.c_str(), value_);
    return buf;
}

void TGauge::Paint(TDC& dc, bool, TRect&) {
    const TRect r = GetClientRect();
    look::fill(dc, r, look::kWindow);
    look::bevel(dc, r, look::kShadow, look::kLight);
    const TRect inner = r.InflatedBy(-margin_ - 1, -margin_ - 1);
    // At least 1, so an empty range does not divide by zero. For an inner width of 200, a range of
    // 0 to 100 and a value of 25, the bar is 50 pixels wide.
    const long span = std::max(1, max_ - min_);
    TRect bar = inner;
    if (horizontal_)
        bar.right = inner.left + static_cast<LONG>(static_cast<long>(inner.Width()) * (value_ - min_) / span);
    else
        bar.top =
            inner.bottom - static_cast<LONG>(static_cast<long>(inner.Height()) * (value_ - min_) / span);
    if (!bar.IsEmpty())
        look::fill(dc, bar, look::kSelBack);
    const std::string caption = Caption();
    if (caption.empty())
        return;
    HGDIOBJ old = SelectFont(dc);
    // The caption shows white over the filled part and black over the rest.
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
    look::drawText(dc, inner, caption, look::Align::Centre, true, look::kText);
    // The exclusion must be undone before the second pass, whose clip is the bar itself; together
    // they would leave nothing to draw on. Both passes use the same rectangle, so the letters join
    // at the bar's edge.
    RestoreDC(dc, saved);
    if (!bar.IsEmpty()) {
        const int saved2 = SaveDC(dc);
        IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
        look::drawText(dc, inner, caption, look::Align::Centre, true, look::kSelText);
        RestoreDC(dc, saved2);
    }
    SelectObject(dc, old);
}
