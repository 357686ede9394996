#include "screenlib/screens/printpage.h"

#include "platform/owl/dc.h"
#include "platform/rtl/muldiv.h"

#include <algorithm>
#include <cstdint>

namespace printpage {

TRect printableArea(TDC& dc) {
    return TRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
}

int usablePageHeight(TDC& dc, int reserve) {
    return std::max(1, dc.GetDeviceCaps(VERTRES) - reserve);
}

TSize printedSize(TDC& dc, int w, int h, int maxHeight) {
    if (w <= 0 || h <= 0)
        return TSize(0, 0);
    const std::int64_t pw = platform::rtl::MulDiv(w, dc.GetDeviceCaps(LOGPIXELSX), 72);
    const std::int64_t ph = platform::rtl::MulDiv(h, dc.GetDeviceCaps(LOGPIXELSY), 72);
    const std::int64_t maxW = std::max(1, dc.GetDeviceCaps(HORZRES) - kPrintNarrower);
    const std::int64_t maxH = std::max(1, maxHeight);
    if (pw <= maxW && ph <= maxH)
        return TSize(static_cast<int>(std::max<std::int64_t>(pw, 1)),
                     static_cast<int>(std::max<std::int64_t>(ph, 1)));
    // The smaller of the two ratios, each side rounded down, never 0.
    std::int64_t sw, sh;
    if (maxW * ph <= maxH * pw) {
        sw = maxW;
        sh = ph * maxW / pw;
    } else {
        sh = maxH;
        sw = pw * maxH / ph;
    }
    return TSize(static_cast<int>(std::max<std::int64_t>(sw, 1)),
                 static_cast<int>(std::max<std::int64_t>(sh, 1)));
}

int pictureX(const TRect& area, int width) {
    return (area.Width() - width - kPrintNarrower) / 2 + kPrintLeft;
}

} // namespace printpage
