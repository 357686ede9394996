/*
 * Times formatText on a long help topic at screen and at printer resolution. The topic, 50
 * paragraphs broken up by control codes, is built once before the timed loop. A device context
 * over a small surface supplies the resolution, and the line count of the last pass is reported as
 * a counter.
 */
#include "platform/gdi/device.h"
#include "screenlib/base/helptopic.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {
std::string code(int c, int a) {
    return textcode::make(static_cast<std::uint8_t>(c), a);
}

// `paragraphs` paragraphs of about 600 bytes, with a style change and a
// hot spot in each.
std::unique_ptr<HelpTopic> longTopic(int paragraphs) {
    auto t = std::make_unique<HelpTopic>();
    auto fonts = std::make_unique<ListFontDef>();
    auto* f = new FontDefinitions;
    f->face = "Arial";
    fonts->addDefine(f);
    t->setFontTable(std::move(fonts));
    t->addCrossRef("HGP01S06", 1);
    for (int i = 0; i < paragraphs; ++i) {
        std::string p;
        for (int w = 0; w < 40; ++w) {
            // The codes go in front of the word with that index, so 13 and 14 enclose words 10 to
            // 13, and 1 and 8 enclose words 20 and 21.
            if (w == 10)
                p += code(13, 0xFF);
            if (w == 14)
                p += code(14, 0xFF);
            if (w == 20)
                p += code(1, 1);
            if (w == 22)
                p += code(8, 0xFF);
            p += w % 3 ? "palavra " : "casa ";
        }
        t->addParagraph(new Paragraph(p));
    }
    return t;
}

void BM_FormatText(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    std::unique_ptr<HelpTopic> topic = longTopic(50);
    platform::gdi::Surface page(100, 100, 32);
    HDC dc = platform::gdi::makeSurfaceDC(
        page, POINT{0, 0}, platform::gdi::Region(RECT{0, 0, 100, 100}),
        platform::gdi::DeviceCaps{dpi == 96 ? DT_RASDISPLAY : DT_RASPRINTER, dpi, dpi});
    // Keeps the physical width equal at both resolutions: 400 pixels at 96 dpi become 1250 at 300
    // dpi.
    const int width = 400 * dpi / 96;
    int lines = 0;
    for (auto _ : state)
        lines = topic->formatText(0, width, dc)->count();
    state.counters["lines"] = lines;
    DeleteDC(dc);
}
BENCHMARK(BM_FormatText)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
