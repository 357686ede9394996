// TMyWindow: frame animation on its timer, the mouse (cursor, balloon) and
// the mouse-button state.
#include "platform/owl/application.h"
#include "platform/win/cursor.h"
#include "platform/win/msg.h"
#include "screenlib/base/base.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/mywindow.h"

// Plays a window's frames on its timer and answers the mouse with a cursor and a balloon. EvTimer
// filters the ticks and counts pauses, and otherwise lets NextTimerImage draw the current frame
// through copyTimerImages, step the index and show the result with Invalidat. EvMouseMove first
// settles the selected button, then sets the cursor and calls SetBallon, which keeps the one shown
// balloon in TMainApplication::mBallon. An index without a frame leaves the borrowed currentImage
// and currentMask as they were.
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
        // The frame is drawn before the index moves, so with 3 frames a run draws 0, 1, 2 and
        // wraps when the index reaches 3. During Invalidat the index may therefore be out of
        // range.
        copyTimerImages();
        ++currentFrame;
        Invalidat();
        if (currentFrame >= frameCount) {
            currentFrame = 0;
            if (pauseForward) {
                pausePending = 1;
                // With both pauses set the run turns round, so the index stays on the last frame,
                // where the backward run begins. With pauseForward alone it starts again from 0.
                if (pauseBackward)
                    currentFrame = static_cast<std::int16_t>(frameCount - 1);
            }
            // Posted rather than called, so the end of the run is handled after this tick has
            // finished its own state changes.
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
    // A hidden window neither steps its frames nor counts down a pause.
    if (!IsWindowVisible())
        return;
    if (flags & MW_REPEAT_TIMER) {
        repeatTimer();
        return;
    }
    if (holdAnimation || frameCount < 2)
        return;
    // A pause of 3 lasts three one-second ticks: 3 to 2, 2 to 1, 1 to 0. The last one restores the
    // normal period, and the next frame follows one period later.
    if (pauseCount) {
        if (--pauseCount == 0)
            SetTimer(timerId, period);
    } else {
        NextTimerImage();
    }
    if (pausePending) {
        pausePending = 0;
        KillTimer(timerId);
        // pausePending is set only when pauseForward is nonzero, so each branch leaves a nonzero
        // count. Without pauseBackward the direction stays; with it, each pause swaps 1 and 2.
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
    programState().hot.MousCursor = id;
    const bool system = platform::win::isSystemCursorId(id);
    SetCursor(system ? nullptr : GetModule(), TResId(id));
}

void TMyWindow::EvMouseMove(uint, TPoint& p) {
    TMyButton* sel = programState().hot.selButton;
    TMyButtonMenu* menu = sel ? sel->menu : nullptr;
    // Releases the selected button through its menu.
    auto unselect = [menu] {
        TPoint origin(0, 0);
        menu->unselBut(0, origin, 0);
    };

    if (programState().hot.mBallon == this) {
        // Over the balloon the selected button stays while the point is on it.
        if (menu) {
            TPoint q = p;
            MapWindowPoints(sel->HWindow, &q, 1);
            if (!sel->Contains(q))
                unselect();
            else
                sel->setCursorId(sel->cursorId);
        }
        return;
    }
    if (menu)
        unselect();
    if (programState().hot.selButton)
        return;
    if (!Contains(p))
        return;
    setCursorId(cursorId);
    SetBallon();
}

void TMyWindow::SetBallon() {
    if (programState().hot.flagDelScreen)
        return;
    if (!balloon && balloonId && programState().BASE) {
        const std::string text = programState().BASE->getNewComment(balloonId);
        balloon = new TMyBallonWindow(this, textOrNull(text));
        balloon->Attr.X = balloonX;
        balloon->Attr.Y = balloonY;
        balloon->balloonOwner = this;
        balloon->Create();
    }
    TMyBallonWindow* shown = programState().hot.mBallon;
    if (balloon && balloon == shown)
        return;
    if (shown) {
        shown->Down();
        programState().hot.mBallon = nullptr;
        TMyWindow* owner = shown->balloonOwner;
        if (owner && owner->balloon == shown)
            owner->dropBalloon();
        else
            delete shown;
    }
    if (balloon) {
        // The open map, else the nearest ancestor that hosts balloons, else
        // this window.
        TMyWindow* host = programState().hot.MapWindow;
        for (TWindow* a = Parent; a && !host; a = a->Parent)
            if (auto* w = dynamic_cast<TMyWindow*>(a); w && w->hostsBalloons())
                host = w;
        balloon->Up(host ? host : this);
        balloon->BringWindowToTop();
    }
    programState().hot.mBallon = balloon;
}

void TMyWindow::EvLButtonDown(uint, TPoint&) {
    programState().hot.LmouseDown = 1;
}
void TMyWindow::EvLButtonUp(uint, TPoint&) {
    programState().hot.LmouseDown = 0;
}
void TMyWindow::EvRButtonDown(uint, TPoint&) {
    programState().hot.RmouseDown = 1;
}
void TMyWindow::EvRButtonUp(uint, TPoint&) {
    programState().hot.RmouseDown = 0;
}
