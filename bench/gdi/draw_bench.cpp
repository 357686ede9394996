#include "platform/gdi/device.h"
#include "platform/gdi/dib.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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
    for (int i = 0; i < 640 * 480; ++i)
        px.rgb.push_back(static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF);
    auto packed = encodeDib(px);
    auto layout = parsePackedDib(packed->data(), packed->size());
    auto* info = reinterpret_cast<const BITMAPINFO*>(packed->data());
    for (auto _ : state) {
        HBITMAP b = CreateDIBitmap(s.dc, &info->bmiHeader, CBM_INIT, layout->bits, info, DIB_RGB_COLORS);
        DeleteObject(b);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_DibToDeviceThroughPalette);

// A 640 x 480 picture of varied colours read back as an 8-bit DIB through
// the 8-bit screen's palette: 0 the default one (a table of its own), 1 a
// page palette of 256 colours (the palette's table).
void BM_DeviceToDibThroughPalette(benchmark::State& state) {
    Screen s(8);
    Surface picture(640, 480, 32);
    HDC pdc = makeSurfaceDC(picture, POINT{0, 0}, Region(RECT{0, 0, 640, 480}));
    HBITMAP bm = CreateCompatibleBitmap(pdc, 640, 480);
    Surface* bs = surfaceOf(bm);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            bs->setPixel(x, y, static_cast<std::uint32_t>((y * 640 + x) * 2654435761u) & 0xFFFFFF);
    std::vector<BYTE> lp(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(lp.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        log->palPalEntry[i] =
            PALETTEENTRY{static_cast<BYTE>(i * 37), static_cast<BYTE>(i * 91), static_cast<BYTE>(255 - i), 0};
    HPALETTE pal = CreatePalette(log);
    if (state.range(0)) {
        SelectPalette(s.dc, pal, FALSE);
        RealizePalette(s.dc);
    }
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    std::vector<BYTE> bits(dibStride(640, 8) * 480);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    for (auto _ : state) {
        bi->bmiHeader = BITMAPINFOHEADER{};
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi->bmiHeader.biWidth = 640;
        bi->bmiHeader.biHeight = 480;
        bi->bmiHeader.biPlanes = 1;
        bi->bmiHeader.biBitCount = 8;
        benchmark::DoNotOptimize(GetDIBits(s.dc, bm, 0, 480, bits.data(), bi, DIB_RGB_COLORS));
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    SelectPalette(s.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
    DeleteObject(bm);
    DeleteDC(pdc);
}
BENCHMARK(BM_DeviceToDibThroughPalette)->Arg(0)->Arg(1);

void BM_TextLine(benchmark::State& state) {
    Screen s(32);
    HFONT f = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(s.mem, f);
    SetBkMode(s.mem, TRANSPARENT);
    const char text[] = "Sol em Le\xE3o, Lua em Capric\xF3rnio, ascendente em G\xEAmeos";
    for (auto _ : state)
        TextOut(s.mem, 10, 10, text, sizeof text - 1);
    DeleteObject(f);
}
BENCHMARK(BM_TextLine);

} // namespace

BENCHMARK_MAIN();
