#pragma once
// An invisible child window over a stretch of text or a picture: it shows
// its own cursor and, on a left button press, posts its command with a name
// to its target.

#include "platform/owl/window.h"

#include <cstdint>
#include <string>

class TMyHideButton : public TWindow {
public:
    // `target` (borrowed) receives the command; null: the parent's parent.
    // A null module means the application's.
    TMyHideButton(TWindow* parent, int id, int x, int y, int w, int h, std::uint16_t cursorId,
                  TWindow* target = nullptr, TModule* module = nullptr);
    ~TMyHideButton() override;

    std::uint16_t cursorId = 0; // 0: none
    TWindow* target = nullptr;  // borrowed
    std::int16_t lineNumb = 0;  // the text line that holds the hot spot
    std::string param;          // the command's second parameter; empty for none

    // Replaces param by a copy of the text (null or empty: none).
    void setParam(const char* text);
    // The slot of the array that owns the button: cleared when the button
    // is deleted through its parent window, so the owner never deletes it twice.
    void setOwnerSlot(TMyHideButton** slot) { ownerSlot_ = slot; }

    void SetupWindow() override;
    void EvLButtonDown(uint modKeys, TPoint& point) override;
    const char* GetClassName() const override { return "TMyHideButton"; }

private:
    TMyHideButton** ownerSlot_ = nullptr;
};
