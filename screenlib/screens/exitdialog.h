#pragma once
// TExitDialog: the exit question, dialog template 3 of the application's
// module: a text (static 125), OK (1) and Cancel (2). With the object base
// open its caption, text and button labels are numbered texts 159, 158, 126
// and 127; it is centred over the main window. Execute gives IDOK or
// IDCANCEL.

#include "platform/owl/dialog.h"

class TButton;
class TStatic;

class TExitDialog : public TDialog {
public:
    static constexpr int kTemplate = 3;
    static constexpr int kTextId = 125;

    explicit TExitDialog(TWindow* parent, TResId resId = kTemplate, TModule* module = nullptr);
    void SetupWindow() override;

private:
    TStatic* text_;   // a child
    TButton* ok_;     // a child
    TButton* cancel_; // a child
};
