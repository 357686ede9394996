#include "bench/ratio_reporter.h"
#include "platform/gdi/device.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/nearest.h"
#include "platform/gdi/stockcolors.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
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

// A 640 x 480 picture of 24 bits whose pixels spread over the whole colour
// cube, the worst case for a table of answers, as a packed DIB.
struct Picture {
    Picture() {
        px.width = 640;
        px.height = 480;
        px.bpp = 24;
        for (int i = 0; i < 640 * 480; ++i)
            px.rgb.push_back(static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF);
        packed = std::move(*encodeDib(px));
        layout = *parsePackedDib(packed.data(), packed.size());
    }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(packed.data()); }
    HBITMAP toDevice(HDC dc) const {
        return CreateDIBitmap(dc, &info()->bmiHeader, CBM_INIT, layout.bits, info(), DIB_RGB_COLORS);
    }
    DibPixels px;
    std::vector<std::uint8_t> packed;
    DibLayout layout;
};

// The palettes a picture goes through: 0 the 20 static colours (the default
// palette), 1 a page palette of 256 colours scattered over the cube, 2 one of
// 256 greys (many entries near every colour off the grey line).
std::vector<PALETTEENTRY> paletteEntries(int which) {
    std::vector<PALETTEENTRY> out;
    if (which == 0) {
        for (const Rgb& c : kStaticColors)
            out.push_back(PALETTEENTRY{c.r, c.g, c.b, 0});
        return out;
    }
    if (which == 2) {
        for (int i = 0; i < 256; ++i)
            out.push_back(PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0});
        return out;
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t v = (i + 1) * 0x9E3779B1u >> 8;
        out.push_back(
            PALETTEENTRY{static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v), 0});
    }
    return out;
}

HPALETTE makePalette(const std::vector<PALETTEENTRY>& entries) {
    std::vector<BYTE> lp(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(lp.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), log->palPalEntry);
    return CreatePalette(log);
}

// An 8-bit screen with palette `which` selected and realised: the default
// one for 0, a page palette of its own for the others.
struct PaletteScreen : Screen {
    explicit PaletteScreen(int which) : Screen(8) {
        if (which != 0) {
            pal = makePalette(paletteEntries(which));
            SelectPalette(dc, pal, FALSE);
        }
        RealizePalette(dc);
    }
    ~PaletteScreen() {
        SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        if (pal)
            DeleteObject(pal);
    }
    HPALETTE pal = nullptr;
};

// The picture made a device bitmap on the 8-bit screen, each pixel the
// nearest colour of the palette, once the palette's answers are known.
void BM_DibToDeviceThroughPalette(benchmark::State& state) {
    const Picture p;
    PaletteScreen s(static_cast<int>(state.range(0)));
    DeleteObject(p.toDevice(s.dc)); // the palette's first use
    for (auto _ : state)
        DeleteObject(p.toDevice(s.dc));
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_DibToDeviceThroughPalette)->Arg(0)->Arg(1)->Arg(2);

// The same after each change of the palette's colours, which forgets every
// answer: the first use of a page palette. For 0, a page palette of the
// static colours.
void BM_DibToDeviceAfterPaletteChange(benchmark::State& state) {
    const Picture p;
    const std::vector<PALETTEENTRY> entries = paletteEntries(static_cast<int>(state.range(0)));
    Screen s(8);
    HPALETTE pal = makePalette(entries);
    SelectPalette(s.dc, pal, FALSE);
    RealizePalette(s.dc);
    for (auto _ : state) {
        SetPaletteEntries(pal, 0, static_cast<UINT>(entries.size()), entries.data());
        RealizePalette(s.dc);
        DeleteObject(p.toDevice(s.dc));
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    SelectPalette(s.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}
BENCHMARK(BM_DibToDeviceAfterPaletteChange)->Arg(0)->Arg(1)->Arg(2);

// A change of the palette's colours, then the nearest entry of one colour
// (a pen or a brush on the new page): what a change costs where no picture
// follows.
void BM_PaletteChangeThenOneColour(benchmark::State& state) {
    const std::vector<PALETTEENTRY> entries = paletteEntries(static_cast<int>(state.range(0)));
    HPALETTE pal = makePalette(entries);
    std::uint32_t i = 0;
    for (auto _ : state) {
        SetPaletteEntries(pal, 0, static_cast<UINT>(entries.size()), entries.data());
        const std::uint32_t c = ++i * 2654435761u;
        benchmark::DoNotOptimize(GetNearestPaletteIndex(pal, RGB(c >> 16, c >> 8, c)));
    }
    DeleteObject(pal);
}
BENCHMARK(BM_PaletteChangeThenOneColour)->Arg(0)->Arg(1)->Arg(2);

// What the table replaces: the plain search of the palette for every pixel
// of the same picture, each answer the entry's device value.
void BM_PlainSearchThroughPalette(benchmark::State& state) {
    const Picture p;
    std::vector<Rgb> colors;
    std::vector<std::uint32_t> value;
    for (const PALETTEENTRY& e : paletteEntries(static_cast<int>(state.range(0)))) {
        colors.push_back(Rgb{e.peRed, e.peGreen, e.peBlue});
        value.push_back(static_cast<std::uint32_t>(value.size()));
    }
    std::vector<std::uint32_t> out(p.px.rgb.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::uint32_t v = p.px.rgb[i];
            const Rgb c{static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)};
            out[i] = value[static_cast<std::size_t>(
                         NearestColors::searchAll(colors.data(), static_cast<int>(colors.size()), c))] &
                     0xFF;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_PlainSearchThroughPalette)->Arg(0)->Arg(1)->Arg(2);

// The picture as a 32-bit bitmap copied onto the 8-bit screen, each pixel
// the nearest colour of the screen's palette (as pictures drawn with
// StretchDIBits or SetDIBitsToDevice are).
void BM_RgbBitmapToPaletteScreen(benchmark::State& state) {
    const Picture p;
    PaletteScreen s(static_cast<int>(state.range(0)));
    Surface picture(640, 480, 32);
    HDC pdc = makeSurfaceDC(picture, POINT{0, 0}, Region(RECT{0, 0, 640, 480}));
    HDC mem = CreateCompatibleDC(pdc);
    HBITMAP bm = CreateCompatibleBitmap(pdc, 640, 480);
    SelectObject(mem, bm);
    for (int y = 0; y < 480; ++y)
        std::copy_n(p.px.rgb.data() + y * 640, 640, surfaceOf(bm)->row(y));
    for (auto _ : state)
        BitBlt(s.dc, 0, 0, 640, 480, mem, 0, 0, SRCCOPY);
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    DeleteDC(mem);
    DeleteObject(bm);
    DeleteDC(pdc);
}
BENCHMARK(BM_RgbBitmapToPaletteScreen)->Arg(0)->Arg(1);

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
    // Each hex escape is a single character byte and ends there because the next letter is no hex
    // digit. Keep that in mind when changing the words.
    const char text[] = "Sol em Le\xE3o, Lua em Capric\xF3rnio, ascendente em G\xEAmeos";
    for (auto _ : state)
        TextOut(s.mem, 10, 10, text, sizeof text - 1);
    DeleteObject(f);
}
BENCHMARK(BM_TextLine);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const char* names[] = {"the static colours", "a page palette of 256 colours",
                           "a page palette of 256 greys"};
    for (int k = 0; k < 3; ++k) {
        const std::string arg = "/" + std::to_string(k);
        if (double r =
                reporter.ratio("BM_PlainSearchThroughPalette" + arg, "BM_DibToDeviceThroughPalette" + arg))
            std::printf("24-bit picture to 8 bits through %s: %.1f times as fast as a plain search\n",
                        names[k], r);
        if (double r = reporter.ratio("BM_DibToDeviceAfterPaletteChange" + arg,
                                      "BM_DibToDeviceThroughPalette" + arg))
            std::printf("  the first conversion after a change of %s: %.1f times as long\n", names[k], r);
    }
    return 0;
}
