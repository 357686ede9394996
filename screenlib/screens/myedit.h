#pragma once
// Input fields placed by code: an edit field and a combo box on which Enter
// moves the focus to the next field with a tab stop and Shift+Enter to the
// previous one, around the ring of the parent's children. They translate
// those keys with accelerator table 1 of their module (the program's); a
// module without that table leaves them to the library's own copy.
//
// The edit field also selects its text on gaining the focus, so that the
// first key typed replaces it.

#include "platform/owl/combobox.h"
#include "platform/owl/edit.h"

#include <cstdint>
#include <memory>
#include <string>

class TFont;

enum : unsigned {
    CM_PREVENTER = 101, // Shift+Enter
    CM_NEXTENTER = 102, // Enter
};

// Table 1 of the field's module, else the library's copy.
bool TranslateFieldKeys(TWindow& field, MSG& msg);
// The focus to the first sibling after (forward) or before `field` in the
// ring whose style has WS_TABSTOP and that has a screen window; the walk
// may end at `field` itself. Nothing happens when no window qualifies.
void MoveFieldFocus(TWindow& field, bool forward);

// The number the field's text (its first 255 characters) begins with, read
// like the run-time library's decimal conversion: leading blanks, an
// optional sign, digits up to the first other character, 0 without a digit.
// Limited to the 16-bit range the panels keep numbers in.
std::int16_t fieldNumber(const TWindow& field);
// The field's text, at most 255 characters.
std::string fieldText(const TWindow& field);
// Selects the field's whole text (up to 255 characters) and gives it the
// focus; nothing for a field without a screen window.
void selectAllAndFocus(TEdit* field);
// The font of the input fields placed by code: "MS Sans Serif" of character
// height 10, normal weight, variable pitch, Swiss family, ANSI characters,
// character output precision and proof quality. The panel that makes it owns
// it; the fields borrow it.
std::unique_ptr<TFont> makeFieldFont();

class TMyEdit : public TEdit {
public:
    // textLimit counts the terminating NUL.
    TMyEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, uint textLimit,
            int multiline, TModule* module = nullptr);

    void NextTab() { MoveFieldFocus(*this, true); }
    void PrevTab() { MoveFieldFocus(*this, false); }

    bool PreProcessMsg(MSG& msg) override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;
    void EvSetFocus(HWND lostFocus) override;
};

class TMyComboBox : public TComboBox {
public:
    TMyComboBox(TWindow* parent, int id, int x, int y, int w, int h, uint32 style, uint textLimit,
                TModule* module = nullptr);

    void NextTab() { MoveFieldFocus(*this, true); }
    void PrevTab() { MoveFieldFocus(*this, false); }

    // Keys typed in the edit part reach this too: it is the part's parent.
    bool PreProcessMsg(MSG& msg) override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;
};
