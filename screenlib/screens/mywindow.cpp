// TMyWindow: construction, destruction, the stored record, child loading,
// commands and the text form. Drawing is in mywindow_draw.cpp, animation,
// mouse and balloons in mywindow_anim.cpp.
#include "screenlib/screens/mywindow.h"

#include "platform/debug.h"
#include "platform/owl/application.h"
#include "platform/win/cursor.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/base/base.h"
#include "screenlib/base/dibblock.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/mainapp.h"

#include <cstring>

namespace {} // namespace

// Builds and tears down a stored window, moves its record between streams and memory, and turns
// its text form into a new object. import passes a fresh window to getParam, which fills it with
// DIB frames that writeMyWindow can store; readMyWindow takes the same fields back in the same
// order, so the two must change together. A stored window reads its children as names, and
// loadNewChild makes them into windows when the posted load command reaches PreProcessMsg. The
// balloon is created elsewhere in the class but deleted in dropBalloon, through the shared hooks.
std::string TMyWindow::importFolder;

TMyWindow::TMyWindow(TWindow* parent, const char* title, TModule* module)
    : TStreamableWindow(parent, title, module) {}

TMyWindow::TMyWindow(StreamingCtor) : TStreamableWindow(nullptr) {}

// Members such as composed are destroyed after this body, so pictures that children borrow through
// paintStruct outlive those children. The child loop ends only because a deleted child leaves the
// parent's list.
TMyWindow::~TMyWindow() {
    Destroy();
    if (timerId)
        KillTimer(timerId);
    dropBalloon();
    // Children go before the pictures they may draw into as they go.
    while (TWindow* c = GetFirstChild())
        delete c;
}

void TMyWindow::EvDestroy() {
    musicNoticeWindowGoes(HWindow);
    TStreamableWindow::EvDestroy();
}

void TMyWindow::dropBalloon() {
    if (!balloon)
        return;
    TMyBallonWindow* b = balloon;
    balloon = nullptr;
    if (programState().hot.mBallon == b)
        programState().hot.mBallon = nullptr;
    delete b;
}

// --- stream

void TMyWindow::Read(ipstream& is, std::uint32_t) {
    readMyWindow(is);
}

void TMyWindow::Write(opstream& os) const {
    writeMyWindow(os);
}

void TMyWindow::readFinished() {
    TStreamableWindow::readFinished();
    readCursorId_ = cursorId;
    readFlags_ = flags;
}

void TMyWindow::readMyWindowBase(ipstream& is) {
    // Version 0 means that the stream carries no version word here; reading one anyway would
    // swallow the first word of the data.
    if (is.getVersion() != 0)
        is.readWord32();
    readMyWindow(is);
}

void TMyWindow::writeMyWindowBase(opstream& os) const {
    os.writeWord32(1);
    writeMyWindow(os);
}

void TMyWindow::readMyWindow(ipstream& is) {
    bitmapFile.clear();
    currentFrame = pausePending = notifyRunEnd = holdAnimation = 0;
    pauseCount = timerId = 0;
    balloon = nullptr;
    balloonX = balloonY = 0;
    popupPos = TPoint(0, 0);
    paintStruct.reset();
    frameCount = childrenLoaded = holdRedraw = holdDraw = loading = 0;
    fieldsRead_ = false;
    childNames.clear();
    images.clear();
    masks.clear();
    imageDibs.clear();
    maskDibs.clear();
    frameSize = 0;
    currentImage = currentMask = nullptr;
    direction = 1;

    readWindowBase(is);
    if (!is.good())
        return;
    // Cursors and dialogs of stored windows come from the program's resources.
    SetModule(GetApplicationObject());
    Attr.Style |= WS_VISIBLE;
    SetBkgndColor(kBkgndTransparent);

    objectName = readNameText(is);
    const std::uint32_t nChildren = is.readWord32();
    // Every name takes at least its length word.
    if (nChildren > 0x7FFF || nChildren > is.remaining() / 4) {
        is.setFailed();
        return;
    }
    childCount = static_cast<std::int16_t>(nChildren);
    for (std::uint32_t i = 0; i < nChildren && is.good(); ++i)
        childNames.push_back(is.readStdString().value_or(""));
    cursorId = is.readWord16();
    balloonId = is.readWord16();
    flags = is.readWord16();
    balloonX = readShort32(is);
    balloonY = readShort32(is);
    bool isNew = false;
    TStreamableBase* c = is.readObjectPointer(&isNew);
    if (c) {
        // A hit shape belongs to one window: a reference to another's is bad.
        auto* set = dynamic_cast<TContArray*>(c);
        if (!isNew || !set) {
            if (isNew)
                delete c;
            is.setFailed();
            return;
        }
        contour.reset(set);
    }
    period = is.readWord16();
    pauseForward = is.readWord16();
    pauseBackward = is.readWord16();
    const std::uint32_t nImages = is.readWord32();
    external = readShort32(is);
    if (!is.good())
        return;
    storedCursorId_ = cursorId;
    storedFlags_ = flags;
    fieldsRead_ = true;
    if (cursorId == 0)
        cursorId = 1;
    if (flags == 0)
        flags = MW_OWN_PICTURE;
    if (flags & MW_POPUP) {
        Attr.Style = (Attr.Style & ~static_cast<uint32>(WS_CHILD)) | WS_POPUP;
        Attr.ExStyle = WS_EX_TRANSPARENT;
    }
    if (external) {
        if (nImages > 0x7FFF) {
            is.setFailed();
            return;
        }
        imageCount = static_cast<std::int16_t>(nImages);
        frameCount = imageCount;
        bitmapFile = readNameText(is);
        return;
    }
    // Every frame (and mask) takes at least its count word.
    const std::uint64_t perFrame = (flags & MW_MASKS) ? 8 : 4;
    if (nImages > 0x7FFF || nImages > is.remaining() / perFrame) {
        is.setFailed();
        return;
    }
    imageCount = static_cast<std::int16_t>(nImages);
    frameCount = imageCount;
    if (!imageCount)
        return;
    images.resize(static_cast<std::size_t>(imageCount));
    if (flags & MW_MASKS)
        masks.resize(static_cast<std::size_t>(imageCount));
    for (int i = 0; i < imageCount && is.good(); ++i) {
        images[static_cast<std::size_t>(i)] = readPackedDibBitmap(is, programState().palettes.sysPalette);
        if (flags & MW_MASKS)
            masks[static_cast<std::size_t>(i)] = readPackedDibBitmap(is, programState().palettes.sysPalette);
    }
}

void TMyWindow::writeMyWindow(opstream& os) const {
    writeWindowBase(os);
    writeNameText(os, objectName);
    os.writeWord32(static_cast<std::uint32_t>(childNames.size()));
    for (const std::string& n : childNames)
        os.writeString(n);
    os.writeWord16(fieldsRead_ && cursorId == readCursorId_ ? storedCursorId_ : cursorId);
    os.writeWord16(balloonId);
    os.writeWord16(fieldsRead_ && flags == readFlags_ ? storedFlags_ : flags);
    writeShort32(os, balloonX);
    writeShort32(os, balloonY);
    os.writeObjectPointer(contour.get());
    os.writeWord16(period);
    os.writeWord16(pauseForward);
    os.writeWord16(pauseBackward);
    writeShort32(os, imageCount);
    writeShort32(os, external);
    if (external) {
        writeNameText(os, bitmapFile);
        return;
    }
    auto at = [](const DibArray& a, int i) {
        return i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)].get() : nullptr;
    };
    for (int i = 0; i < imageCount; ++i) {
        writePackedDib(os, at(imageDibs, i));
        if (flags & MW_MASKS)
            writePackedDib(os, at(maskDibs, i));
    }
}

// --- children and commands

bool TMyWindow::PreProcessMsg(MSG& msg) {
    if (TStreamableWindow::PreProcessMsg(msg))
        return true;
    // Only the command message: input and timer messages carry other numbers
    // in the same parameter.
    if (msg.message == WM_COMMAND && msg.wParam == CM_LOAD_CHILDREN) {
        loadNewChild();
        return true;
    }
    return false;
}

void TMyWindow::loadNewChild() {
    if (childrenLoaded)
        return;
    loading = 1;
    childrenLoaded = 1;
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    if (!childNames.empty() && programState().BASE) {
        // The list may change while children set themselves up.
        const std::vector<std::string> names = childNames;
        for (const std::string& name : names) {
            TMyWindow* child = programState().BASE->getObjectAs<TMyWindow>(name.c_str()).release();
            if (!child)
                continue;
            child->SetParent(this);
            child->Create();
            if (child->flags & MW_DRAW_ONCE) {
                std::unique_ptr<TMyPaintStruct> ps(getPaintS());
                child->setPaintS(ps.get());
                child->putBuffer();
                delete child;
            }
        }
    }
    SetChildData();
    loading = 0;
    ::SetCursor(previous);
}

TMyWindow* TMyWindow::firstName(TWindow* parent, const char* name) {
    if (!parent || !name)
        return nullptr;
    for (TWindow* c : parent->Children()) {
        auto* w = dynamic_cast<TMyWindow*>(c);
        if (w && !w->objectName.empty() && w->objectName == name)
            return w;
    }
    return nullptr;
}

bool TMyWindow::IdleAction(long idleCount) {
    ForEach([&](TWindow& c) { c.IdleAction(idleCount); });
    return false;
}

void TMyWindow::PostChildMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
    ForEach([&](TWindow& c) { c.PostMessage(message, wParam, lParam); });
}

// --- text form

int TMyWindow::getParam(TMyWindow* w, const char* name, const char* text, int& pos, TWindow* parent) {
    // Each parser call sets the flag afresh: a fault is kept until the end.
    int error = 0, bad = 0;
    auto integer = [&] {
        const std::int16_t v = getParInt(text, pos, error);
        bad |= error;
        return v;
    };
    auto number = [&] {
        const std::uint32_t v = getParLong(text, pos, error);
        bad |= error;
        return v;
    };
    w->objectName = textOf(name);
    w->Attr.X = integer();
    w->Attr.Y = integer();
    w->Attr.W = integer();
    w->Attr.H = integer();
    w->cursorId = static_cast<std::uint16_t>(integer());
    w->balloonId = static_cast<std::uint16_t>(integer());
    if (bad)
        return bad;
    w->contour.reset(getParContour(text, pos, error));
    if (error)
        return error;
    const std::vector<std::string> group = getParStringList(text, pos, error, "GR");
    if (error)
        return error;
    for (const std::string& g : group) {
        TMyWindow* member = firstName(parent, g.c_str());
        if (!member)
            return 1;
        member->SetParent(w);
    }
    w->flags = static_cast<std::uint16_t>(number());
    const std::uint32_t timer = number();
    w->period = static_cast<std::uint16_t>(timer & 0xFFFF);
    w->pauseForward = static_cast<std::uint16_t>((timer >> 16) & 0xFF);
    w->pauseBackward = static_cast<std::uint16_t>((timer >> 24) & 0xFF);
    w->external = integer();
    w->bitmapFile = textOf(getParStr(text, pos, error));
    bad |= error;
    w->balloonX = integer();
    w->balloonY = integer();
    if (bad)
        return bad;
    w->childNames = getParStringList(text, pos, error, "CH");
    if (error)
        return error;
    if (w->childNames.size() > 0x7FFF)
        return 1;
    w->childCount = static_cast<std::int16_t>(w->childNames.size());
    if (!w->external && !w->bitmapFile.empty()) {
        const std::string file = importFolder + w->bitmapFile;
        int width = w->Attr.W, height = w->Attr.H;
        if (loadDibSequence(file.c_str(), w->imageDibs, w->maskDibs, w->frameSize, w->imageCount, &width,
                            &height, (w->flags & MW_MASKS) != 0))
            return 1;
        w->Attr.W = width;
        w->Attr.H = height;
        w->frameCount = w->imageCount;
    }
    return 0;
}

TMyWindow* TMyWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    // The new window has no parent; the parent argument serves only to look up group members. On
    // success the caller owns the result.
    auto w = std::make_unique<TMyWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    return w.release();
}
