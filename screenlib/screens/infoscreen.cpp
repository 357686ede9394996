#include "screenlib/screens/infoscreen.h"
#include "screenlib/screens/printpage.h"

#include "platform/media/mci.h"
#include "platform/owl/dc.h"
#include "platform/owl/dib.h"
#include "platform/owl/windowdc.h"
#include "platform/rtl/muldiv.h"
#include "platform/win/msg.h"
#include "platform/win/window.h"
#include "screenlib/base/base.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/screens/getbgwindow.h"
#include "screenlib/screens/hourglass.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/myimage.h"
#include "screenlib/screens/mylists.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"
#include "screenlib/screens/textwindow.h"

#include <algorithm>

namespace {

// The stored window `name` as a T, a child of `parent` and created; null
// when the base is closed or holds no T of that name.
template <class T> T* loadChild(TWindow* parent, const std::string& name) {
    if (!programState().BASE || name.empty())
        return nullptr;
    T* child = programState().BASE->getObjectAs<T>(name.c_str()).release();
    if (!child)
        return nullptr;
    child->SetParent(parent);
    child->Create();
    return child;
}

// Pointers into the texts, for a list that borrows them.
void pointInto(std::vector<std::string>& texts, std::vector<char*>& out) {
    out.clear();
    for (std::string& t : texts)
        out.push_back(t.data());
}

void showOrHide(TWindow* w, bool show) {
    if (w && w->HWindow)
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

} // namespace

// --- TMyInfoTxtWindow

TMyInfoTxtWindow::TMyInfoTxtWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyInfoTxtWindow::~TMyInfoTxtWindow() {
    Destroy();
    textWindow = nullptr;
}

void TMyInfoTxtWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    if (textWindow || textWindowName.empty())
        return;
    textWindow = loadChild<TMyTextWindow>(this, textWindowName);
    if (textWindow)
        textWindow->SetFocus();
}

void TMyInfoTxtWindow::getNewFon(const char* name) {
    if (!name || !*name) {
        // The frame picture again: the composed picture holds the last
        // background drawn into it.
        if (composed && currentImage && currentImage != composed.get()) {
            TMemoryDC dst, src;
            dst.SelectObject(*composed);
            src.SelectObject(*currentImage);
            dst.BitBlt(0, 0, Attr.W, Attr.H, src, 0, 0, SRCCOPY);
        }
        return;
    }
    if (!programState().BASE)
        return;
    std::unique_ptr<TMyWindow> picture = programState().BASE->getObjectAs<TMyWindow>(name);
    if (!picture || !(picture->flags & MW_DRAW_ONCE))
        return;
    picture->SetParent(this);
    picture->Create();
    std::unique_ptr<TMyPaintStruct> ps(getPaintS());
    picture->setPaintS(ps.get());
    picture->putBuffer();
}

void TMyInfoTxtWindow::reFormat(TDC& dc, int printing) {
    if (textWindow)
        textWindow->reFormat(dc, printing);
}

int TMyInfoTxtWindow::getMaxPage(TDC& dc, std::uint32_t& height) {
    height = 0;
    return textWindow ? textWindow->getMaxPage(dc, height) : 0;
}

void TMyInfoTxtWindow::Print(TDC& dc, int page, int y, TRect& rect) {
    if (textWindow)
        textWindow->Print(dc, page, y, rect);
}

void TMyInfoTxtWindow::Read(ipstream& is, std::uint32_t) {
    textWindow = nullptr;
    textWindowName.clear();
    readMyWindowBase(is);
    if (is.good())
        textWindowName = readNameText(is);
}

void TMyInfoTxtWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeNameText(os, textWindowName);
}

TMyInfoTxtWindow* TMyInfoTxtWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyInfoTxtWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->textWindowName = textOf(getParStr(text, pos, error));
    return error ? nullptr : w.release();
}

// --- TMyInfoScreen: life

TMyInfoScreen::TMyInfoScreen(TWindow* parent, const char* title, TModule* module)
    : TMyScreen(parent, title, module) {}

TMyInfoScreen::TMyInfoScreen(StreamingCtor s) : TMyScreen(s) {}

TMyInfoScreen::~TMyInfoScreen() {
    Destroy();
    // Leaving during a comment: the music comes back (music that notified
    // this page was sent to another window as the page was destroyed).
    sound.reset();
    restoreMusic(nullptr);
    delPrnDib();
    // The children go with the window part.
    clearPage();
}

void TMyInfoScreen::clearPage() {
    infoObject = nullptr;
    element = nullptr;
    imageList = nullptr;
    aviList = nullptr;
    zoom = nullptr;
    textPane = nullptr;
    title = nullptr;
    for (std::string& step : history)
        step.clear();
    numbHistory = 0;
    busy = 0;
    imageNames_.clear();
    clipNames_.clear();
}

void TMyInfoScreen::SetupWindow() {
    printable = 1;
    TMyScreen::SetupWindow();
    programState().names.NameHTopic = "HELP02";
    TMainApplication::SetSysPalette();
}

void TMyInfoScreen::SetChildData() {
    if (programState().BASE) {
        if (!imageList)
            imageList = loadChild<TMyListImages>(this, imageListName);
        if (!aviList && programState().sound.fPresentVideo)
            aviList = loadChild<TMyListAvi>(this, aviListName);
        if (!textPane)
            textPane = loadChild<TMyInfoTxtWindow>(this, textPaneName);
        if (!title) {
            title = loadChild<TMyStringWindow>(this, titleName);
            if (title)
                title->shadow = 1;
        }
    }
    const std::string& name = programState().names.NameInfObj;
    if (!name.empty())
        PostTextMessage(WM_COMMAND, CM_GOTO_INFO, name.c_str());
    else
        PostMessage(WM_COMMAND, CM_INFO_HOME, 0);
    programState().hot.flagDelScreen = 0;
}

// --- commands

bool TMyInfoScreen::guarded() const {
    return busy || programState().hot.flagDelScreen;
}

bool TMyInfoScreen::PreProcessMsg(MSG& msg) {
    if (TMyScreen::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    // The queue's copy of a posted name, gone once this message is handled.
    const std::string name = textOf(reinterpret_cast<const char*>(msg.lParam));
    switch (msg.wParam) {
    case CM_GOTO_INFO:
        if (!guarded()) {
            Hourglass wait;
            gotoInfo(name.c_str());
        }
        return true;
    case CM_ZOOM_IMAGE:
        if (!guarded()) {
            Hourglass wait;
            zoomImage();
        }
        return true;
    case CM_CLOSE_ZOOM:
        closeZoom();
        return true;
    case CM_LINK_SHOW:
        if (!guarded()) {
            Hourglass wait;
            closeHelpWindow();
            if (!name.empty() && imageList && !imageList->setImg(name.c_str()) && aviList)
                aviList->setAvi(name.c_str());
            else if (!name.empty() && !imageList && aviList)
                aviList->setAvi(name.c_str());
        }
        return true;
    case CM_INFO_HOME:
        if (!guarded()) {
            Hourglass wait;
            goHome();
        }
        return true;
    case CM_VIDEO_PLAY:
    case CM_VIDEO_ZOOMPLAY:
        if (!guarded())
            playVideo(static_cast<unsigned>(msg.wParam));
        return true;
    case TMyAviWindow::CM_VIDEO_END:
        closeHelpWindow();
        playFoneMusic();
        return true;
    case CM_INFO_BACK:
        if (!guarded())
            getStep();
        return true;
    case CM_PLAY_COMMENT:
        playComment();
        return true;
    case CM_DISMISS_POPUP_HELP:
        closeHelpWindow();
        return true;
    case CM_INFO_AUTOPLAY:
        autoplay(name);
        return true;
    default:
        return false;
    }
}

void TMyInfoScreen::gotoInfo(const char* name) {
    closeHelpWindow();
    std::string& current = programState().names.NameInfObj;
    current = textOf(name);
    if (current.empty())
        return;
    if (infoObject && infoObject->name == current)
        return;
    // A copy: reloading may change what NameInfObj holds.
    const std::string wanted = current;
    addStep(wanted.c_str());
    reloadObject();
}

void TMyInfoScreen::zoomImage() {
    closeHelpWindow();
    auto* picture = imageList ? dynamic_cast<TMyImageWindow*>(imageList->currentPicture) : nullptr;
    if (!picture || picture->zoomName.empty() || !programState().BASE)
        return;
    const bool wasOpen = zoom != nullptr;
    delete zoom;
    zoom = nullptr;
    std::unique_ptr<TMyZoomImage> enlarged =
        programState().BASE->getObjectAs<TMyZoomImage>(picture->zoomName.c_str());
    if (!enlarged) {
        // The one it replaced hid the page: without a new one it comes back.
        if (wasOpen)
            showInfo();
        return;
    }
    hideInfo();
    zoom = enlarged.release();
    zoom->owner = this;
    zoom->SetParent(this);
    zoom->Create();
}

void TMyInfoScreen::closeZoom() {
    if (!zoom)
        return;
    Hourglass wait;
    showInfo();
    TMyZoomImage* open = zoom;
    zoom = nullptr;
    delete open;
}

void TMyInfoScreen::playVideo(unsigned command) {
    closeHelpWindow();
    TMyAviWindow* clip = aviList ? aviList->currentClip : nullptr;
    if (!clip) {
        // No clip to end the play: the list shows its play button again and
        // the music comes back through its end command.
        if (aviList)
            aviList->PostMessage(WM_COMMAND, TMyAviWindow::CM_VIDEO_END, 0);
        else
            playFoneMusic();
        return;
    }
    stopMusic();
    clip->PostMessage(WM_COMMAND, command, 0);
}

bool TMyInfoScreen::hasComment() const {
    return infoObject && programState().sound.fPresentSound && !infoObject->sound.empty();
}

void TMyInfoScreen::playComment() {
    if (hasComment() && infoObject->sndButton)
        playMusic(infoObject->sound.c_str());
}

void TMyInfoScreen::autoplay(const std::string& posted) {
    // Asked for by an object since replaced (a link followed before the
    // request came): not the comment of the object shown now.
    if (!posted.empty() && (!infoObject || infoObject->name != posted))
        return;
    if (hasComment())
        playMusic(infoObject->sound.c_str());
    else
        playFoneMusic();
}

// --- buttons

TMyButton* TMyInfoScreen::navButton(int id) {
    if (menu)
        if (TMyButton* b = menu->ButtonWithId(id))
            return b;
    for (TWindow* c : Children()) {
        auto* m = dynamic_cast<TMyMenu*>(c);
        if (m && m != menu && m != element)
            if (TMyButton* b = m->ButtonWithId(id))
                return b;
    }
    return nullptr;
}

void TMyInfoScreen::enableButton(int id, bool enabled) {
    if (TMyButton* b = navButton(id)) {
        b->SetEnabled(enabled ? 1 : 0);
        b->Invalidat();
    }
}

void TMyInfoScreen::setPopupButton() {
    if (menu && menu->ButtonWithId(CM_COPY_IMAGE)) {
        enableButton(CM_COPY_IMAGE, imageList && imageList->currentPicture && !helpWindow);
        enableButton(CM_COPY_TEXT, textPane && textPane->textWindow);
        return;
    }
    enableButton(CM_INFO_BACK, numbHistory > 0);
    const std::string& step = history[static_cast<std::size_t>(numbHistory)];
    enableButton(CM_INFO_HOME, !step.empty() && step != kHome);
    enableButton(CM_PLAY_COMMENT, hasComment() && infoObject->sndButton);
}

// --- showing objects

void TMyInfoScreen::deleteElement() {
    TMyMenu* old = element;
    element = nullptr;
    delete old;
}

void TMyInfoScreen::showTopic(const char* topic) {
    TMyTextWindow* text = textPane ? textPane->textWindow : nullptr;
    if (!text)
        return;
    text->RegetFon();
    text->getNewTopic(topic, 0);
    text->setButton();
    if (title) {
        if (text->topic && text->topic->headerLine()) {
            title->setString(text->topic->headerLine());
            title->getNewFon(nullptr);
        } else {
            title->setString(nullptr);
        }
        title->Invalidate(true);
    }
}

void TMyInfoScreen::reloadObject() {
    busy = 1;
    const std::string name = programState().names.NameInfObj;
    if (programState().BASE && !name.empty()) {
        clearInfo();
        infoObject = programState().BASE->getListObj(name.c_str());
        if (!infoObject) {
            deleteElement();
            busy = 0;
            return;
        }
        if (imageList) {
            pointInto(infoObject->imgList, imageNames_);
            imageList->setListName(imageNames_.empty() ? nullptr : imageNames_.data(), infoObject->numbImg());
            enableButton(CM_COPY_IMAGE, imageList->currentPicture != nullptr);
        }
        if (aviList) {
            pointInto(infoObject->vidList, clipNames_);
            aviList->setListName(clipNames_.empty() ? nullptr : clipNames_.data(), infoObject->numbVid());
        }
        if (textPane && !infoObject->topic.empty()) {
            textPane->getNewFon(infoObject->fon.c_str());
            showTopic(infoObject->topic.c_str());
            textPane->Invalidate(true);
        }
        enableButton(CM_COPY_TEXT, textPane && textPane->textWindow);
        if (!infoObject->object.empty()) {
            if (element && element->objectName == infoObject->object) {
                element->newActiveButton(name.c_str());
            } else {
                deleteElement();
                CurrentNames& names = programState().names;
                names.lastNameButtonObject = name;
                element = programState().BASE->getObjectAs<TMyMenu>(infoObject->object.c_str()).release();
                names.lastNameButtonObject.clear();
                if (element) {
                    element->SetParent(this);
                    element->Create();
                    element->newActiveButton(name.c_str());
                }
            }
        } else {
            deleteElement();
        }
        if (navButton(CM_PLAY_COMMENT)) {
            if (!programState().sound.fPresentSound || infoObject->sound.empty()) {
                enableButton(CM_PLAY_COMMENT, false);
            } else {
                enableButton(CM_PLAY_COMMENT, infoObject->sndButton != 0);
                if (infoObject->sndAuto)
                    PostTextMessage(WM_COMMAND, CM_INFO_AUTOPLAY, infoObject->name.c_str());
            }
        }
    } else if (name.empty()) {
        clearInfo();
        deleteElement();
    }
    busy = 0;
}

void TMyInfoScreen::clearInfo() {
    // A clip that plays took the music off; deleted with its list, it never
    // ends to give it back.
    const bool clipPlayed = aviList && aviList->currentClip && aviList->currentClip->flagPlay;
    if (imageList)
        imageList->setListName(nullptr, 0);
    if (aviList)
        aviList->setListName(nullptr, 0);
    // The lists forget the names first: only then may they go.
    imageNames_.clear();
    clipNames_.clear();
    if (textPane) {
        if (TMyTextWindow* text = textPane->textWindow) {
            text->getNewTopic(nullptr, 0);
            text->setButton();
            textPane->getNewFon(nullptr);
            text->RegetFon();
        }
        textPane->Invalidate(true);
    }
    if (title) {
        title->setString(nullptr);
        title->Invalidate(true);
    }
    deleteElement();
    // Nothing shown offers a comment or a picture to copy; showing an
    // object sets both again.
    enableButton(CM_PLAY_COMMENT, false);
    enableButton(CM_COPY_IMAGE, false);
    if (sound || clipPlayed)
        playFoneMusic();
    Invalidate(true);
}

void TMyInfoScreen::showParts(bool show) {
    for (TWindow* w :
         {static_cast<TWindow*>(imageList), static_cast<TWindow*>(aviList), static_cast<TWindow*>(element),
          static_cast<TWindow*>(menu), static_cast<TWindow*>(textPane), static_cast<TWindow*>(title)})
        showOrHide(w, show);
    // The menus of the navigation buttons too.
    for (TWindow* c : Children())
        if (dynamic_cast<TMyMenu*>(c))
            showOrHide(c, show);
}

void TMyInfoScreen::hideInfo() {
    showParts(false);
}

void TMyInfoScreen::showInfo() {
    showParts(true);
}

void TMyInfoScreen::showHomeTopic() {
    if (!textPane)
        return;
    textPane->getNewFon(nullptr);
    showTopic(kHome);
    textPane->Invalidate(true);
}

void TMyInfoScreen::goHome() {
    programState().names.NameInfObj.clear();
    clearInfo();
    infoObject = nullptr;
    if (textPane && textPane->textWindow) {
        showHomeTopic();
        addStep(kHome);
    } else if (textPane) {
        textPane->getNewFon(nullptr);
        textPane->Invalidate(true);
    }
    enableButton(CM_PLAY_COMMENT, false);
    playFoneMusic();
}

// --- history

void TMyInfoScreen::addStep(const char* name) {
    if (!name || !*name)
        return;
    if (numbHistory >= kHistorySize - 1) {
        // Full: the oldest step goes.
        std::move(history.begin() + 1, history.end(), history.begin());
        history.back().clear();
        numbHistory = kHistorySize - 1;
    } else if (numbHistory > 0 || !history[0].empty()) {
        enableButton(CM_INFO_BACK, true);
        ++numbHistory;
    } else {
        enableButton(CM_INFO_BACK, false);
    }
    history[static_cast<std::size_t>(numbHistory)] = name;
    enableButton(CM_INFO_HOME, std::string(name) != kHome);
}

void TMyInfoScreen::getStep() {
    busy = 1;
    if (numbHistory > 0) {
        history[static_cast<std::size_t>(numbHistory)].clear();
        --numbHistory;
        if (numbHistory == 0)
            enableButton(CM_INFO_BACK, false);
        const std::string step = history[static_cast<std::size_t>(numbHistory)];
        Hourglass wait;
        programState().names.NameInfObj.clear();
        if (step != kHome) {
            programState().names.NameInfObj = step;
            if (!infoObject || infoObject->name != step)
                reloadObject();
            enableButton(CM_INFO_HOME, true);
        } else {
            clearInfo();
            infoObject = nullptr;
            showHomeTopic();
            enableButton(CM_INFO_HOME, false);
        }
        Invalidate(true);
    }
    busy = 0;
}

// --- sound

void TMyInfoScreen::playMusic(const char* name) {
    if (!name || !*name || !programState().sound.fPresentSound)
        return;
    sound.reset();
    const std::string path = programState().folders.cdDir + name;
    sound = std::make_unique<TMyMCISound>(this, path.c_str());
    takeMusicOff();
    if (!sound->play())
        // Not played (a file that cannot be opened among them): the notice
        // of its own device ends it and brings the music back.
        PostMessage(MM_MCINOTIFY, MCI_NOTIFY_FAILURE, sound->deviceId);
}

void TMyInfoScreen::playFoneMusic() {
    sound.reset();
    restoreMusic(this);
}

void TMyInfoScreen::stopMusic() {
    sound.reset();
    takeMusicOff();
}

TResult TMyInfoScreen::EvMciNotify(WPARAM, LPARAM deviceId) {
    if (sound && static_cast<std::uint16_t>(deviceId) == sound->deviceId)
        playFoneMusic();
    return 0;
}

// --- clipboard

void TMyInfoScreen::copyText() {
    TMyTextWindow* text = helpWindow && helpWindow->textWindow ? helpWindow->textWindow
                          : textPane                           ? textPane->textWindow
                                                               : nullptr;
    if (text)
        text->copyToClipboard();
}

TRect TMyInfoScreen::shownPictureRect() const {
    TMyWindow* picture = imageList ? imageList->currentPicture : nullptr;
    if (!picture || !picture->HWindow || !HWindow)
        return TRect(0, 0, 0, 0);
    TPoint at(0, 0);
    ::MapWindowPoints(picture->HWindow, HWindow, &at, 1);
    return TRect(at.x, at.y, at.x + picture->Attr.W, at.y + picture->Attr.H);
}

void TMyInfoScreen::copyImage() {
    if (std::unique_ptr<TDib> dib = capture(shownPictureRect()))
        putOnClipboard(*dib);
}

// --- printing

void TMyInfoScreen::getPrnDib() {
    prnDib = capture(shownPictureRect());
}

void TMyInfoScreen::delPrnDib() {
    prnDib.reset();
}

void TMyInfoScreen::reFormat(TDC& dc, int printing) {
    if (!textPane)
        return;
    textPane->reFormat(dc, printing);
    if (!title)
        return;
    title->setString(nullptr);
    TMyTextWindow* text = textPane->textWindow;
    if (text && text->topic && text->topic->headerLine())
        title->setString(text->topic->headerLine());
}

int TMyInfoScreen::titleLead() const {
    TMyTextWindow* text = textPane ? textPane->textWindow : nullptr;
    if (!text)
        return 0;
    const TMyString* header = text->topic ? text->topic->headerLine() : nullptr;
    return (header ? std::max<int>(header->height, 0) : 0) + kPrintGap;
}

TSize TMyInfoScreen::printedPicture(TDC& dc) const {
    if (!prnDib)
        return TSize(0, 0);
    // Below the title, with its gap, within the first page's body.
    const int room = printpage::usablePageHeight(dc, kPrintTop) - titleLead() - kPrintGap;
    return printpage::printedSize(dc, prnDib->Width(), prnDib->Height(), room);
}

int TMyInfoScreen::getMaxPage(TDC& dc, std::uint32_t& height) {
    height = 0;
    if (!textPane)
        return 0;
    const int picture = prnDib ? printedPicture(dc).cy + kPrintGap : 0;
    TMyTextWindow* text = textPane->textWindow;
    if (!text) {
        // The picture alone.
        height = static_cast<std::uint32_t>(picture);
        return 1;
    }
    return text->getMaxPage(dc, height, titleLead() + picture, kPrintTop);
}

void TMyInfoScreen::PrintImages(TDC& dc, int& y, TRect& rect) {
    if (!prnDib)
        return;
    const TSize size = printedPicture(dc);
    const int pw = size.cx, ph = size.cy;
    const int x = rect.left + printpage::pictureX(rect, pw);
    TPalette* palette = programState().palettes.sysPalette;
    if (palette) {
        dc.SelectObject(*palette);
        dc.RealizePalette();
    }
    dc.SetStretchBltMode(COLORONCOLOR);
    dc.StretchDIBits(TRect(x, y, x + pw, y + ph), TRect(0, 0, prnDib->Width(), prnDib->Height()), *prnDib);
    if (palette)
        dc.RestorePalette();
    y += ph;
}

void TMyInfoScreen::Print(TDC& dc, int page, int, TRect& rect) {
    if (!textPane)
        return;
    if (page > 1) {
        textPane->Print(dc, page, kPrintTop, rect);
        return;
    }
    int y = kPrintTop;
    if (TMyTextWindow* text = textPane->textWindow) {
        text->PrintTitle(dc, y, rect);
        y += kPrintGap;
    }
    if (prnDib) {
        PrintImages(dc, y, rect);
        y += kPrintGap;
    }
    textPane->Print(dc, page, y, rect);
}

// --- stream and text form

void TMyInfoScreen::Read(ipstream& is, std::uint32_t) {
    clearPage();
    imageListName.clear();
    aviListName.clear();
    textPaneName.clear();
    titleName.clear();
    programState().palettes.sysPalette = programState().palettes.infoPalette.get();
    if (is.getVersion() != 0)
        is.readWord32();
    TMyScreen::Read(is, 1);
    if (!is.good())
        return;
    imageListName = readNameText(is);
    aviListName = readNameText(is);
    textPaneName = readNameText(is);
    titleName = readNameText(is);
}

void TMyInfoScreen::Write(opstream& os) const {
    os.writeWord32(1);
    TMyScreen::Write(os);
    writeNameText(os, imageListName);
    writeNameText(os, aviListName);
    writeNameText(os, textPaneName);
    writeNameText(os, titleName);
}

TMyInfoScreen* TMyInfoScreen::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto s = std::make_unique<TMyInfoScreen>(nullptr);
    if (getParam(s.get(), name, text, pos, parent))
        return nullptr;
    for (std::string* field : {&s->imageListName, &s->textPaneName, &s->titleName, &s->aviListName}) {
        int error = 0;
        *field = textOf(getParStr(text, pos, error));
        if (error)
            return nullptr;
    }
    return s.release();
}
