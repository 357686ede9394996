// TMyWindow: frame animation on its timer, the mouse (cursor, balloon) and
// the mouse-button state.
#include "platform/owl/application.h"
#include "platform/win/cursor.h"
#include "platform/win/msg.h"
#include "screenlib/base/base.h"
#include "screenlib/base/mainapp.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/screens/mywindow.h"

void TMyWindow::copyTimerImages() {
    const auto i = static_cast<std::size_t>(currentFrame);
    if (currentFrame >= 0 && i < images.size())
        currentImage = images[i].get();
    if (currentFrame >= 0 && i < masks.size())
        currentMask = masks[i].get();
    putBuffer();
}

void TMyWindow::NextTimerImage() {
    if (direction == 1) {
        copyTimerImages();
        ++currentFrame;
        Invalidat();
        if (currentFrame >= frameCount) {
            currentFrame = 0;
            if (pauseForward) {
                pausePending = 1;
                if (pauseBackward)
                    currentFrame = static_cast<std::int16_t>(frameCount - 1);
            }
            if (notifyRunEnd)
                PostMessage(WM_COMMAND, CM_ANIMATION_END, 0);
        }
    } else if (direction == 2) {
        copyTimerImages();
        --currentFrame;
        Invalidat();
        if (currentFrame < 0) {
            currentFrame = static_cast<std::int16_t>(frameCount - 1);
            if (pauseForward) {
                pausePending = 1;
                if (pauseBackward)
                    currentFrame = 0;
            }
            if (notifyRunEnd)
                PostMessage(WM_COMMAND, CM_ANIMATION_END, 0);
        }
    }
}

void TMyWindow::EvTimer(uint id) {
    if (!timerId || id != timerId) {
        TStreamableWindow::EvTimer(id);
        return;
    }
    if (!IsWindowVisible())
        return;
    if (flags & MW_REPEAT_TIMER) {
        repeatTimer();
        return;
    }
    if (holdAnimation || frameCount < 2)
        return;
    if (pauseCount) {
        if (--pauseCount == 0)
            SetTimer(timerId, period);
    } else {
        NextTimerImage();
    }
    if (pausePending) {
        pausePending = 0;
        KillTimer(timerId);
        if (!pauseBackward) {
            pauseCount = pauseForward;
        } else if (direction == 1) {
            pauseCount = pauseBackward;
            direction = 2;
        } else {
            pauseCount = pauseForward;
            direction = 1;
        }
        // Pauses are counted in whole seconds.
        SetTimer(timerId, 1000);
    }
}

void TMyWindow::setCursorId(std::uint16_t id) {
    TMainApplication::MousCursor = id;
    const bool system = platform::win::isSystemCursorId(id);
    SetCursor(system ? nullptr : GetModule(), TResId(id));
}

void TMyWindow::EvMouseMove(uint, TPoint& p) {
    const TMyWindowHooks& h = myWindowHooks();
    TMyButton* sel = TMainApplication::selButton;
    TMyWindow* selWindow = sel && h.buttonWindow ? h.buttonWindow(sel) : nullptr;
    const bool inMenu = sel && h.buttonInMenu && h.buttonInMenu(sel);
    TMyWindow* shown =
        TMainApplication::mBallon && h.balloonWindow ? h.balloonWindow(TMainApplication::mBallon) : nullptr;

    if (shown == this) {
        // Over the balloon the selected button stays while the point is on it.
        if (inMenu && selWindow) {
            TPoint q = p;
            MapWindowPoints(selWindow->HWindow, &q, 1);
            if (!selWindow->Contains(q)) {
                if (h.unselBut)
                    h.unselBut(sel);
            } else {
                selWindow->setCursorId(selWindow->cursorId);
            }
        }
        return;
    }
    if (inMenu && h.unselBut)
        h.unselBut(sel);
    if (TMainApplication::selButton)
        return;
    if (!Contains(p))
        return;
    setCursorId(cursorId);
    SetBallon();
}

void TMyWindow::SetBallon() {
    if (TMainApplication::flagDelScreen)
        return;
    const TMyWindowHooks& h = myWindowHooks();
    if (!balloon && balloonId && TMainApplication::BASE && h.makeBalloon) {
        const std::string text = TMainApplication::BASE->getNewComment(balloonId);
        balloon = h.makeBalloon(this, textOrNull(text));
    }
    TMyBallonWindow* shown = TMainApplication::mBallon;
    if (balloon && balloon == shown)
        return;
    if (shown) {
        if (h.balloonDown)
            h.balloonDown(shown);
        TMainApplication::mBallon = nullptr;
        TMyWindow* owner = h.balloonOwner ? h.balloonOwner(shown) : nullptr;
        if (owner && owner->balloon == shown)
            owner->dropBalloon();
        else if (h.balloonWindow)
            delete h.balloonWindow(shown);
    }
    if (balloon) {
        TWindow* host = h.openMap ? h.openMap() : nullptr;
        if (!host && h.isScreen)
            for (TWindow* a = Parent; a && !host; a = a->Parent)
                if (h.isScreen(a))
                    host = a;
        if (!host)
            host = this;
        if (h.balloonUp)
            h.balloonUp(balloon, host);
        if (h.balloonWindow)
            h.balloonWindow(balloon)->BringWindowToTop();
    }
    TMainApplication::mBallon = balloon;
}

void TMyWindow::EvLButtonDown(uint, TPoint&) {
    TMainApplication::LmouseDown = 1;
}
void TMyWindow::EvLButtonUp(uint, TPoint&) {
    TMainApplication::LmouseDown = 0;
}
void TMyWindow::EvRButtonDown(uint, TPoint&) {
    TMainApplication::RmouseDown = 1;
}
void TMyWindow::EvRButtonUp(uint, TPoint&) {
    TMainApplication::RmouseDown = 0;
}
