#include "platform/backend/sdl/x11_selection.h"

#include "platform/debug.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::backend::sdl {

namespace {

// A transfer in pieces: the requestor deletes the property, we write the
// next piece; an empty piece ends it.
struct Incr {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    const std::vector<unsigned char>* data = nullptr;
    std::size_t offset = 0;
    bool done = false;
};

Display* ours = nullptr;
XErrorHandler previous = nullptr;

// A requestor window may go during a transfer: errors on our connection are
// not fatal to the program; others go to the handler before ours.
int onError(Display* d, XErrorEvent* e) {
    if (d == ours) {
        platform::debug("x11: clipboard request failed (error %d)", e->error_code);
        return 0;
    }
    return previous ? previous(d, e) : 0;
}

} // namespace

struct X11Selection::State {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, targets = 0, incr = 0, png = 0, bmp = 0, utf8 = 0, textPlain = 0, textPlainUtf8 = 0,
         timestamp = 0;
    Time ownedAt = CurrentTime;
    bool owning = false;
    platform::win::ClipboardOffer offer;
    std::vector<unsigned char> text; // offer.text's bytes
    std::vector<Incr> transfers;
    std::size_t piece = 0; // the most one property change carries
};

X11Selection::X11Selection() : s_(std::make_unique<State>()) {}

X11Selection::~X11Selection() {
    if (s_->display) {
        XDestroyWindow(s_->display, s_->window);
        XCloseDisplay(s_->display);
        if (ours == s_->display)
            ours = nullptr;
    }
}

bool X11Selection::open() {
    if (s_->display)
        return true;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    s_->display = d;
    if (!ours) {
        ours = d;
        previous = XSetErrorHandler(onError);
    }
    s_->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, s_->window, PropertyChangeMask);
    s_->clipboard = XInternAtom(d, "CLIPBOARD", False);
    s_->targets = XInternAtom(d, "TARGETS", False);
    s_->timestamp = XInternAtom(d, "TIMESTAMP", False);
    s_->incr = XInternAtom(d, "INCR", False);
    s_->png = XInternAtom(d, "image/png", False);
    s_->bmp = XInternAtom(d, "image/bmp", False);
    s_->utf8 = XInternAtom(d, "UTF8_STRING", False);
    s_->textPlain = XInternAtom(d, "text/plain", False);
    s_->textPlainUtf8 = XInternAtom(d, "text/plain;charset=utf-8", False);
    long most = XExtendedMaxRequestSize(d);
    if (most <= 0)
        most = XMaxRequestSize(d);
    // In 4-byte units; room is left for the request's own fields.
    s_->piece = static_cast<std::size_t>(std::max(1024L, most * 4 - 1024));
    s_->piece = std::min<std::size_t>(s_->piece, 256 * 1024);
    return true;
}

bool X11Selection::isOpen() const {
    return s_->display != nullptr;
}

bool X11Selection::own(const platform::win::ClipboardOffer& offer) {
    if (!s_->display)
        return false;
    s_->offer = offer;
    s_->text.assign(offer.text ? offer.text->begin() : std::string::const_iterator{},
                    offer.text ? offer.text->end() : std::string::const_iterator{});
    s_->transfers.clear();
    // A timestamp of the server's: a property change on our own window.
    XChangeProperty(s_->display, s_->window, s_->timestamp, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(s_->display, s_->window, PropertyChangeMask, &e);
    s_->ownedAt = e.xproperty.time;
    XSetSelectionOwner(s_->display, s_->clipboard, s_->window, s_->ownedAt);
    s_->owning = XGetSelectionOwner(s_->display, s_->clipboard) == s_->window;
    XFlush(s_->display);
    if (!s_->owning)
        platform::debug("x11: the clipboard selection was refused");
    return s_->owning;
}

bool X11Selection::owns() const {
    return s_->owning;
}

void X11Selection::release() {
    if (!s_->display || !s_->owning)
        return;
    s_->owning = false;
    s_->transfers.clear();
    if (XGetSelectionOwner(s_->display, s_->clipboard) == s_->window)
        XSetSelectionOwner(s_->display, s_->clipboard, None, s_->ownedAt);
    XFlush(s_->display);
}

const platform::win::ClipboardOffer& X11Selection::offer() const {
    return s_->offer;
}

void X11Selection::service() {
    State& s = *s_;
    if (!s.display)
        return;
    while (XPending(s.display)) {
        XEvent e;
        XNextEvent(s.display, &e);
        if (e.type == SelectionClear && e.xselectionclear.selection == s.clipboard) {
            s.owning = false;
            s.transfers.clear();
        } else if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.display = r.display;
            reply.requestor = r.requestor;
            reply.selection = r.selection;
            reply.target = r.target;
            reply.time = r.time;
            // Old clients name no property: the target is the property.
            const Atom property = r.property != None ? r.property : r.target;
            reply.property = None;
            const bool hasText = s.offer.text.has_value();
            const std::vector<unsigned char>* data = nullptr;
            if (s.owning && r.selection == s.clipboard) {
                if (r.target == s.targets) {
                    std::vector<Atom> list = {s.targets, s.timestamp};
                    if (s.offer.hasPicture()) {
                        list.push_back(s.png);
                        list.push_back(s.bmp);
                    }
                    if (hasText) {
                        list.push_back(s.utf8);
                        list.push_back(s.textPlainUtf8);
                        list.push_back(s.textPlain);
                    }
                    XChangeProperty(s.display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<unsigned char*>(list.data()),
                                    static_cast<int>(list.size()));
                    reply.property = property;
                } else if (r.target == s.timestamp) {
                    long t = static_cast<long>(s.ownedAt);
                    XChangeProperty(s.display, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                                    reinterpret_cast<unsigned char*>(&t), 1);
                    reply.property = property;
                } else if (r.target == s.png && s.offer.hasPicture()) {
                    data = &s.offer.png;
                } else if (r.target == s.bmp && s.offer.hasPicture()) {
                    data = &s.offer.bmp;
                } else if (hasText &&
                           (r.target == s.utf8 || r.target == s.textPlain || r.target == s.textPlainUtf8)) {
                    data = &s.text;
                }
            }
            if (data && data->size() > s.piece) {
                // INCR: the size first; the pieces follow as the requestor
                // deletes the property.
                XSelectInput(s.display, r.requestor, PropertyChangeMask);
                long size = static_cast<long>(data->size());
                XChangeProperty(s.display, r.requestor, property, s.incr, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&size), 1);
                s.transfers.push_back(Incr{r.requestor, property, r.target, data, 0, false});
                reply.property = property;
            } else if (data) {
                XChangeProperty(s.display, r.requestor, property, r.target, 8, PropModeReplace, data->data(),
                                static_cast<int>(data->size()));
                reply.property = property;
            }
            XSendEvent(s.display, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
            for (Incr& t : s.transfers) {
                if (t.done || t.requestor != e.xproperty.window || t.property != e.xproperty.atom)
                    continue;
                const std::size_t n = std::min(s.piece, t.data->size() - t.offset);
                XChangeProperty(s.display, t.requestor, t.property, t.type, 8, PropModeReplace,
                                t.data->data() + t.offset, static_cast<int>(n));
                t.offset += n;
                if (n == 0) {
                    t.done = true;
                    XSelectInput(s.display, t.requestor, NoEventMask);
                }
            }
            s.transfers.erase(
                std::remove_if(s.transfers.begin(), s.transfers.end(), [](const Incr& t) { return t.done; }),
                s.transfers.end());
        }
    }
    XFlush(s.display);
}

} // namespace platform::backend::sdl
