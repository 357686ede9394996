/*
 * Builds the program's resources in memory instead of loading them from a resource file. Small
 * helpers copy their arguments into template structures, one function describes each dialog in
 * dialog units, and build collects strings, dialogs, cursors, icon and accelerators under their
 * ids. The numbers tie this data to the dialog classes, which find a template by its id and a
 * control by its item id, so both sides have to change together.
 */
#include "main/resources.h"

#include "platform/win/styles.h"

namespace vexmoor {

namespace {

using platform::win::DialogItem;
using platform::win::DialogTemplate;

// Control styles of the templates.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The low style bits depend on the control class: 0x1 means default button on a button, centred
// text on a static and notifications on a list box.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD LBS_NOTIFY = 0x1;

// Items with id -1 are not meant to be looked up. An empty text makes TDialog::Create leave the
// control's title alone.
DialogItem item(const char* cls, int id, DWORD style, int x, int y, int cx, int cy, const char* text = "") {
    DialogItem d;
    d.className = cls;
    d.text = text;
    d.id = id;
    d.style = style;
    d.x = x;
    d.y = y;
    d.cx = cx;
    d.cy = cy;
    return d;
}

DialogTemplate dialog(const char* cls, const char* face, int points, DWORD style, int x, int y, int cx,
                      int cy, std::vector<DialogItem> items) {
    DialogTemplate t;
    t.className = cls;
    t.fontFace = face;
    t.fontPoints = points;
    t.style = style;
    t.x = x;
    t.y = y;
    t.cx = cx;
    t.cy = cy;
    t.items = std::move(items);
    return t;
}

// The loading notice: a centred text in a frame of shaded lines.
DialogTemplate loadingNotice() {
    // Four shades frame the text: they span x 5 to 202 and y 2 to 14, around item 101, which
    // TStartupDialog fills.
    return dialog("bordlg", "Times New Roman", 12, 0x90c000c0, 43, 53, 205, 15,
                  {
                      item("BorShade", -1, kChild | 0x4, 5, 2, 197, 2),
                      item("BorShade", -1, kChild | 0x4, 5, 12, 196, 2),
                      item("BorShade", -1, kChild | 0x5, 5, 2, 1, 11),
                      item("BorShade", -1, kChild | 0x5, 201, 2, 1, 11),
                      item("BorStatic", 101, kChild | 0x1, 9, 3, 189, 9),
                  });
}

// The start-up error box and the stored windows' message box.
DialogTemplate messageBox() {
    // Button 1 and text 101 carry no words here; TMessageDialog sets both from the message list.
    return dialog("bordlg", "MS Sans Serif", 8, 0x90c800c0, 31, 57, 189, 66,
                  {
                      item("BUTTON", 1, kChild | WS_TABSTOP | BS_PUSHBUTTON, 69, 46, 50, 14),
                      item("BorShade", -1, kChild | 0x8001, 4, 4, 182, 37),
                      item("STATIC", 101, kChild | WS_GROUP | SS_LEFT, 8, 9, 175, 29),
                  });
}

// The exit question.
DialogTemplate exitQuestion() {
    // In a TDialog, button 1 or Enter closes with result 1, and button 2 or Escape with result 2.
    return dialog("bordlg", "MS Sans Serif", 8, 0x90c000c0, 74, 82, 151, 56,
                  {
                      item("BorShade", -1, kChild | 0x2, 0, 32, 152, 1),
                      item("STATIC", 125, kChild | WS_GROUP | SS_CENTER, 7, 7, 137, 17),
                      item("BorShade", -1, kChild | 0x8001, 4, 4, 143, 22),
                      item("BUTTON", 1, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 21, 37, 50, 14),
                      item("BUTTON", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, 80, 37, 50, 14),
                  });
}

// The atlas lists: a search field over a list.
DialogTemplate atlasLists() {
    // From top to bottom the field covers y 3 to 15, the list 19 to 126 and the buttons 129 to
    // 143, inside a height of 147.
    return dialog(
        "bordlg", "MS Sans Serif", 8, 0x90c800c0, 61, 51, 171, 147,
        {
            item("EDIT", 102, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 3, 162, 12),
            item("LISTBOX", 101, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 4, 19, 162, 107),
            item("BUTTON", 1, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 129, 60, 14),
            item("BUTTON", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, 91, 129, 60, 14),
        });
}

// The print-progress box of printing.
DialogTemplate printProgress() {
    // Leaving out WS_VISIBLE hides an item. Items 104 and -1 share the line at y 8, and 103 and
    // 102 the one at y 24, so only one of each pair should be visible at a time.
    constexpr DWORD hidden = WS_CHILD | SS_CENTER;
    constexpr DWORD shown = kChild | SS_CENTER;
    DialogTemplate t =
        dialog("", "", 0, 0x90c80080, 83, 53, 130, 60,
               {
                   item("BUTTON", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, 46, 40, 40, 14, "Cancelar"),
                   item("STATIC", 104, hidden, 0, 8, 130, 8, "Now printing Page %d of"),
                   item("STATIC", -1, shown, 0, 8, 130, 8, "Imprimindo agora "),
                   item("STATIC", 101, shown, 0, 16, 130, 8, "'%s' em"),
                   item("STATIC", 103, hidden, 0, 24, 130, 8, ""),
                   item("STATIC", 102, shown, 0, 24, 130, 8, "%s em %s"),
               });
    t.caption = "Imprimir";
    return t;
}

platform::win::ResourceSet build() {
    platform::win::ResourceSet r;
    // Accented letters are single-byte hex escapes. The literal is split after \xED because the d
    // and e that follow are hex digits and would be read as part of the escape.
    r.strings = {
        {1, "Korvelanta"},
        {2, "O.K."},
        {3, "Configure o seu v\xED"
            "deo para uma resolu\xE7\xE3o m\xEDnima de 800x600 com 32.000 cores para rodar Korvelanta."},
        {4, "Arquivos n\xE3o encontrados. Por favor reinstale o programa"},
        {5, "Por favor insera o CD-ROM Korvelanta Vasta no drive de CD-ROM e rode o programa de novo"},
        {6, "Carregando o programa. Aguarde por favor ..."},
    };
    r.dialogs = {
        {1, loadingNotice()}, {2, messageBox()},        {3, exitQuestion()},
        {4, atlasLists()},    {32599, printProgress()},
    };
    // The bounds match the ids for which cursorPicture has a picture; another id would store an
    // empty one.
    for (int id = 1; id <= 6; ++id)
        r.cursors[id] = cursorPicture(id);
    r.icons[1] = iconPicture();
    // Both entries use the Enter key as a virtual key code, and the Shift flag tells them apart:
    // Enter moves to the next field, Shift+Enter to the previous one.
    r.accelerators[1] = {
        {FVIRTKEY, VK_RETURN, CM_NEXTENTER},
        {FVIRTKEY | FSHIFT, VK_RETURN, CM_PREVENTER},
    };
    return r;
}

} // namespace

const platform::win::ResourceSet& resources() {
    // The first call builds the set and later calls return the same object, so pointers into its
    // templates, such as the class name TDialog hands out, stay valid.
    static const platform::win::ResourceSet set = build();
    return set;
}

} // namespace vexmoor
