/*
 * Times one animation step of a masked child window over a page that has its own picture. The
 * headless driver stands in for the display, and page and child are created on it with their
 * bitmaps already in place. The child is then given the page's paint structure, pending messages
 * are run, and the loop calls NextTimerImage directly instead of waiting for a timer.
 */
#include "platform/backend/headless/driver.h"
#include "platform/owl/dc.h"
#include "platform/owl/windowdc.h"
#include "platform/win/styles.h"
#include "screenlib/screens/mywindow.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TBitmap> filled(int w, int h, COLORREF c) {
    TScreenDC screen;
    auto b = std::make_unique<TBitmap>(screen, w, h);
    TMemoryDC dc;
    dc.SelectObject(*b);
    dc.FillRect(TRect(0, 0, w, h), TBrush(c));
    return b;
}

// An 800 x 600 page with its own picture and a masked child of `size`
// pixels with 8 frames drawing into it.
void BM_MaskedAnimationStep(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    // Declared before the page, so it exists before any window or bitmap is made and is destroyed
    // after them.
    platform::backend::headless::Driver driver(800, 600, 32);
    TMyWindow page(nullptr);
    page.Attr.Style = WS_POPUP | WS_VISIBLE;
    page.Attr.W = 800;
    page.Attr.H = 600;
    page.composed = filled(800, 600, RGB(200, 0, 0));
    page.Create();
    auto* child = new TMyWindow(&page);
    child->flags = MW_MASKS;
    child->Attr.X = 100;
    child->Attr.Y = 100;
    child->Attr.W = child->Attr.H = size;
    for (int i = 0; i < 8; ++i) {
        // The green part grows by 20 per frame, from 0 to 140, so successive frames differ.
        child->images.push_back(filled(size, size, RGB(0, 20 * i, 255)));
        child->masks.push_back(filled(size, size, RGB(0, 0, 0)));
    }
    child->imageCount = child->frameCount = 8;
    child->Create();
    std::unique_ptr<TMyPaintStruct> ps(page.getPaintS());
    child->setPaintS(ps.get());
    driver.pumpUntilIdle();
    for (auto _ : state)
        child->NextTimerImage();
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_MaskedAnimationStep)->Arg(64)->Arg(256);

} // namespace

BENCHMARK_MAIN();
