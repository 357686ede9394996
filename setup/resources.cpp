/*
 * Builds two resource sets in code, one per program. item() fills a single control, text() and
 * button() preset its style, and dialog() gathers the controls into a template with the shared
 * font and style; one function per dialog then lays them out. The icons are drawn once into static
 * character grids, from which the sets take their rows. The build functions bind templates and
 * icons to the header's ids, and the control ids must match those the dialog classes set texts
 * for.
 */
#include "setup/resources.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/owl/control.h"
#include "platform/win/styles.h"

namespace setup {

namespace {

using platform::win::DialogItem;
using platform::win::DialogTemplate;
using platform::win::IconResource;

constexpr DWORD kDialogStyle = 0x90c000c0; // pop-up, visible, caption, modal frame, own font
constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;
constexpr DWORD kShadeLine = 0x2;

// Positions and sizes are in dialog units, which scale with the dialog's font, so a new font in
// dialog() resizes the layouts too. -1 is the customary id of a control that is not looked up
// later.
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

// WS_GROUP makes the label start a new group, so the arrow keys do not cross it. Without
// WS_TABSTOP, Tab passes it over.
DialogItem text(int id, DWORD align, int x, int y, int cx, int cy) {
    return item("STATIC", id, kVisible | WS_GROUP | align, x, y, cx, cy);
}

// The size is fixed at 50 by 14, so the gaps in a row follow from x alone: in questionDialog the
// first button ends at 21 + 50 = 71 and the second starts at 80.
DialogItem button(int id, bool isDefault, int x, int y, const char* label) {
    return item("BUTTON", id, kVisible | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y,
                50, 14, label);
}

// The controls keep the order of the list, which in a Windows dialog is also the Tab order.
DialogTemplate dialog(const char* cls, int x, int y, int cx, int cy, std::vector<DialogItem> items) {
    DialogTemplate t;
    t.className = cls;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.style = kDialogStyle;
    t.x = x;
    t.y = y;
    t.cx = cx;
    t.cy = cy;
    t.items = std::move(items);
    return t;
}

DialogTemplate folderDialog() {
    return dialog("bordlg", 10, 120, 198, 135,
                  {
                      text(113, SS_CENTER, 18, 5, 161, 8),
                      text(114, SS_LEFT, 4, 23, 65, 10),
                      item("EDIT", 101, kVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 35, 189, 12),
                      text(115, SS_CENTER, 8, 54, 184, 9),
                      text(116, SS_CENTER, 11, 74, 179, 24),
                      button(IDOK, true, 43, 115, "OK"),
                      button(IDCANCEL, false, 106, 114, "Cancel"),
                  });
}

DialogTemplate copyDialog() {
    // The progress gauge is added by the dialog itself.
    constexpr DWORD kShownPath = kVisible | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL;
    // The edits only show paths: WS_DISABLED keeps focus and typing out of them. The band from 59
    // (47 + 12) down to the shade line at 92 stays free.
    return dialog("bordlg", 10, 120, 189, 114,
                  {
                      item("EDIT", 101, kShownPath, 4, 16, 181, 12),
                      item("EDIT", 102, kShownPath, 4, 47, 181, 12),
                      item("BorShade", -1, kVisible | kShadeLine, 0, 92, 189, 3),
                      text(117, SS_LEFT, 4, 4, 45, 10),
                      text(118, SS_LEFT, 4, 35, 60, 9),
                      button(IDCANCEL, false, 69, 97, "&Cancel"),
                  });
}

DialogTemplate successDialog() {
    return dialog("bordlg", 10, 138, 213, 99,
                  {
                      text(119, SS_LEFT, 14, 6, 184, 10),
                      text(120, SS_CENTER, 12, 26, 189, 9),
                      text(121, SS_CENTER, 11, 36, 190, 22),
                      button(IDOK, true, 80, 80, "OK"),
                  });
}

DialogTemplate notInstalledDialog() {
    return dialog("bordlg", 10, 131, 144, 78,
                  {
                      text(123, SS_CENTER, 7, 10, 131, 19),
                      text(124, SS_CENTER, 22, 38, 101, 10),
                      button(IDOK, true, 47, 60, "OK"),
                  });
}

// The buttons carry IDYES and IDNO, so a caller must compare the result with those and not with
// IDOK.
DialogTemplate questionDialog() {
    return dialog("bordlg", 10, 120, 151, 92,
                  {
                      text(125, SS_CENTER, 7, 10, 137, 32),
                      text(126, SS_CENTER, 7, 53, 137, 10),
                      button(IDYES, true, 21, 75, "&Yes"),
                      button(IDNO, false, 80, 75, "&No"),
                  });
}

// The removal's status dialog; the two programs differ in the dialog class
// and the label's id.
DialogTemplate removalDialog(const char* cls, int labelId, int y) {
    // There is no button, so ending the dialog is left to the code that runs it.
    return dialog(cls, 10, y, 189, 52,
                  {
                      item("STATIC", labelId, kVisible | WS_BORDER | SS_CENTER, 63, 4, 63, 10),
                      text(102, SS_LEFT, 4, 18, 74, 10),
                      item("EDIT", 101, kVisible | WS_BORDER | ES_AUTOHSCROLL, 4, 32, 181, 12),
                  });
}

DialogTemplate licenceDialog() {
    // "#101" is the Windows notation for a resource with a numeric id, here kLicenceIcon; the two
    // must change together.
    return dialog(
        "bordlg", 10, 98, 293, 181,
        {
            item("STATIC", -1, kVisible | SS_ICON, 3, 4, 20, 20, "#101"),
            text(110, SS_LEFT, 30, 6, 257, 17),
            item("LISTBOX", 101, kVisible | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 4, 30, 284, 98),
            text(111, SS_LEFT, 6, 134, 281, 8),
            text(112, SS_LEFT, 6, 145, 281, 8),
            button(IDOK, true, 89, 165, "OK"),
            button(IDCANCEL, false, 154, 165, "Cancel"),
        });
}

DialogTemplate confirmDialog() {
    // The ids 101 to 103, IDOK and IDCANCEL are the ones TStartDialog pairs with its messages.
    DialogTemplate t = dialog("", 10, 120, 169, 64,
                              {
                                  text(101, SS_CENTER, 4, 4, 162, 10),
                                  text(102, SS_CENTER, 4, 17, 162, 10),
                                  text(103, SS_CENTER, 4, 31, 162, 10),
                                  button(IDOK, true, 32, 45, "OK"),
                                  button(IDCANCEL, false, 86, 45, "Cancel"),
                              });
    return t;
}

// Icon pictures drawn from simple shapes into rows of '#' (black), '.'
// (white) and ' ' (transparent); the rows live as long as the program.
class IconPicture {
public:
    explicit IconPicture(int size) : rows_(static_cast<std::size_t>(size), std::string(size, ' ')) {}
    void set(int x, int y, char c) {
        // Points outside the grid are ignored, so shapes may overrun the edge. y is tested before
        // rows_[y] is read for the width.
        if (y >= 0 && y < static_cast<int>(rows_.size()) && x >= 0 && x < static_cast<int>(rows_[y].size()))
            rows_[y][x] = c;
    }
    IconResource resource() const {
        IconResource r;
        r.width = static_cast<int>(rows_.size());
        r.height = r.width;
        // c_str() points into rows_, so the pointer holds only while the picture is neither
        // changed nor destroyed. Call this on the finished static picture, not on the local one
        // being drawn.
        for (const std::string& row : rows_)
            r.rows.push_back(row.c_str());
        return r;
    }
    int size() const { return static_cast<int>(rows_.size()); }

private:
    std::vector<std::string> rows_;
};

// A wheel: a white disc in a black ring, with twelve spokes.
const IconPicture& wheelPicture() {
    static const IconPicture picture = [] {
        IconPicture p(32);
        // The centre of pixels 0 to 31 lies between 15 and 16, which keeps the disc symmetric.
        const double c = 15.5;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const double r = std::hypot(x - c, y - c);
                // Pixel (1, 15) is 14.51 from the centre and falls in the black ring; (0, 15) is
                // 15.51 away and stays transparent.
                if (r <= 15.5)
                    p.set(x, y, r >= 13.5 || r <= 2.5 ? '#' : '.');
            }
        for (int spoke = 0; spoke < 12; ++spoke) {
            const double a = spoke * 3.14159265358979 / 6;
            // Half-pixel steps leave no gaps along a spoke. Spoke 0 runs along row 16 from x = 19
            // (18.5 rounded up) to x = 29, where it meets the ring.
            for (double r = 3; r < 13.5; r += 0.5)
                p.set(static_cast<int>(std::lround(c + r * std::cos(a))),
                      static_cast<int>(std::lround(c + r * std::sin(a))), '#');
        }
        return p;
    }();
    return picture;
}

// A sheet of text: a white page with a black edge and lines of writing.
const IconPicture& sheetPicture() {
    static const IconPicture picture = [] {
        IconPicture p(32);
        for (int y = 2; y < 30; ++y)
            for (int x = 6; x < 26; ++x)
                p.set(x, y, x == 6 || x == 25 || y == 2 || y == 29 ? '#' : '.');
        // The step of 3 alternates even and odd rows, so long lines (x 9 to 22) and short ones (x
        // 9 to 18) take turns, seven in all from y = 6 to 24.
        for (int y = 6; y < 27; y += 3)
            for (int x = 9; x < (y % 2 ? 19 : 23); ++x)
                p.set(x, y, '#');
        return p;
    }();
    return picture;
}

// The dialog ids of the two programs overlap (1 is both kFolderDialog and kConfirmDialog), so
// their templates must stay in separate sets.
platform::win::ResourceSet buildInstall() {
    platform::win::ResourceSet r;
    r.dialogs = {
        {kFolderDialog, folderDialog()},     {kCopyDialog, copyDialog()},
        {kSuccessDialog, successDialog()},   {kNotInstalledDialog, notInstalledDialog()},
        {kQuestionDialog, questionDialog()}, {kInstallRemovalDialog, removalDialog("bordlg", 127, 154)},
        {kLicenceDialog, licenceDialog()},
    };
    r.icons[kFrameIcon] = wheelPicture().resource();
    r.icons[kLicenceIcon] = sheetPicture().resource();
    return r;
}

platform::win::ResourceSet buildUninst() {
    platform::win::ResourceSet r;
    r.dialogs = {
        {kConfirmDialog, confirmDialog()},
        {kUninstRemovalDialog, removalDialog("", 104, 154)},
    };
    r.icons[kFrameIcon] = wheelPicture().resource();
    return r;
}

} // namespace

const platform::win::ResourceSet& installResources() {
    // The picture statics are complete before this set is, so they are destroyed after it and the
    // row pointers taken from them outlast it.
    static const platform::win::ResourceSet set = buildInstall();
    return set;
}

const platform::win::ResourceSet& uninstResources() {
    static const platform::win::ResourceSet set = buildUninst();
    return set;
}

} // namespace setup
