#pragma once
// The controls' own look: a grey face, shaded frames and plain text drawn
// with the window's font. Texts are Windows-1252 bytes.

#include "platform/gdi/wingdi.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::owl::look {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(0, 0, 0);
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(128, 128, 128);
constexpr COLORREF kSelBack = RGB(0, 0, 128);
constexpr COLORREF kSelText = RGB(255, 255, 255);

void fill(HDC dc, const RECT& r, COLORREF c);
// A one-pixel outline inside r.
void outline(HDC dc, const RECT& r, COLORREF c);
// One-pixel edges: top and left in one colour, bottom and right in the other.
void bevel(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);

// The font controls use when none was given.
HFONT defaultFont();

// The label of a standard button (IDOK to IDNO) in the program's language,
// as its users' desktop showed it: Windows-1252 bytes, '&' before the
// mnemonic. Null for other ids.
const char* standardButtonLabel(int id);

// '&' marks the next character as the mnemonic and is not shown ("&&" is one '&').
std::string stripMnemonic(std::string_view text);
int textWidth(HDC dc, std::string_view text);
int lineHeight(HDC dc);
// Lines of at most `width` pixels, broken at blanks (a word longer than the
// width on a line of its own) and at CR, LF or CR LF.
std::vector<std::string> wrapLines(HDC dc, std::string_view text, int width);

enum class Align { Left, Centre, Right };
// Text in r with the DC's font, transparent; wrapped unless `singleLine`
// (a single line is centred vertically).
void drawText(HDC dc, const RECT& r, std::string_view text, Align align, bool singleLine, COLORREF color);

// cp1252 case folding for the case-insensitive comparisons of list boxes.
unsigned char upper(unsigned char c);
// True when `text` starts with `prefix`, case-insensitively.
bool startsWithNoCase(std::string_view text, std::string_view prefix);
int compareNoCase(std::string_view a, std::string_view b);

} // namespace platform::owl::look
