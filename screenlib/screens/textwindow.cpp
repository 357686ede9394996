#include "screenlib/screens/textwindow.h"

#include "platform/owl/clipboard.h"
#include "platform/owl/dc.h"
#include "platform/owl/gdiobject.h"
#include "platform/owl/windowdc.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/base/base.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/hidebutton.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/base/topiclayout.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/window_textform.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Buttons of a page menu that the text window hides with the menu.
constexpr int kMenuExtraButtons[] = {24103, 24104};

// The colours a text window gives every topic it shows; entry 9 is the
// one that mode 1 (and printing) makes black.
void setColors(HelpTopic& t, bool blackText) {
    ColorTable* table = t.colorTable();
    if (!table)
        return;
    struct Entry {
        int index, r, g, b;
    };
    static constexpr Entry kEntries[] = {
        {13, 156, 154, 154}, {6, 54, 232, 255}, {11, 250, 250, 30}, {14, 71, 237, 48}};
    auto set = [&](int i, int r, int g, int b) {
        if (ColorDef* c = table->getColorDef(i)) {
            c->red = static_cast<std::int16_t>(r);
            c->green = static_cast<std::int16_t>(g);
            c->blue = static_cast<std::int16_t>(b);
        }
    };
    for (const Entry& e : kEntries)
        set(e.index, e.r, e.g, e.b);
    const int v = blackText ? 0 : 255;
    set(9, v, v, v);
}

// Lays the topic out and gives its lines the topic's tables.
TMyStringList* layOut(HelpTopic& t, int left, int width, HDC dc) {
    TMyStringList* l = t.formatText(left, width, dc);
    if (l) {
        l->setColorTable(t.colorTable());
        l->setFontTable(t.fontTable());
        l->setTabs(t.tabs());
    }
    return l;
}

// Where a child window lies in its parent.
TRect rectOf(const TWindow& w) {
    return TRect(w.Attr.X, w.Attr.Y, w.Attr.X + w.Attr.W, w.Attr.Y + w.Attr.H);
}

void selectPalette(TDC& dc) {
    if (TPalette* pal = programState().palettes.sysPalette) {
        dc.SelectObject(*pal);
        dc.RealizePalette();
    }
}

} // namespace

TMyTextWindow::TMyTextWindow(TWindow* parent, const char* title, TModule* module)
    : TMyTextBaseWindow(parent, title, module), textRect(0, 0, Attr.W, Attr.H) {}

TMyTextWindow::TMyTextWindow(StreamingCtor s) : TMyTextBaseWindow(s) {}

TMyTextWindow::~TMyTextWindow() {
    forgetButtons();
    // The topics take their hot-spot buttons with them.
    appended_.clear();
    linesOfAll_.reset();
    lines = nullptr;
    topic.reset();
    Destroy();
}

void TMyTextWindow::forgetButtons() {
    linkButtons = nullptr;
    linkCount = 0;
}

// --- what is shown

void TMyTextWindow::getNewTopic(const char* name, int mode) {
    forgetButtons();
    linesOfAll_.reset();
    lines = nullptr;
    forgetPages();
    appended_.clear();
    topic.reset();
    firstLine = 0;
    if (name && *name && programState().BASE) {
        TScreenDC dc;
        topic = programState().BASE->getHelpTopic(name);
        if (topic) {
            setColors(*topic, mode == 1);
            if (!topic->lines()) {
                TMyStringList* l = layOut(*topic, textRect.left, textRect.Width(), dc);
                // Too tall: narrower by a scroll bar's width.
                if (l && l->getAllSize() > textRect.Height())
                    layOut(*topic, textRect.left, textRect.Width() - GetSystemMetrics(SM_CXVSCROLL), dc);
            }
            lines = topic->lines();
        }
    }
    afterChange();
    drawPage();
}

void TMyTextWindow::addTopic(const char* name, int mode) {
    if (name && *name && programState().BASE) {
        TScreenDC dc;
        if (std::unique_ptr<HelpTopic> t = programState().BASE->getHelpTopic(name)) {
            setColors(*t, mode == 1);
            if (!t->lines())
                layOut(*t, textRect.left, textRect.Width() - 1, dc);
            if (topic) {
                appended_.push_back(std::move(t));
                joinLines();
            } else {
                topic = std::move(t);
                lines = topic->lines();
                forgetPages();
            }
        }
    }
    afterChange();
    drawPage();
}

void TMyTextWindow::joinLines() {
    auto all = std::make_unique<TMyStringList>();
    auto copy = [&](const HelpTopic& t) {
        const TMyStringList* l = t.lines();
        for (const TMyString* s = l ? l->first() : nullptr; s; s = s->next) {
            auto* c = new TMyString(s->text.c_str(), s->width, s->height);
            c->colorTable = s->colorTable;
            c->fontTable = s->fontTable;
            c->tabs = s->tabs;
            c->imageList = s->imageList;
            all->addStr(c);
        }
    };
    copy(*topic);
    for (const auto& t : appended_)
        copy(*t);
    linesOfAll_ = std::move(all);
    lines = linesOfAll_.get();
    forgetPages();
}

void TMyTextWindow::afterChange() {
    if (lines && overflowsFrom(0)) {
        firstLine = 0;
        EnableMenu();
        testMenuButton();
    } else {
        DisableMenu();
    }
}

void TMyTextWindow::setButton() {
    if (!topic)
        return;
    linkButtons = topic->buttons();
    linkCount = static_cast<std::int16_t>(topic->numbButtons());
    for (int i = 0; linkButtons && i < linkCount; ++i) {
        TMyHideButton* b = linkButtons[i];
        if (!b)
            continue;
        b->SetParent(this);
        b->target = this;
        if (HWindow && !b->HWindow)
            b->Create();
    }
    drawPage();
}

char* TMyTextWindow::GetTextClip() const {
    if (!lines)
        return nullptr;
    std::size_t size = 0;
    for (const TMyString* l = lines->first(); l; l = l->next)
        size += l->text.size() + 2;
    if (size == 0)
        return nullptr;
    char* out = new char[size + 1];
    std::size_t pos = 0;
    for (const TMyString* l = lines->first(); l; l = l->next) {
        l->GetTextClip(out, size, pos);
        out[pos++] = '\r';
        out[pos++] = '\n';
    }
    out[pos] = '\0';
    return out;
}

bool TMyTextWindow::copyToClipboard() {
    std::unique_ptr<char[]> text(GetTextClip());
    if (!text || !HWindow)
        return false;
    TClipboard clip(HWindow);
    return clip.EmptyClipboard() && clip.SetText(text.get());
}

// --- paging

int TMyTextWindow::fitCount(int from) const {
    if (!lines)
        return 0;
    const int height = textRect.Height();
    int sum = 0, n = 0;
    for (const TMyString* l = lines->getString(from); l; l = l->next) {
        sum += l->height;
        if (sum > height)
            break;
        ++n;
    }
    return n;
}

void TMyTextWindow::testMenuButton() {
    if (!pageMenu)
        return;
    const int before = firstLine > 0;
    if (!before)
        firstLine = 0;
    SetEnabledMenu(before, CM_PAGE_UP);
    SetEnabledMenu(before, CM_LINE_UP);
    if (lines) {
        const int after = overflowsFrom(firstLine);
        SetEnabledMenu(after, CM_PAGE_DOWN);
        SetEnabledMenu(after, CM_LINE_DOWN);
    }
}

bool TMyTextWindow::PreProcessMsg(MSG& msg) {
    if (TMyTextBaseWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    switch (msg.wParam) {
    // The name is the queue's copy, gone once this message is handled: the
    // parent gets a copy of its own.
    case CM_LINK_JUMP:
        if (Parent)
            Parent->PostTextMessage(WM_COMMAND, CM_GOTO_INFO, reinterpret_cast<const char*>(msg.lParam));
        return true;
    case CM_LINK_SHOW:
        if (Parent)
            Parent->PostTextMessage(WM_COMMAND, CM_LINK_SHOW, reinterpret_cast<const char*>(msg.lParam));
        return true;
    case CM_PAGE_DOWN:
        if (lines) {
            // The line that overflows becomes the first; when all the rest
            // fit, the page stays.
            const int n = fitCount(firstLine);
            if (firstLine + n < lines->count())
                firstLine = static_cast<std::int16_t>(firstLine + n);
            drawPage();
        }
        testMenuButton();
        return true;
    case CM_PAGE_UP:
        if (lines) {
            const int height = textRect.Height();
            int sum = 0, n = 0;
            bool overflow = false;
            for (const TMyString* l = lines->getString(firstLine); l; l = n < firstLine ? l->prev : nullptr) {
                sum += l->height;
                if (sum > height) {
                    overflow = true;
                    break;
                }
                ++n;
            }
            firstLine = overflow ? static_cast<std::int16_t>(std::max(firstLine - n, 0)) : 0;
            drawPage();
        }
        testMenuButton();
        return true;
    case CM_LINE_DOWN:
        if (lines && overflowsFrom(firstLine))
            ++firstLine;
        drawPage();
        testMenuButton();
        return true;
    case CM_LINE_UP:
        if (firstLine != 0) {
            --firstLine;
            drawPage();
            testMenuButton();
        }
        return true;
    default:
        return false;
    }
}

// --- drawing

void TMyTextWindow::SetupWindow() {
    TMyTextBaseWindow::SetupWindow();
    for (TWindow* c : Children())
        if (auto* m = dynamic_cast<TMyMenu*>(c)) {
            pageMenu = m;
            break;
        }
}

void TMyTextWindow::drawLines(HDC dc) {
    if (!lines)
        return;
    const int height = textRect.Height();
    TPoint at(textRect.left, textRect.top);
    for (TMyString* l = lines->getString(firstLine); l; l = l->next) {
        if ((at.y - textRect.top) + l->height > height)
            break;
        l->draw(dc, at);
    }
}

void TMyTextWindow::drawPage() {
    if (composed && background) {
        {
            TMemoryDC dst, src;
            selectPalette(dst);
            dst.SelectObject(*composed);
            src.SelectObject(*background);
            dst.BitBlt(textRect, src, textRect.TopLeft(), SRCCOPY);
            drawLines(dst);
        }
        Invalidat();
    } else if (HWindow) {
        InvalidateRect(textRect, false);
    }
    setButtonPos(firstLine);
}

void TMyTextWindow::Draw(TDC& dc, TRect& rect, int) {
    if (!copyComposed(dc, rect))
        return;
    if (lines && !background)
        drawLines(dc);
}

void TMyTextWindow::setButtonPos(int first) {
    if (!linkButtons || !lines)
        return;
    // The tops of the lines on the page, from `first`.
    std::vector<int> tops;
    const int height = textRect.Height();
    int y = textRect.top;
    for (const TMyString* l = lines->getString(first); l; l = l->next) {
        if ((y - textRect.top) + l->height > height)
            break;
        tops.push_back(y);
        y += l->height;
    }
    for (int i = 0; i < linkCount; ++i) {
        TMyHideButton* b = linkButtons[i];
        if (!b)
            continue;
        const int line = b->lineNumb - first;
        if (line < 0 || line >= static_cast<int>(tops.size())) {
            b->Show(SW_HIDE);
            continue;
        }
        b->MoveWindow(b->Attr.X, tops[static_cast<std::size_t>(line)] + 4, b->Attr.W, b->Attr.H);
        b->Show(SW_SHOW);
    }
}

// --- the page menu

void TMyTextWindow::EnableMenu() {
    if (!pageMenu)
        return;
    pageMenu->Show(SW_SHOW);
    if (!(pageMenu->flags & MW_OWN_PICTURE) && HWindow)
        InvalidateRect(rectOf(*pageMenu), true);
}

void TMyTextWindow::DisableMenu() {
    if (!pageMenu)
        return;
    for (int id : kMenuExtraButtons)
        if (TMyButton* b = pageMenu->ButtonWithId(id))
            b->Show(SW_HIDE);
    pageMenu->Show(SW_HIDE);
    if (HWindow)
        InvalidateRect(rectOf(*pageMenu), true);
}

void TMyTextWindow::SetShowMenu(int show, int id) {
    if (!pageMenu)
        return;
    TMyButton* b = pageMenu->ButtonWithId(id);
    if (!b)
        return;
    if (show == SW_SHOW) {
        b->Show(SW_SHOW);
        b->BringWindowToTop();
        b->Invalidat();
    } else {
        b->Show(SW_HIDE);
        if (pageMenu->HWindow)
            pageMenu->InvalidateRect(rectOf(*b), true);
    }
}

void TMyTextWindow::SetEnabledMenu(int enable, int id) {
    if (!pageMenu)
        return;
    TMyButton* b = pageMenu->ButtonWithId(id);
    if (!b)
        return;
    if (!enable && b == programState().hot.selButton) {
        TPoint p(1, 1);
        pageMenu->unselBut(0, p, 0);
        if (b->pressed)
            b->CancelPressed(p);
        b->repeating = 0;
        b->repeatDelay = 0;
    }
    b->SetEnabled(enable);
    b->copyStateFaces();
}

void TMyTextWindow::SetStateMenu(int state, int id) {
    if (!pageMenu)
        return;
    if (TMyButton* b = pageMenu->ButtonWithId(id))
        b->SetState(state);
}

// --- printing

void TMyTextWindow::reFormat(TDC& dc, int printing) {
    if (!topic)
        return;
    // The layout deletes the hot-spot buttons.
    forgetButtons();
    auto lay = [&](HelpTopic& t) {
        if (printing)
            layOut(t, 0, printpage::printableArea(dc).Width() - kPrintNarrower, dc);
        else
            layOut(t, textRect.left, textRect.Width() - 1, dc);
        setColors(t, printing == 1);
    };
    lay(*topic);
    for (const auto& t : appended_)
        lay(*t);
    forgetPages();
    if (appended_.empty())
        lines = topic->lines();
    else
        joinLines();
    if (!printing) {
        afterChange();
        setButton();
    }
}

void TMyTextWindow::forgetPages() {
    pageStarts_.clear();
    printNext = nullptr;
}

int TMyTextWindow::getMaxPage(TDC& dc, std::uint32_t& height, int lead, int reserve) {
    forgetPages();
    lead = std::max(lead, 0);
    std::int64_t total = lead;
    const int count = lines ? lines->count() : 0;
    for (const TMyString* l = count ? lines->first() : nullptr; l; l = l->next)
        total += std::max<int>(l->height, 0);
    height = static_cast<std::uint32_t>(std::min<std::int64_t>(total, UINT32_MAX));
    if (count == 0) {
        if (lead > 0)
            pageStarts_.push_back(0);
        return printedPages();
    }
    // The pane's fitting rule: a run of lines fits while the sum of their
    // heights does not exceed the page body's height.
    const std::int64_t body = printpage::usablePageHeight(dc, reserve);
    const TMyString* l = lines->first();
    int index = 0;
    std::int64_t used = lead;
    bool first = true;
    while (l) {
        pageStarts_.push_back(index);
        int n = 0;
        for (; l && used + std::max<int>(l->height, 0) <= body; l = l->next, ++n, ++index)
            used += std::max<int>(l->height, 0);
        if (n == 0 && !(first && lead > 0)) {
            // Taller than a page: alone on its page, cut at the foot.
            l = l->next;
            ++index;
        }
        used = 0;
        first = false;
    }
    return printedPages();
}

int TMyTextWindow::getMaxPage(TDC& dc, std::uint32_t& height) {
    const int pages = getMaxPage(dc, height, 0, kPrintTop);
    if (topic && topic->headerLine())
        height += static_cast<std::uint32_t>(std::max<int>(topic->headerLine()->height, 0));
    return pages;
}

void TMyTextWindow::PrintTitle(TDC& dc, int& y, TRect&) {
    if (!topic || !topic->headerLine())
        return;
    TPoint at(kPrintLeft, y);
    topic->headerLine()->draw(dc, at);
    y = at.y;
}

void TMyTextWindow::Print(TDC& dc, int page, int y, TRect& rect) {
    if (!lines)
        return;
    if (pageStarts_.empty()) {
        std::uint32_t height = 0;
        getMaxPage(dc, height);
    }
    const int pages = printedPages();
    if (page < 1 || page > pages)
        return;
    if (page > 1) {
        char number[16];
        std::snprintf(number, sizeof number, "- %2d -", page);
        TFont font("Times New Roman", -(dc.GetDeviceCaps(LOGPIXELSY) * 10 / 72), 0, 0, 0, 700);
        dc.SelectObject(font);
        dc.SetBkMode(TRANSPARENT);
        const int n = static_cast<int>(std::strlen(number));
        const TSize size = dc.GetTextExtent(number, n);
        dc.TextOut(rect.left + (rect.Width() - size.cx) / 2, kPageNumberY, number, n);
        dc.RestoreFont();
    }
    const int count = lines->count();
    const int from = std::min(pageStarts_[page - 1], count);
    const int to = page < pages ? std::min(pageStarts_[page], count) : count;
    TPoint at(kPrintLeft, y);
    TMyString* l = lines->getString(from);
    for (int i = from; i < to && l; ++i, l = l->next) {
        // A line taller than the page is cut at the foot of the sheet.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(TRect(rect.left, at.y, rect.right, std::max<int>(rect.bottom, at.y + 1)));
        l->draw(dc, at);
        dc.RestoreDC(saved);
    }
    printNext = page < pages ? lines->getString(to) : nullptr;
}

// --- stream and text form

void TMyTextWindow::Read(ipstream& is, std::uint32_t) {
    forgetButtons();
    appended_.clear();
    linesOfAll_.reset();
    lines = nullptr;
    topic.reset();
    firstLine = 0;
    pageMenu = nullptr;
    forgetPages();
    readGetBgBase(is);
    if (!is.good())
        return;
    const int l = static_cast<std::int32_t>(is.readWord32());
    const int t = static_cast<std::int32_t>(is.readWord32());
    const int r = static_cast<std::int32_t>(is.readWord32());
    const int b = static_cast<std::int32_t>(is.readWord32());
    textRect = TRect(l, t, r, b);
}

void TMyTextWindow::Write(opstream& os) const {
    writeGetBgBase(os);
    for (int v : {textRect.left, textRect.top, textRect.right, textRect.bottom})
        os.writeWord32(static_cast<std::uint32_t>(v));
}

std::optional<TTextFormFailure> TMyTextWindow::textForm(TTextForm& t) {
    static constexpr char kExpected[] = "the window parameters, then optionally the text area's x, y, w, h";
    return groupTextForm<TMyTextWindow, kExpected, TMyMenu>(t);
}

TMyTextWindow* TMyTextWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyTextWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    w->textRect = TRect(0, 0, w->Attr.W, w->Attr.H);
    int v[4] = {};
    const int start = pos;
    for (int& x : v) {
        int error = 0;
        x = getParInt(text, pos, error);
        if (error) {
            // Not all four: the whole window, and that is no error.
            pos = start;
            return w.release();
        }
    }
    w->textRect = TRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
    return w.release();
}
