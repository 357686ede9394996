/*
 * Fills the client area with stacked blue bands, then draws up to two bold centred lines over
 * them. paintBackground looks up the texts and the face; drawLine measures, centres and draws one
 * line in a font of its own.
 */
#include "setup/background.h"

#include "platform/owl/gdiobject.h"

namespace setup {

namespace {

constexpr std::size_t kFirstLine = 11;
constexpr std::size_t kFace = 16;
constexpr int kBands = 256;
constexpr int kShadow = 5;

struct LineStyle {
    int height;
    bool italic;
    int y; // top of the white text; the shadow lies kShadow lower and to the right
};

void drawLine(TDC& dc, const TRect& client, const std::string& text, const char* face, LineStyle style) {
    TFont font(face, style.height, 0, 0, 0, FW_BOLD, DEFAULT_PITCH | FF_DONTCARE, style.italic);
    dc.SelectObject(font);
    const int len = static_cast<int>(text.size());
    const int x = (client.Width() - dc.GetTextExtent(text.c_str(), len).cx) / 2;
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(x + kShadow, style.y + kShadow, text.c_str(), len);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(x, style.y, text.c_str(), len);
    // The local font must leave the DC before its destructor deletes it.
    dc.RestoreFont();
}

} // namespace

void paintBackground(TDC& dc, const TRect& client, const InstallList& list, std::size_t secondLine) {
    if (list.messageCount() == 0)
        return;
    // Rounded up so that 256 bands reach the bottom: a height of 600 gives 855 / 256 = 3 pixels,
    // 768 in all, and the excess falls below the client area.
    const int band = (client.Height() + kBands - 1) / kBands;
    for (int i = 0; i < kBands; ++i) {
        TBrush brush(RGB(0, 0, 255 - i));
        dc.FillRect(TRect(0, i * band, client.Width(), i * band + band), brush);
    }
    // Opaque text would paint its cells over the bands, and the white text would cover its own
    // shadow.
    dc.SetBkMode(TRANSPARENT);
    const std::string* face = list.message(kFace);
    const char* faceName = face ? face->c_str() : nullptr;
    if (const std::string* first = list.message(kFirstLine))
        drawLine(dc, client, *first, faceName, {40, true, 20});
    if (const std::string* second = list.message(secondLine))
        drawLine(dc, client, *second, faceName, {80, false, 50});
}

} // namespace setup
