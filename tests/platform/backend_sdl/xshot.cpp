/*
 * Asks SDL for the window's X11 id, then opens a separate connection to the server named by
 * DISPLAY and copies the window's image pixel by pixel. Failures give an empty vector and leave
 * width and height untouched, so callers should set them beforehand.
 */
#include "xshot.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sdl_test {

std::vector<std::uint32_t> windowPixels(SDL_Window* w, int* width, int* height) {
    std::vector<std::uint32_t> out;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return out;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return out;
    XWindowAttributes a;
    if (XGetWindowAttributes(d, info.info.x11.window, &a)) {
        XImage* img = XGetImage(d, info.info.x11.window, 0, 0, static_cast<unsigned>(a.width),
                                static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (img) {
            *width = a.width;
            *height = a.height;
            out.reserve(static_cast<size_t>(a.width) * a.height);
            // The mask drops whatever the server keeps above the 24 colour bits.
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    out.push_back(static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFFu);
            XDestroyImage(img);
        }
    }
    XCloseDisplay(d);
    return out;
}

} // namespace sdl_test
