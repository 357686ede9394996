#include "screenlib/base/picture.h"

#include "platform/debug.h"
#include "platform/gdi/dib.h"
#include "platform/owl/dc.h"
#include "platform/owl/msgbox.h"
#include "platform/owl/windowdc.h"
#include "platform/rtl/file.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

PictureReporter& reporter() {
    static PictureReporter r;
    return r;
}

// The program's box without owner, or the reporter installed instead.
void errorBox(const std::string& text) {
    if (const PictureReporter& r = reporter())
        r(text);
    else
        MessageBox(nullptr, text.c_str(), "Error", MB_OK);
}

// The '*' run that ends just before the first '.': where it starts and how
// long it is (0 without a run).
struct StarRun {
    std::size_t start = 0, length = 0;
};

StarRun starRun(const std::string& name) {
    StarRun run;
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        return run;
    std::size_t s = dot;
    while (s > 0 && name[s - 1] == '*')
        --s;
    run.start = s;
    run.length = dot - s;
    return run;
}

// Frames that exist from frame 0 on, stopping at the first gap or when the
// frame number no longer fits the run; capped at what the count can hold.
std::int16_t countFrames(const std::string& name, const StarRun& run) {
    if (run.length == 0)
        return 1;
    int k = 0;
    for (; k < std::numeric_limits<std::int16_t>::max(); ++k) {
        const std::string frame = sequenceFrameName(name, k);
        if (frame.empty() || !platform::rtl::File::open(frame, platform::rtl::OpenMode::Read))
            break;
    }
    return static_cast<std::int16_t>(k);
}

// What the two loaders do with a frame that has passed the checks.
struct FrameSink {
    virtual ~FrameSink() = default;
    virtual void store(int j, std::unique_ptr<TDib> frame, bool withMask) = 0;
};

// The shared steps of both loaders, after the arrays are made.
bool loadFrames(const std::string& name, std::int16_t count, std::uint32_t& imageSize, int* width,
                int* height, bool withMasks, FrameSink& sink) {
    bool failed = count == 0;
    for (int j = 0; j < count; ++j) {
        const std::string file = sequenceFrameName(name, j);
        auto frame = std::make_unique<TDib>(file.c_str());
        if (!frame->IsOK()) {
            errorBox("Cannot open bitmap file: " + file);
            failed = true;
            continue;
        }
        if (failed)
            continue;
        // SizeImage() is the header's field, computed from the size and
        // depth when a BI_RGB file leaves it 0.
        const std::uint32_t size = frame->SizeImage();
        if (size == 0) {
            failed = true;
            continue;
        }
        if (imageSize == 0) {
            imageSize = size;
        } else if (size != imageSize) {
            errorBox("Corrupt size file: " + file + " ");
            failed = true;
            continue;
        }
        if (width)
            *width = frame->Width();
        if (height)
            *height = frame->Height();
        sink.store(j, std::move(frame), withMasks);
    }
    return !failed;
}

// Null when the bitmap cannot be made (the entry then stays empty).
std::unique_ptr<TBitmap> deviceBitmap(const TDC& dc, const TDib& dib) {
    try {
        return std::make_unique<TBitmap>(dc, dib);
    } catch (const TXGdi& e) {
        platform::debug("picture gives no bitmap: %s", e.what());
        return nullptr;
    }
}

// The start of a sequence load: the name as a pattern, the frame count, the
// arrays sized to it. The result to return at once when there is nothing to
// load (0: already loaded or no name; 1: a name without an extension).
template <class Array>
std::optional<int> beginSequence(const char* name, Array& images, Array& masks, std::int16_t& count,
                                 bool withMasks, std::string& pattern) {
    if (!images.empty() || !name || !*name)
        return 0;
    pattern = name;
    if (pattern.find('.') == std::string::npos)
        return 1;
    count = countFrames(pattern, starRun(pattern));
    if (count > 0) {
        images.resize(static_cast<std::size_t>(count));
        if (withMasks)
            masks.resize(static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

} // namespace

PictureReporter setPictureReporter(PictureReporter r) {
    return std::exchange(reporter(), std::move(r));
}

std::string sequenceFrameName(const std::string& name, int k) {
    const StarRun run = starRun(name);
    if (run.length == 0)
        return name;
    std::string digits = std::to_string(k);
    if (k < 0 || digits.size() > run.length)
        return {};
    digits.insert(0, run.length - digits.size(), '0');
    return name.substr(0, run.start) + digits + name.substr(run.start + run.length);
}

int loadBitmapSequence(const char* name, BitmapArray& images, BitmapArray& masks, std::uint32_t& imageSize,
                       std::int16_t& count, int* width, int* height, bool withMasks,
                       const TPalette* palette) {
    std::string pattern;
    if (auto early = beginSequence(name, images, masks, count, withMasks, pattern))
        return *early;

    TScreenDC screen;
    if (palette) {
        screen.SelectObject(*palette, true);
        screen.RealizePalette();
    }
    struct : FrameSink {
        TDC* dc;
        BitmapArray *images, *masks;
        void store(int j, std::unique_ptr<TDib> frame, bool withMask) override {
            (*images)[j] = deviceBitmap(*dc, *frame);
            if (withMask)
                if (auto mask = makeMaskDib(frame.get()))
                    (*masks)[j] = deviceBitmap(*dc, *mask);
        }
    } sink;
    sink.dc = &screen;
    sink.images = &images;
    sink.masks = &masks;
    const bool ok = loadFrames(pattern, count, imageSize, width, height, withMasks, sink);
    screen.RestorePalette();
    return ok ? 0 : 1;
}

int loadDibSequence(const char* name, DibArray& images, DibArray& masks, std::uint32_t& imageSize,
                    std::int16_t& count, int* width, int* height, bool withMasks) {
    std::string pattern;
    if (auto early = beginSequence(name, images, masks, count, withMasks, pattern))
        return *early;
    struct : FrameSink {
        DibArray *images, *masks;
        void store(int j, std::unique_ptr<TDib> frame, bool withMask) override {
            if (withMask)
                (*masks)[j] = makeMaskDib(frame.get());
            (*images)[j] = std::move(frame);
        }
    } sink;
    sink.images = &images;
    sink.masks = &masks;
    return loadFrames(pattern, count, imageSize, width, height, withMasks, sink) ? 0 : 1;
}

std::unique_ptr<TDib> makeMaskDib(const TDib* picture) {
    if (!picture || !picture->IsOK())
        return nullptr;
    // The frame's own pixels decide, so that colours the screen cannot show
    // exactly never turn into black.
    auto layout = platform::gdi::parsePackedDib(picture->Data(), picture->BlockSize());
    if (!layout)
        return nullptr;
    auto pixels = platform::gdi::decodeDib(*layout);
    if (!pixels)
        return nullptr;
    // 8 bits, bottom-up, with the colour table of a picture converted through
    // the system's default palette: its static colours at 0 to 9 and 246 to
    // 255, black between. Every pixel is set below, so no conversion is made.
    const int w = pixels->width, h = pixels->height;
    const std::size_t stride = platform::gdi::dibStride(w, 8);
    std::vector<std::uint8_t> packed;
    try {
        packed.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + stride * static_cast<std::size_t>(h),
                      0);
    } catch (const std::bad_alloc&) {
        errorBox("Cannot Create 256-colors Bitmap");
        return nullptr;
    }
    auto* info = reinterpret_cast<BITMAPINFO*>(packed.data());
    info->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                       w,
                                       h,
                                       1,
                                       8,
                                       BI_RGB,
                                       static_cast<DWORD>(stride * static_cast<std::size_t>(h)),
                                       0,
                                       0,
                                       0,
                                       0};
    PALETTEENTRY stock[20] = {};
    GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, stock);
    for (int i = 0; i < 20; ++i)
        info->bmiColors[i < 10 ? i : 236 + i] = RGBQUAD{stock[i].peBlue, stock[i].peGreen, stock[i].peRed, 0};
    BYTE* bits = packed.data() + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    // Which colour indexes are pure black (pictures of 8 bits or fewer); an
    // index beyond the colour table reads as black.
    std::uint8_t blackIndex[256];
    std::fill(std::begin(blackIndex), std::end(blackIndex), std::uint8_t{1});
    for (std::size_t k = 0; k < pixels->colors.size() && k < 256; ++k) {
        const RGBQUAD& q = pixels->colors[k];
        blackIndex[k] = q.rgbRed == 0 && q.rgbGreen == 0 && q.rgbBlue == 0;
    }
    for (int y = 0; y < h; ++y) {
        BYTE* row = bits + stride * static_cast<std::size_t>(h - 1 - y);
        const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        if (pixels->bpp == 24) {
            const std::uint32_t* in = pixels->rgb.data() + first;
            for (int x = 0; x < w; ++x)
                row[x] = (in[x] & 0xFFFFFF) == 0 ? 255 : 0;
        } else {
            const std::uint8_t* in = pixels->index.data() + first;
            for (int x = 0; x < w; ++x)
                row[x] = blackIndex[in[x]] ? 255 : 0;
        }
    }
    auto mask = std::make_unique<TDib>(std::move(packed));
    if (!mask->IsOK()) {
        errorBox("Cannot Create 256-colors Bitmap");
        return nullptr;
    }
    return mask;
}
