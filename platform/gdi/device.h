#pragma once
// Making device contexts on surfaces: what the window system, the backends
// and the printer build their DCs from.

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/wingdi.h"

namespace platform::gdi {

struct DeviceCaps {
    int technology = DT_RASDISPLAY; // DT_RASPRINTER for printer pages
    int logPixelsX = 96;
    int logPixelsY = 96;
};

// A DC drawing onto `target` (borrowed: it must outlive the DC). Logical
// (0,0) lies at `origin` of the surface; drawing is clipped to `clip`, given
// in surface coordinates, and to the surface. Free it with DeleteDC.
HDC makeSurfaceDC(Surface& target, POINT origin, const Region& clip, const DeviceCaps& caps = {});
// Replaces the device clip (surface coordinates) of a DC made above.
void setDeviceClip(HDC hdc, const Region& clip);

// The screen surface, owned by the backend (borrowed here). Until one is
// set, a 800 x 600 surface of 32 bits stands in, so tests can draw without a backend.
void setScreenSurface(Surface* screen);
Surface& screenSurface();

// The surface a DC draws on now (a memory DC's selected bitmap), or null
// (metafile DCs, stale handles).
Surface* surfaceOf(HDC hdc);
// The pixels of a device bitmap, or null.
Surface* surfaceOf(HBITMAP bm);

} // namespace platform::gdi

namespace platform::gdi {
// Number of calls a recorded picture holds, or -1 for a stale handle.
int metafileRecordCount(HMETAFILE mf);
} // namespace platform::gdi
