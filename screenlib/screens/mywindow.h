#pragma once
// TMyWindow: the base of every visible object read from the object base. A
// named child window with a cursor, a balloon text, an optional hit shape,
// frame pictures (optionally masked), a frame-animation timer and a list of
// child objects loaded by name after its first paint.
//
// A window either has its own composed picture (`composed`) or draws its
// current frame into the composed picture of the nearest ancestor that has
// one (`paintStruct`); the screen is updated by copying window-sized areas of
// those memory pictures.

#include "platform/owl/gdiobject.h"
#include "platform/owl/winstream.h"
#include "screenlib/base/contour.h"
#include "screenlib/base/picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDC;
class TModule;
class TMyWindow;
class TMyBallonWindow;

enum : unsigned {
    CM_ANIMATION_END = 24013,
    CM_LOAD_CHILDREN = 24017,
};

// Bits of TMyWindow::flags shared by every stored window.
enum : std::uint16_t {
    MW_OWN_PICTURE = 0x0001, // has its own composed picture
    MW_KEEP_BACKGROUND = 0x0002,
    MW_MASKS = 0x0004,        // every frame has a transparency mask
    MW_POPUP = 0x0010,        // pop-up style, transparent extended style
    MW_TRANSPARENT = 0x0020,  // composed picture filled from the background
    MW_SINGLE_FRAME = 0x0100, // a lone frame is the composed picture itself
    MW_DRAW_ONCE = 0x0200,    // drawn once into the ancestor's picture, then deleted
    MW_REPEAT_TIMER = 0x0400, // the timer calls repeatTimer instead of animating
};

// Where a window without its own picture draws: the composed picture of an
// ancestor, and the offset of the window's parent within it.
struct TMyPaintStruct {
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    TBitmap* bitmap = nullptr;   // borrowed
    TMyWindow* window = nullptr; // borrowed: the ancestor holding `bitmap`
};

class TMyWindow : public TStreamableWindow {
public:
    static constexpr const char* kClassName = "TMyWindow";
    static TStreamableBase* build() { return new TMyWindow(StreamingCtor{}); }

    // cursorId 1, direction 1, everything else 0 or null (no own picture).
    TMyWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyWindow() override;

    // --- children and commands
    // The class library's pre-processing, then command 24017 (loads the children).
    bool PreProcessMsg(MSG& msg) override;
    // Loads the children by name, once; then SetChildData.
    void loadNewChild();
    // The first child of `parent` (child order) that is a TMyWindow named
    // exactly `name`; null when none.
    static TMyWindow* firstName(TWindow* parent, const char* name);
    // Passes the idle call to every child; returns false.
    bool IdleAction(long idleCount) override;
    void PostChildMessage(unsigned message, WPARAM wParam, LPARAM lParam);

    // --- overridable steps
    virtual void repeatTimer() {}
    virtual void loadBitmap();
    virtual void Invalidat();
    virtual void copyTimerImages();
    virtual void SetChildData() {}
    virtual void reFormat(TDC& /*dc*/, int /*printing*/) {}
    // Printing (screenlib/screens/printpage.h). The window's own picture
    // is printed at one pixel a printer point, shrunk to fit the page's
    // picture column and body (printedSize), centred in the column of `rect`
    // (the printable area) from y down. Nothing without `composed`.
    virtual void Print(TDC& dc, int page, int y, TRect& rect);
    // Without `composed`: height 0, 0 pages; else height := the printed
    // picture's height, 1 page.
    virtual int getMaxPage(TDC& dc, std::uint32_t& height);
    // The size Print gives the picture on that printer.
    TSize printedSize(TDC& dc) const;
    virtual void Draw(TDC& dc, TRect& rect, int);
    virtual void DrawToDC(TDC& dc, TRect& rect);
    // True for a window that balloons of its descendants are shown on (a
    // page); the nearest such ancestor hosts them.
    virtual bool hostsBalloons() const { return false; }

    // Music whose notices came here goes on notifying a window that stays.
    void EvDestroy() override;

    // --- drawing
    void SetupWindow() override;
    // A new paint target for the children of this window, or null when no
    // window up the chain has a composed picture.
    TMyPaintStruct* getPaintS();
    // Keeps a copy, unless `ps` is null or this window has no picture at all.
    void setPaintS(const TMyPaintStruct* ps);
    // Draws the current frame (masked when it has a mask) where the window draws.
    void putBuffer();
    // Copies the window-sized area under this window in the target picture into dst.
    void getBuffer(TBitmap* dst);
    void NextTimerImage();
    bool Contains(const TPoint& p) const;
    void SetBallon();
    // Where the window lies in its parent: popupPos for a pop-up, else x, y.
    TPoint drawPos() const;

    void EvPaint() override;
    void EvTimer(uint id) override;
    void EvMouseMove(uint keys, TPoint& p) override;
    void EvLButtonDown(uint keys, TPoint& p) override;
    void EvLButtonUp(uint keys, TPoint& p) override;
    void EvRButtonDown(uint keys, TPoint& p) override;
    void EvRButtonUp(uint keys, TPoint& p) override;

    // --- stream
    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    void readFinished() override;

    // --- text form (authoring)
    // Reads the parameters every screen object shares; nonzero on error.
    static int getParam(TMyWindow* w, const char* name, const char* text, int& pos, TWindow* parent);
    // A new window from its text form, or null.
    static TMyWindow* import(const char* name, const char* text, int& pos, TWindow* parent);
    // Prefix (a DOS folder with its backslash) of the picture files named in
    // text forms; empty: as given.
    static std::string importFolder;

    // Next timer id: 100 to 1000, then 100 again.
    static unsigned nextTimerId();

    // --- data (the names are those of the stored layout)
    std::uint16_t cursorId = 1;
    std::uint16_t balloonId = 0;
    std::string objectName;
    std::unique_ptr<TContArray> contour;
    std::uint16_t flags = 0;
    std::int16_t external = 0;
    std::string bitmapFile;
    std::uint16_t period = 0;
    std::uint16_t pauseForward = 0;
    std::uint16_t pauseBackward = 0;
    std::int16_t imageCount = 0;
    std::int16_t frameCount = 0;
    std::int16_t currentFrame = 0;
    std::int16_t notifyRunEnd = 0;
    std::int16_t direction = 1;
    std::uint16_t timerId = 0;
    DibArray imageDibs, maskDibs;
    TBitmap* currentImage = nullptr; // borrowed
    TBitmap* currentMask = nullptr;  // borrowed
    std::unique_ptr<TBitmap> composed;
    BitmapArray images, masks;
    std::uint32_t frameSize = 0;
    TMyBallonWindow* balloon = nullptr; // owned
    std::int16_t balloonX = 0, balloonY = 0;
    std::int16_t pausePending = 0;
    std::uint16_t pauseCount = 0;
    std::int16_t holdAnimation = 0;
    TPoint popupPos{0, 0};
    std::int16_t childrenLoaded = 0;
    std::int16_t childCount = 0;
    std::vector<std::string> childNames;
    std::unique_ptr<TMyPaintStruct> paintStruct;
    std::int16_t holdRedraw = 0;
    std::int16_t holdDraw = 0;
    std::int16_t loading = 0;
    // Nonzero while a print job of this window (a page, or its help window)
    // runs: the job runs the message queue, and the stage keeps a page that
    // prints until the job is over.
    std::int16_t printing = 0;

protected:
    struct StreamingCtor {};
    // Only the window part; the record reader sets the rest.
    explicit TMyWindow(StreamingCtor);

    // The TMyWindow data as a base part of a derived class: u32 version 1
    // (read only when the stream has a marker), then the data.
    void readMyWindowBase(ipstream& is);
    void writeMyWindowBase(opstream& os) const;
    void readMyWindow(ipstream& is);
    void writeMyWindow(opstream& os) const;

private:
    // The cursor and flags as the record holds them and as reading left
    // them (a cursor 0 and flags 0 read as defaults): one written back
    // unchanged is the record's.
    std::uint16_t storedCursorId_ = 0, storedFlags_ = 0;
    std::uint16_t readCursorId_ = 0, readFlags_ = 0;
    bool fieldsRead_ = false;

protected:
    // The composed picture's part under `rect`, unless drawing is held.
    void drawComposed(TDC& dc, TRect& rect);
    // MousCursor and the window's cursor from `id`.
    void setCursorId(std::uint16_t id);
    // Deletes the balloon, clearing the shown balloon when it is this one.
    void dropBalloon();
};
