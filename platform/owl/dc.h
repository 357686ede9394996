#pragma once
// TDC: the class library's device context over an HDC. This base only holds
// the handle; the drawing members follow the DC functions of platform/gdi.

#include "platform/gdi/wingdi.h"

class TDC {
public:
    // Borrows the handle: the DC is not deleted by this object.
    explicit TDC(HDC hdc) : Handle(hdc) {}
    virtual ~TDC() = default;
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    HDC GetHDC() const { return Handle; }
    operator HDC() const { return Handle; }

protected:
    TDC() = default;
    HDC Handle = nullptr;
};
