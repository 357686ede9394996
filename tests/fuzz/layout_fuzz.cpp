// Fuzzes the topic layout: the input is a topic's paragraphs (split at line
// ends, any bytes and codes) and the first bytes choose the left edge, the
// width and the device. Lines must stay within their buffer, hot-spot
// buttons within their slots, and every line must draw.
#include "platform/gdi/device.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/hidebutton.h"
#include "screenlib/base/topiclayout.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {
std::unique_ptr<PackedDib> smallPicture() {
    // A row of 5 pixels at 3 bytes takes 15 bytes, rounded up to a multiple of four: 16. With the
    // 40-byte header the block is 88 bytes.
    const int w = 5, h = 3, stride = 16;
    std::vector<std::uint8_t> bytes(40 + stride * h, 0x40);
    BITMAPINFOHEADER hd{};
    hd.biSize = 40;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = 24;
    std::memcpy(bytes.data(), &hd, 40);
    return PackedDib::fromPacked(std::move(bytes));
}

// The caller owns the returned topic. The tables and paragraphs are handed over to it.
HelpTopic* makeTopic(std::string_view text) {
    auto* t = new HelpTopic;
    auto fonts = std::make_unique<ListFontDef>();
    for (int n = 0; n < 2; ++n) {
        auto* f = new FontDefinitions;
        f->number = static_cast<std::int16_t>(n);
        f->face = n ? "Times New Roman" : "Arial";
        fonts->addDefine(f);
    }
    t->setFontTable(std::move(fonts));
    auto colors = std::make_unique<ColorTable>();
    colors->addColorDef(new ColorDef(0, 0, 0));
    t->setColorTable(std::move(colors));
    t->addCrossRef("A", 1);
    // The empty name between two filled ones lets hot spots meet a cross reference without text.
    t->addCrossRef("", 2);
    t->addCrossRef("C", 3);
    t->addImage(smallPicture());
    // The test is <= so that empty text still gives one empty paragraph, and "a\n" gives "a" and
    // an empty one. At the last paragraph end is the text's size, and start moves past it.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view par = text.substr(start, end - start);
        // A leading CR makes the paragraph the topic's header, without that CR.
        if (!par.empty() && par[0] == '\r')
            t->setHeader(std::make_unique<Paragraph>(par.substr(1)));
        else
            t->addParagraph(new Paragraph(par));
        start = end + 1;
    }
    return t;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const int left = static_cast<signed char>(data[0]);
    // The range is -100 to 1099, so widths of zero and below are tried too. Bytes 0x10 and 0x27
    // make 10000, which leaves 400 and gives 300.
    const int width = (data[1] | (data[2] << 8)) % 1200 - 100;
    const bool printer = data[3] & 1;
    platform::gdi::Surface page(200, 100, 32);
    HDC dc = platform::gdi::makeSurfaceDC(page, POINT{0, 0}, platform::gdi::Region(RECT{0, 0, 200, 100}),
                                          platform::gdi::DeviceCaps{printer ? DT_RASPRINTER : DT_RASDISPLAY,
                                                                    printer ? 300 : 96, printer ? 300 : 96});
    std::unique_ptr<HelpTopic> topic(
        makeTopic(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4)));
    // The second pass lays out the same topic again at half the width, so anything kept from the
    // first pass is put to the test.
    for (int pass = 0; pass < 2; ++pass) {
        TMyStringList* lines = topic->formatText(left, pass ? width / 2 : width, dc);
        if (!lines)
            std::abort();
        lines->setColorTable(topic->colorTable());
        lines->setFontTable(topic->fontTable());
        lines->setTabs(topic->tabs());
        TPoint p(0, 0);
        for (int i = 0; i < lines->count(); ++i) {
            TMyString* l = lines->getString(i);
            if (l->text.size() > TopicLayoutState::kMaxLineBytes)
                std::abort();
            l->draw(dc, p);
        }
        for (int i = 0; i < topic->numbButtons(); ++i)
            if (const TMyHideButton* b = topic->buttons()[i])
                if (b->Attr.W < 0 || b->Attr.H < 0 || b->lineNumb < 0 || b->lineNumb > lines->count())
                    std::abort();
    }
    // Deleted while the surface it draws on still exists.
    DeleteDC(dc);
    return 0;
}
