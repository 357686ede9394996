#pragma once
// The program's message box: dialog template 2 of the application's module
// with its caption, its text (static 101) and the label of its button 1
// taken from the message list, centred over the main window.

#include "platform/owl/button.h"
#include "platform/owl/dialog.h"
#include "platform/owl/static.h"

#include <cstdint>

class TMessDialog : public TDialog {
public:
    // Entries of the message list for the caption, the button label and the text.
    TMessDialog(TWindow* parent, int titleNo, int buttonNo, int textNo, TModule* module = nullptr);

    // A number outside the list, or an entry that is missing or empty,
    // leaves that part as the template has it.
    void SetupWindow() override;

    std::int16_t titleNo;
    std::int16_t buttonNo;
    std::int16_t textNo;

private:
    TStatic* text_;   // control 101, a child
    TButton* button_; // button 1, a child; it closes the box
};

// Moves a created dialog to the middle of the application's main window
// (by their sizes), keeping its size and z-order; nothing without a main window.
void centreOverMainWindow(TWindow& dialog);

// Runs a message box over `parent` modally, until its button (or Enter or
// Escape) closes it.
void MyMessageBox(TWindow* parent, int titleNo, int buttonNo, int textNo);
