#pragma once
// One PDF document, written page by page with cairo. A page is a picture of
// device pixels shown at its resolution: a 300-dpi A4 surface fills an A4
// sheet. The texts the page keeps lie under the picture, where they are not
// seen but can be searched, selected and extracted. Pages are written as they come, so a long job never holds more
// than the page in hand.

#include "platform/gdi/surface.h"
#include "platform/result.h"

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::print {

class PdfWriter {
public:
    // Writes to fd, which stays the caller's (borrowed; the caller closes
    // it). title: the document's title as UTF-8, "" for none.
    static Result<std::unique_ptr<PdfWriter>> create(int fd, const std::string& title);
    // Without finish() the document is left unfinished: nothing more is
    // written and the caller throws the output away.
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Adds a page of page.width() x page.height() pixels at dpi (> 0).
    Result<void> addPage(const platform::gdi::Surface& page, int dpi);
    // Writes the rest of the document. No page may be added afterwards.
    Result<void> finish();

    int pages() const { return pages_; }
    // errno of the first failed write, 0 when every write went through.
    int writeErrno() const { return writeErrno_; }

private:
    PdfWriter() = default;
    static unsigned write(void* self, const unsigned char* data, unsigned length);

    int fd_ = -1;
    cairo_surface_t* pdf_ = nullptr;
    int pages_ = 0;
    bool finished_ = false;
    bool discard_ = false;
    int writeErrno_ = 0;
};

} // namespace platform::print
