#pragma once
// The program's two dialogs: the modeless loading notice and the start-up
// error box. Both take their texts from the message list and centre
// themselves over the main window.

#include "platform/owl/button.h"
#include "platform/owl/dialog.h"
#include "platform/owl/static.h"

#include <cstdint>

class TStartupDialog : public TDialog {
public:
    explicit TStartupDialog(TWindow* parent);
    void SetupWindow() override;

    TStatic* text; // control 101, a child
};

class TMessageDialog : public TDialog {
public:
    // Indexes into the message list of caption, button text and text.
    TMessageDialog(TWindow* parent, std::int16_t caption, std::int16_t button, std::int16_t message);
    void SetupWindow() override;

    TStatic* text;   // control 101, a child
    TButton* button; // push button 1, a child; it closes the box
    std::int16_t captionIndex;
    std::int16_t buttonIndex;
    std::int16_t textIndex;
};

// Moves a dialog to the middle of the application's main window, keeping
// its size and place in the stacking order.
void centreOverMainWindow(TWindow& dialog);
