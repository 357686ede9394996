#include "platform/print/pdf_writer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

using platform::gdi::Surface;
using platform::print::PdfWriter;

namespace {

// An A4 sheet at 300 dpi: white, or with a 2000 x 1500 area of varied
// colours (a screen picture stretched about four times), which costs most
// to compress.
Surface sheet(bool picture) {
    Surface s(2480, 3508, 32);
    s.fill(0xFFFFFF);
    if (picture) {
        std::uint32_t v = 12345;
        for (int y = 0; y < 1500; y += 4)
            for (int x = 0; x < 2000; x += 4) {
                v = v * 1103515245u + 12345u;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        s.setPixel(240 + x + dx, 100 + y + dy, v >> 8);
            }
    }
    return s;
}

void BM_PdfPage(benchmark::State& state) {
    const Surface page = sheet(state.range(0) != 0);
    int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    auto pdf = PdfWriter::create(fd, "bench");
    if (!pdf) {
        state.SkipWithError(pdf.error().c_str());
        ::close(fd);
        return;
    }
    for (auto _ : state) {
        auto r = (*pdf)->addPage(page, 300);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
    pdf->reset();
    ::close(fd);
}
BENCHMARK(BM_PdfPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
