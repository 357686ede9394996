#include "platform/print/pdf_writer.h"

#include "platform/rtl/cp1252.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform::print {

namespace {
// A4 in points; each page sets its own size before it is drawn.
constexpr double kA4WidthPt = 595.28;
constexpr double kA4HeightPt = 841.89;
// Pages beyond this many pixels a side are refused (cairo's image limit).
constexpr int kMaxSide = 32767;
// The page's texts in device pixels, each stretched to the advance it has
// in the picture, so that a reader of the text finds the words where the
// picture shows them.
void drawTexts(cairo_t* cr, const std::vector<platform::gdi::TextRun>& texts) {
    if (texts.empty())
        return;
    // cairo keeps the fonts it looked up until its static data is reset; at
    // the end, before fontconfig's own end (registered earlier, run later).
    static const bool resetAtExit = [] {
        return std::atexit([] { cairo_debug_reset_static_data(); }) == 0;
    }();
    (void)resetAtExit;
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (const platform::gdi::TextRun& t : texts) {
        auto utf8 = platform::rtl::cp1252ToUtf8(t.text);
        if (!utf8 || t.height <= 0 || t.width <= 0)
            continue;
        cairo_set_font_size(cr, t.height * 0.8);
        cairo_text_extents_t ext{};
        cairo_text_extents(cr, utf8->c_str(), &ext);
        cairo_save(cr);
        cairo_translate(cr, t.x, t.baseline);
        if (ext.x_advance > 0)
            cairo_scale(cr, t.width / ext.x_advance, 1);
        cairo_move_to(cr, 0, 0);
        cairo_show_text(cr, utf8->c_str());
        cairo_restore(cr);
    }
}

} // namespace

// cairo calls this with the writer itself as closure, so the object must stay at one address as
// long as the surface lives.
unsigned PdfWriter::write(void* self, const unsigned char* data, unsigned length) {
    auto* w = static_cast<PdfWriter*>(self);
    // Success is reported so that cairo can close down an unwanted document without touching fd_.
    if (w->discard_)
        return CAIRO_STATUS_SUCCESS;
    // Refusing later calls keeps the errno of the first failure.
    if (w->writeErrno_)
        return CAIRO_STATUS_WRITE_ERROR;
    while (length > 0) {
        ssize_t n = ::write(w->fd_, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands for it.
            w->writeErrno_ = n < 0 ? errno : EIO;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

Result<std::unique_ptr<PdfWriter>> PdfWriter::create(int fd, const std::string& title) {
    if (fd < 0)
        return fail("no file to write the document to");
    std::unique_ptr<PdfWriter> w(new PdfWriter());
    w->fd_ = fd;
    auto fn = [](void* closure, const unsigned char* data, unsigned int length) {
        return static_cast<cairo_status_t>(PdfWriter::write(closure, data, length));
    };
    w->pdf_ = cairo_pdf_surface_create_for_stream(fn, w.get(), kA4WidthPt, kA4HeightPt);
    // cairo gives an error surface rather than null, and that too must be destroyed. pdf_ goes
    // back to null so that the destructor skips it.
    if (cairo_surface_status(w->pdf_) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_surface_status(w->pdf_));
        cairo_surface_destroy(w->pdf_);
        w->pdf_ = nullptr;
        return fail("cannot start a PDF document: " + why);
    }
    if (!title.empty())
        cairo_pdf_surface_set_metadata(w->pdf_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    return w;
}

PdfWriter::~PdfWriter() {
    if (pdf_) {
        // Destroying an unfinished surface finishes it; its bytes are unwanted.
        discard_ = !finished_;
        cairo_surface_destroy(pdf_);
    }
}

Result<void> PdfWriter::addPage(const platform::gdi::Surface& page, int dpi) {
    if (!pdf_ || finished_)
        return fail("the document is finished");
    if (dpi <= 0 || page.width() <= 0 || page.height() <= 0 || page.width() > kMaxSide ||
        page.height() > kMaxSide)
        return fail("bad page size or resolution");
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width(), page.height());
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return fail("no memory for a page picture");
    }
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    // RGB24 keeps 0x00RRGGBB in native order: our 32-bit values as they are.
    for (int y = 0; y < page.height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint32_t* in = page.row(y);
        if (page.depth() == 32) {
            std::memcpy(out, in, static_cast<size_t>(page.width()) * 4);
        } else {
            for (int x = 0; x < page.width(); ++x) {
                platform::gdi::Rgb c = page.colorOf(in[x]);
                out[x] = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
            }
        }
    }
    cairo_surface_mark_dirty(img);

    const double scale = 72.0 / dpi;
    cairo_pdf_surface_set_size(pdf_, page.width() * scale, page.height() * scale);
    cairo_t* cr = cairo_create(pdf_);
    cairo_scale(cr, scale, scale);
    drawTexts(cr, page.texts());
    cairo_set_source_surface(cr, img, 0, 0);
    // Device pixels stay sharp squares, as a printer puts them down.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(img);
    if (st == CAIRO_STATUS_SUCCESS)
        st = cairo_surface_status(pdf_);
    if (st != CAIRO_STATUS_SUCCESS)
        return fail(std::string("cannot write a page: ") +
                    (writeErrno_ ? std::strerror(writeErrno_) : cairo_status_to_string(st)));
    ++pages_;
    return {};
}

Result<void> PdfWriter::finish() {
    if (!pdf_ || finished_)
        return fail("the document is finished");
    // Set before the result is known, so a failed finish cannot be repeated.
    finished_ = true;
    cairo_surface_finish(pdf_);
    cairo_status_t st = cairo_surface_status(pdf_);
    if (st != CAIRO_STATUS_SUCCESS)
        return fail(std::string("cannot write the document: ") +
                    (writeErrno_ ? std::strerror(writeErrno_) : cairo_status_to_string(st)));
    return {};
}

} // namespace platform::print
