#include "screenlib/screens/mybutton.h"

#include "platform/debug.h"
#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "platform/win/cursor.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/base/dibblock.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/screens/mainapp.h"

#include <cstring>

namespace {} // namespace

// Drops only the loaded pictures. The file name, the count and the writer's copies stay, so a
// caller that wants the set wholly empty resets them too, as Read() does.
void TMyFaceSet::clear() {
    images.clear();
    masks.clear();
}

TMyButton::TMyButton(TWindow* parent, const char* title, TModule* module)
    : TMyGetBgWindow(parent, title, module) {}

TMyButton::TMyButton(StreamingCtor s) : TMyGetBgWindow(s) {}

TMyButton::~TMyButton() {
    if (programState().hot.selButton == this)
        programState().hot.selButton = nullptr;
    // The base destructors then put no background back.
    flags = 0;
    Destroy();
    // Its page may go while the click sounds (a page button): the music
    // still comes back.
    endSoundOverMusic(sound, nullptr);
}

// --- state and faces

void TMyButton::SetEnabled(int e) {
    if (e != enabled) {
        enabled = static_cast<std::int16_t>(e);
        copyStateFaces();
    }
    if (!enabled && programState().hot.selButton == this) {
        programState().hot.MousCursor = 1;
        SetCursor(GetModule(), TResId(1));
    }
}

void TMyButton::SetState(int s) {
    if (s != 0 && s == state)
        return;
    // Must come before the state is stored: CheckExclusively() returns at once when state is
    // already 2, and the other buttons of the group would stay down.
    if ((buttonFlags & BF_EXCLUSIVE) && s == 2)
        CheckExclusively();
    if (s != 0)
        state = static_cast<std::int16_t>(s);
    copyStateFaces();
}

// A disabled button keeps its selection unchanged, so the hot face can come back when it is
// enabled again.
void TMyButton::SetSelection(int s) {
    if (s == selected || !enabled)
        return;
    selected = static_cast<std::int16_t>(s);
    copyStateFaces();
}

// currentFrame carries over from set to set, so an animation goes on where it was: frame 3 stays 3
// in a set of 4 but becomes 0 in a set of 2. A frame without a picture leaves currentImage and
// currentMask as they were, while frameCount still changes.
void TMyButton::useFaces(const BitmapArray& imgs, const BitmapArray& msks, std::int16_t count) {
    if (currentFrame >= count || currentFrame < 0)
        currentFrame = 0;
    const auto i = static_cast<std::size_t>(currentFrame);
    if (i < imgs.size() && imgs[i]) {
        currentImage = imgs[i].get();
        if (i < msks.size() && msks[i])
            currentMask = msks[i].get();
    }
    frameCount = count;
}

void TMyButton::useNormalFaces() {
    if (!images.empty())
        useFaces(images, masks, imageCount);
}

// The order of the tests is the priority: disabled, then down or pressed, then hot, then normal. A
// set without pictures falls back, so a hot button that is pressed but has no pressed set keeps
// its selected face. Whoever changes one of these fields has to call this afterwards to make it
// visible.
void TMyButton::copyStateFaces() {
    auto use = [this](const TMyFaceSet& f) { useFaces(f.images, f.masks, f.count); };
    if (!enabled) {
        if (disabledFaces.exists())
            use(disabledFaces);
        else
            useNormalFaces();
    } else if (state == 2 || pressed) {
        if (pressedFaces.exists())
            use(pressedFaces);
        else if (selected && selectedFaces.exists())
            use(selectedFaces);
        else
            useNormalFaces();
    } else if (selected && selectedFaces.exists()) {
        use(selectedFaces);
    } else {
        useNormalFaces();
    }
    Invalidat();
}

void TMyButton::Invalidat() {
    if (!images.empty() && !holdAnimation) {
        // Masked faces are drawn over what lies under the button, not over
        // the previous face.
        if ((flags & MW_MASKS) && background) {
            if (GetStyle() & WS_POPUP)
                getBuffer(composed.get());
            else
                putUnmasked(background.get());
        }
        putBuffer();
    }
    TMyWindow::Invalidat();
}

void TMyButton::CheckExclusively() {
    if (state == 2)
        return;
    if (menu) {
        // The group: the unbroken run of exclusive buttons of the list that
        // holds this one.
        TMyButton* start = nullptr;
        // start is reset at each non-exclusive button, so on reaching this one it marks the first
        // of its run. In a list A, B, x, C, D with x not exclusive, the group of D starts at C,
        // and A and B keep their state.
        TMyButton* b = menu->firstButton;
        for (; b; b = b->nextButton) {
            if (b->buttonFlags & BF_EXCLUSIVE) {
                if (!start)
                    start = b;
            } else {
                start = nullptr;
            }
            if (b == this)
                break;
        }
        // b is null when the list does not hold this button; then no other button is released.
        // SetState(1) cannot lead back here, because only state 2 calls CheckExclusively().
        if (b == this && start)
            for (TMyButton* g = start; g && (g->buttonFlags & BF_EXCLUSIVE); g = g->nextButton)
                if (g->state == 2)
                    g->SetState(1);
    }
    // Nothing is redrawn here: SetState() and Activate() apply the faces afterwards.
    state = 2;
}

// --- press, repeat, click

TWindow* TMyButton::menuParent() const {
    return menu && menu->menuWindow() ? menu->menuWindow()->Parent : nullptr;
}

void TMyButton::postToMenuParent(unsigned cmd, const char* name) {
    if (TWindow* p = menuParent())
        p->PostTextMessage(WM_COMMAND, cmd, name);
}

void TMyButton::BeginPressed(TPoint&) {
    pressed = 1;
    copyStateFaces();
    if (period)
        holdAnimation = 1;
    if ((flags & MW_REPEAT_TIMER) && period) {
        repeatDelay = period >= 1000 ? 1 : static_cast<std::uint16_t>(1000u / period);
        if (enabled && menuParent()) {
            postToMenuParent(static_cast<unsigned>(command), nullptr);
            PlayMusic();
        }
        repeating = 1;
    }
}

void TMyButton::CancelPressed(TPoint&) {
    pressed = 0;
    if (flags & MW_REPEAT_TIMER)
        repeating = 0;
    copyStateFaces();
}

void TMyButton::repeatTimer() {
    if (!repeating)
        return;
    if (repeatDelay > 0) {
        --repeatDelay;
    } else if (enabled && pressed && menuParent()) {
        postToMenuParent(static_cast<unsigned>(command), nullptr);
        PlayMusic();
    }
}

void TMyButton::Activate(TPoint& p) {
    if (period)
        holdAnimation = 0;
    if (buttonFlags & BF_EXCLUSIVE) {
        if (state != 2)
            CheckExclusively();
    } else if (buttonFlags & BF_TOGGLE) {
        state = state == 1 ? 2 : 1;
    }
    CancelPressed(p);
    if ((buttonFlags & BF_FIRE_AT_END) || (flags & MW_REPEAT_TIMER))
        return;
    const int cmd = useSecond ? secondCommand : command;
    useSecond = 0;
    const char* name = textOrNull(commandName);
    if (cmd == static_cast<int>(CM_OPEN_POPUP) || cmd == static_cast<int>(CM_GOTO_SCREEN)) {
        if (menu && menu->menuWindow()) {
            menu->menuWindow()->PostTextMessage(WM_COMMAND, static_cast<unsigned>(cmd), name);
            PlayMusic();
        }
    } else if (menuParent()) {
        postToMenuParent(static_cast<unsigned>(cmd), name);
        PlayMusic();
    }
}

bool TMyButton::PreProcessMsg(MSG& msg) {
    if (TMyGetBgWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND || msg.wParam != CM_ANIMATION_END)
        return false;
    if ((buttonFlags & BF_FIRE_AT_END) && menuParent()) {
        postToMenuParent(static_cast<unsigned>(command), textOrNull(commandName));
        PlayMusic();
    }
    return true;
}

// --- click sound

void TMyButton::PlayMusic() {
    if (soundName.empty() || !programState().sound.fPresentSound)
        return;
    sound.reset();
    sound = soundOverMusic(this, soundName.c_str());
    // A sound that does not play sends no notice: the music comes back now.
    if (!sound->play())
        StopPlayMusic();
}

void TMyButton::StopPlayMusic() {
    endSoundOverMusic(sound, this);
}

TResult TMyButton::EvMciNotify(WPARAM, LPARAM deviceId) {
    // Only the notice of the sound now playing ends it.
    if (sound && static_cast<LPARAM>(sound->deviceId) == deviceId)
        StopPlayMusic();
    return 0;
}

// --- mouse

TPoint TMyButton::inMenu(const TPoint& p) const {
    // Mouse points are relative to the button: a child at (40, 30) hit at (5, 6) gives (45, 36). A
    // pop-up has its place in the menu in popupPos instead.
    const TPoint at = (GetStyle() & WS_POPUP) ? popupPos : TPoint(Attr.X, Attr.Y);
    return TPoint(p.x + at.x, p.y + at.y);
}

void TMyButton::EvLButtonDown(uint keys, TPoint& p) {
    TMyGetBgWindow::EvLButtonDown(keys, p);
    if (!menu)
        return;
    TPoint q = inMenu(p);
    menu->testMouseDown(q, 0);
}

void TMyButton::EvRButtonDown(uint keys, TPoint& p) {
    TMyGetBgWindow::EvRButtonDown(keys, p);
    if (!menu)
        return;
    TPoint q = inMenu(p);
    // The 1 marks the right button; the menu stores it in useSecond, and Activate() then takes
    // secondCommand.
    menu->testMouseDown(q, 1);
}

void TMyButton::EvLButtonUp(uint keys, TPoint& p) {
    TMyGetBgWindow::EvLButtonUp(keys, p);
    if (menu) {
        TPoint q = inMenu(p);
        if (command == static_cast<int>(CM_QUIT) && menuParent()) {
            // The page asks first; the button keeps its pressed face.
            postToMenuParent(CM_CONFIRM_QUIT, nullptr);
            return;
        }
        menu->testMouseUp(q);
    }
}

void TMyButton::EvRButtonUp(uint keys, TPoint& p) {
    TMyGetBgWindow::EvRButtonUp(keys, p);
    if (menu) {
        TPoint q = inMenu(p);
        if (command == static_cast<int>(CM_QUIT) && menuParent()) {
            postToMenuParent(CM_CONFIRM_QUIT, nullptr);
            return;
        }
        menu->testMouseUp(q);
    }
}

void TMyButton::showCursor(std::uint16_t id) {
    if (id == 0)
        id = 1;
    // System cursors are loaded with a null module, the program's own from the button's module.
    SetCursor(platform::win::isSystemCursorId(id) ? nullptr : GetModule(), TResId(id));
}

void TMyButton::EvMouseMove(uint, TPoint& p) {
    if (!menu)
        return;
    TPoint q = inMenu(p);
    menu->testMouseMove(q);
    TMyButton* hot = programState().hot.selButton;
    if (hot == this)
        return;
    if (!hot)
        programState().hot.MousCursor = menu->menuWindow() ? menu->menuWindow()->cursorId : 1;
    showCursor(programState().hot.MousCursor);
}

// --- set-up and pictures

void TMyButton::SetupWindow() {
    if (!(flags & MW_TRANSPARENT))
        captureOnSetup = 0;
    TMyGetBgWindow::SetupWindow();
}

void TMyButton::loadBitmap() {
    TMyWindow::loadBitmap();
    for (TMyFaceSet* set : {&pressedFaces, &disabledFaces, &selectedFaces}) {
        if (set->fileName.empty())
            continue;
        const std::string name = programState().folders.cdDir + set->fileName;
        int w = Attr.W, h = Attr.H;
        if (name.size() > 127 ||
            loadBitmapSequence(name.c_str(), set->images, set->masks, frameSize, set->count, &w, &h,
                               (flags & MW_MASKS) != 0, programState().palettes.sysPalette)) {
            // This set and the ones after it stay without pictures.
            set->clear();
            set->count = 0;
            break;
        }
    }
}

// --- stream

void TMyButton::readFaces(ipstream& is, TMyFaceSet& set, std::uint32_t count, bool onlyFirst) {
    set.count = static_cast<std::int16_t>(count);
    if (!count)
        return;
    const bool withMasks = (flags & MW_MASKS) != 0;
    set.images.resize(count);
    if (withMasks)
        set.masks.resize(count);
    auto skipBlock = [&is] {
        const std::uint32_t n = is.readWord32();
        if (n > is.remaining())
            is.setFailed();
        else
            is.skip(n);
    };
    for (std::uint32_t i = 0; i < count && is.good(); ++i) {
        if (onlyFirst && i > 0) {
            skipBlock();
            if (withMasks)
                skipBlock();
            continue;
        }
        set.images[i] = readPackedDibBitmap(is, programState().palettes.sysPalette);
        if (withMasks)
            set.masks[i] = readPackedDibBitmap(is, programState().palettes.sysPalette);
    }
}

void TMyButton::Read(ipstream& is, std::uint32_t) {
    menu = nullptr;
    commandName.clear();
    soundName.clear();
    command = secondCommand = useSecond = pressed = selected = repeating = 0;
    state = enabled = buttonFlags = 1;
    repeatDelay = 0;
    nextButton = nullptr;
    sound.reset();
    for (TMyFaceSet* set : {&pressedFaces, &disabledFaces, &selectedFaces}) {
        set->clear();
        set->imageDibs.clear();
        set->maskDibs.clear();
        set->fileName.clear();
        set->count = 0;
    }
    readGetBgBase(is);
    if (!is.good())
        return;
    commandName = readNameText(is);
    soundName = readNameText(is);
    command = readShort32(is);
    secondCommand = readShort32(is);
    buttonFlags = readShort32(is);
    state = readShort32(is);
    enabled = readShort32(is);
    std::uint32_t counts[3];
    for (std::uint32_t& c : counts)
        c = is.readWord32();
    if (!is.good())
        return;
    if (buttonFlags & BF_FIRE_AT_END)
        notifyRunEnd = 1;
    // Every frame (and mask) takes at least its count word.
    const std::uint64_t perFrame = (flags & MW_MASKS) ? 8 : 4;
    std::uint64_t total = 0;
    for (std::uint32_t c : counts) {
        if (c > 0x7FFF) {
            is.setFailed();
            return;
        }
        total += c;
    }
    if (external) {
        pressedFaces.count = static_cast<std::int16_t>(counts[0]);
        disabledFaces.count = static_cast<std::int16_t>(counts[1]);
        selectedFaces.count = static_cast<std::int16_t>(counts[2]);
        pressedFaces.fileName = readNameText(is);
        disabledFaces.fileName = readNameText(is);
        selectedFaces.fileName = readNameText(is);
        return;
    }
    if (total > is.remaining() / perFrame) {
        is.setFailed();
        return;
    }
    // Further pressed frames are only made for the button last asked for by name.
    const std::string& last = programState().names.lastNameButtonObject;
    const bool allPressed = !last.empty() && commandName == last;
    readFaces(is, pressedFaces, counts[0], !allPressed);
    readFaces(is, disabledFaces, counts[1], false);
    readFaces(is, selectedFaces, counts[2], false);
}

void TMyButton::Write(opstream& os) const {
    writeGetBgBase(os);
    writeNameText(os, commandName);
    writeNameText(os, soundName);
    for (std::int16_t v : {command, secondCommand, buttonFlags, state, enabled})
        writeShort32(os, v);
    for (const TMyFaceSet* set : {&pressedFaces, &disabledFaces, &selectedFaces})
        writeShort32(os, set->count);
    if (external) {
        for (const TMyFaceSet* set : {&pressedFaces, &disabledFaces, &selectedFaces})
            writeNameText(os, set->fileName);
        return;
    }
    auto at = [](const DibArray& a, int i) {
        return i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)].get() : nullptr;
    };
    for (const TMyFaceSet* set : {&pressedFaces, &disabledFaces, &selectedFaces})
        for (int i = 0; i < set->count; ++i) {
            writePackedDib(os, at(set->imageDibs, i));
            if (flags & MW_MASKS)
                writePackedDib(os, at(set->maskDibs, i));
        }
}

TMyButton* TMyButton::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto b = std::make_unique<TMyButton>(nullptr);
    if (getParam(b.get(), name, text, pos, parent))
        return nullptr;
    int error = 0, bad = 0;
    b->command = getParInt(text, pos, error);
    bad |= error;
    b->secondCommand = getParInt(text, pos, error);
    bad |= error;
    b->buttonFlags = static_cast<std::int16_t>(getParLong(text, pos, error));
    bad |= error;
    b->state = getParInt(text, pos, error);
    bad |= error;
    b->enabled = getParInt(text, pos, error);
    bad |= error;
    b->commandName = textOf(getParStr(text, pos, error));
    bad |= error;
    for (TMyFaceSet* set : {&b->pressedFaces, &b->selectedFaces, &b->disabledFaces}) {
        set->fileName = textOf(getParStr(text, pos, error));
        bad |= error;
    }
    if (bad)
        return nullptr;
    if (!b->external) {
        for (TMyFaceSet* set : {&b->pressedFaces, &b->selectedFaces, &b->disabledFaces}) {
            if (set->fileName.empty())
                continue;
            const std::string file = importFolder + set->fileName;
            int w = b->Attr.W, h = b->Attr.H;
            if (loadDibSequence(file.c_str(), set->imageDibs, set->maskDibs, b->frameSize, set->count, &w, &h,
                                (b->flags & MW_MASKS) != 0))
                return nullptr;
        }
    }
    // The click sound is optional.
    const int before = pos;
    const char* sound = getParStr(text, pos, error);
    if (error)
        pos = before;
    else
        b->soundName = textOf(sound);
    if (b->buttonFlags & BF_FIRE_AT_END)
        b->notifyRunEnd = 1;
    return b.release();
}
