/*
 * Times the drawing calls behind a screen update: a full-screen copy, a masked image, a bitmap
 * converted from a DIB, and a line of text. The benchmarks share a fixture holding an 800 x 600
 * surface, a device context on it and a memory context with a bitmap of the same size. Setup stays
 * outside the timed loops, and the three pixel benchmarks report pixels as items.
 */
#include "platform/gdi/device.h"
#include "platform/gdi/dib.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace platform::gdi;

namespace {

struct Screen {
    explicit Screen(int depth) : surface(800, 600, depth) {
        dc = makeSurfaceDC(surface, POINT{0, 0}, Region(RECT{0, 0, 800, 600}));
        mem = CreateCompatibleDC(dc);
        bm = CreateCompatibleBitmap(dc, 800, 600);
        SelectObject(mem, bm);
    }
    ~Screen() {
        // The memory context goes first, because GDI does not delete a bitmap that is still
        // selected into a context. The surface is a member and so outlives both contexts.
        DeleteDC(mem);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    Surface surface;
    HDC dc, mem;
    HBITMAP bm;
};

void BM_ScreenCopy(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        BitBlt(s.dc, 0, 0, 800, 600, s.mem, 0, 0, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_ScreenCopy)->Arg(32)->Arg(8);

void BM_MaskThenImage(benchmark::State& state) {
    Screen s(32);
    HDC m = CreateCompatibleDC(s.dc);
    HBITMAP mb = CreateCompatibleBitmap(s.dc, 200, 200);
    SelectObject(m, mb);
    for (auto _ : state) {
        // AND followed by XOR is the usual pair for a transparent image; the second pass works on
        // what the first left behind. The item count takes the area once per pair, not once per
        // blit.
        BitBlt(s.mem, 100, 100, 200, 200, m, 0, 0, SRCAND);
        BitBlt(s.mem, 100, 100, 200, 200, m, 0, 0, SRCINVERT);
    }
    state.SetItemsProcessed(state.iterations() * 200 * 200);
    DeleteDC(m);
    DeleteObject(mb);
}
BENCHMARK(BM_MaskThenImage);

void BM_DibToDeviceThroughPalette(benchmark::State& state) {
    Screen s(8);
    DibPixels px;
    px.width = 640;
    px.height = 480;
    px.bpp = 24;
    // The product wraps modulo 2^32. As the multiplier is odd, the low 24 bits differ for all
    // 307200 pixels, so no colour repeats.
    for (int i = 0; i < 640 * 480; ++i)
        px.rgb.push_back(static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF);
    auto packed = encodeDib(px);
    auto layout = parsePackedDib(packed->data(), packed->size());
    // A packed DIB starts with its header, so this points into the packed buffer, which must stay
    // alive through the loop.
    auto* info = reinterpret_cast<const BITMAPINFO*>(packed->data());
    for (auto _ : state) {
        HBITMAP b = CreateDIBitmap(s.dc, &info->bmiHeader, CBM_INIT, layout->bits, info, DIB_RGB_COLORS);
        DeleteObject(b);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_DibToDeviceThroughPalette);

void BM_TextLine(benchmark::State& state) {
    Screen s(32);
    HFONT f = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(s.mem, f);
    SetBkMode(s.mem, TRANSPARENT);
    // Each hex escape is a single character byte and ends there because the next letter is no hex
    // digit. Keep that in mind when changing the words.
    const char text[] = "Sol em Le\xE3o, Lua em Capric\xF3rnio, ascendente em G\xEAmeos";
    for (auto _ : state)
        TextOut(s.mem, 10, 10, text, sizeof text - 1);
    DeleteObject(f);
}
BENCHMARK(BM_TextLine);

} // namespace

BENCHMARK_MAIN();
