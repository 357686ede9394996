#pragma once
// The printed page as every printing window lays it out, in the printer's
// device units. The page is the printer's printable area (0, 0, HORZRES,
// VERTRES), which TMyPrintOut hands to Print as `rect`. Text lines and
// pictures start at x kPrintLeft and are at most kPrintNarrower narrower than
// the area; each page's body starts at y kPrintTop; later pages carry their
// number at y kPageNumberY. A page's body may be `usablePageHeight(dc,
// reserve)` tall from kPrintTop, where `reserve` is the header space a page
// keeps (kPrintTop for the text pane and the help window; a chart page names
// its own).
//
// How a page prints a first-page header and then its text pane (`pane` the
// TMyTextWindow):
//   getMaxPage(dc, height):  return pane->getMaxPage(dc, height, lead, reserve);
//                            (lead = the header's height, no less than what
//                            printing the header advances y by; reserve its space)
//   Print(dc, page, y, rect): int top = kPrintTop;
//                             if (page == 1) top = <print the header at kPrintTop>;
//                             pane->Print(dc, page, page == 1 ? top : kPrintTop, rect);
// The pane breaks the pages once, in getMaxPage, and Print draws the lines
// it put on each page, so the count and the pages printed agree.
//
// Plain arithmetic on the DC's capabilities; program thread only.

#include "platform/geometry.h"

class TDC;

namespace printpage {

constexpr int kPrintLeft = 100;
constexpr int kPrintNarrower = 150;
constexpr int kPrintTop = 100;
constexpr int kPageNumberY = 50;

// (0, 0, HORZRES, VERTRES) of the DC.
TRect printableArea(TDC& dc);

// VERTRES less `reserve`, at least 1 (a printer page no taller than its
// header space still takes one line a page).
int usablePageHeight(TDC& dc, int reserve);

// A picture of w x h screen pixels at one pixel a printer point (LOGPIXELSX
// and LOGPIXELSY over 72), shrunk when needed, keeping its aspect, to at most
// HORZRES - kPrintNarrower wide and `maxHeight` tall (at least 1 each). Empty
// for an empty picture.
TSize printedSize(TDC& dc, int w, int h, int maxHeight);

// The x that centres a printed picture of that width in the page's picture
// column: (area width - width - kPrintNarrower) / 2 + kPrintLeft.
int pictureX(const TRect& area, int width);

} // namespace printpage
