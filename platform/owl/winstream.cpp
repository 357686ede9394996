#include "platform/owl/winstream.h"

#include "platform/debug.h"

#include <cstring>

namespace {

// context() value while siblings of a window are streamed.
constexpr int kSiblingContext = 0x5EB1;

std::int32_t low16(std::uint32_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}
std::uint32_t ext16(std::int32_t v) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(v)));
}

// An object pointer the window does not keep (module, scroller): a new
// object is deleted, a reference ignored.
void dropPointer(ipstream& is) {
    bool isNew = false;
    TStreamableBase* p = is.readObjectPointer(&isNew);
    if (isNew)
        delete p;
}

// A window read inside this one must have become a child of `owner`;
// otherwise nothing owns it.
void adopt(ipstream& is, TStreamableBase* p, bool isNew, TWindow* owner) {
    if (!isNew)
        return;
    auto* w = dynamic_cast<TWindow*>(p);
    if (!w || w->Parent != owner) {
        delete p;
        is.setFailed();
    }
}

bool isAncestorOrSelf(const TWindow* candidate, const TWindow* w) {
    for (const TWindow* p = candidate; p; p = p->Parent)
        if (p == w)
            return true;
    return false;
}

const TStreamableClass registration("TWindow", TStreamableWindow::build);

} // namespace

void registerWindowStreamClass() {
    registerStreamable("TWindow", TStreamableWindow::build);
}

void TStreamableWindow::readWindowBase(ipstream& is) {
    if (is.getVersion() != 0)
        is.readWord32();
    readWindowSection(is);
}

void TStreamableWindow::writeWindowBase(opstream& os) const {
    os.writeWord32(kSectionVersion);
    writeWindowSection(os);
}

TStreamableWindow::Attributes TStreamableWindow::current() const {
    return Attributes{Attr.Style, Attr.ExStyle, Attr.X, Attr.Y, Attr.W, Attr.H, GetBkgndColor()};
}

void TStreamableWindow::readFinished() {
    if (attributesRead_)
        asRead_ = current();
}

void TStreamableWindow::readWindowSection(ipstream& is) {
    const int context = is.context();
    attributesRead_ = false;
    const std::uint32_t saveFlags = is.readWord32();
    if (saveFlags & 1) {
        streamTop = true;
        return;
    }
    dropPointer(is); // module
    TResId title;
    is >> title;
    SetCaption(title.GetString());
    windowFlags = is.readWord32();
    if (!(windowFlags & kNoAttributes)) {
        Attr.Style = is.readWord32();
        Attr.ExStyle = is.readWord32();
        Attr.X = low16(is.readWord32());
        Attr.Y = low16(is.readWord32());
        Attr.W = low16(is.readWord32());
        Attr.H = low16(is.readWord32());
        createParam = is.readWord32();
    }
    Attr.Id = low16(is.readWord32());
    is >> Attr.Menu >> Attr.AccelTable;
    zOrder = is.readWord16();

    bool isNew = false;
    TStreamableBase* p = is.readObjectPointer(&isNew);
    TWindow* parent = dynamic_cast<TWindow*>(p);
    if (p && (isNew || !parent || isAncestorOrSelf(parent, this))) {
        // A parent is always an object read before; anything else would make
        // this window own its parent or itself.
        if (isNew)
            delete p;
        is.setFailed();
        return;
    }
    if (parent) {
        SetParent(parent);
        is.context() = 0;
        p = is.readObjectPointer(&isNew); // child-list entry
        adopt(is, p, isNew, this);
        if (context != kSiblingContext && is.good()) {
            const std::uint32_t n = is.readWord32();
            if (n > is.remaining()) {
                is.setFailed();
            } else {
                is.context() = kSiblingContext;
                for (std::uint32_t i = 0; i < n && is.good(); ++i) {
                    p = is.readObjectPointer(&isNew);
                    adopt(is, p, isNew, parent);
                }
            }
        }
        is.context() = context;
    }
    dropPointer(is); // scroller
    dropPointer(is); // cursor module
    is >> cursor;
    SetBkgndColor(is.readWord32());
    if (!(windowFlags & kNoAttributes)) {
        stored_ = current();
        attributesRead_ = true;
    }
    // The child-list entry is the parent's last child.
    if ((saveFlags & 2) && Parent && is.good()) {
        TWindow* keep = Parent;
        SetParent(nullptr);
        SetParent(keep);
    }
}

void TStreamableWindow::writeWindowSection(opstream& os) const {
    const int context = os.context();
    std::uint32_t saveFlags = streamTop ? 1 : 0;
    if (Parent && Parent->GetLastChild() == this)
        saveFlags |= 2;
    os.writeWord32(saveFlags);
    if (streamTop)
        return;
    os.writeObjectPointer(nullptr); // module
    os << TResId(Title);
    const std::uint32_t flags = windowFlags | (HWindow ? kOnScreen : 0);
    os.writeWord32(flags);
    Attributes a = current();
    if (HWindow)
        a.style = (a.style & 0xC6FFFFFFu) | (GetStyle() & 0x39000000u);
    if (attributesRead_) {
        // What reading made of the record, unchanged since: the record's.
        auto keep = [](auto& v, auto read, auto stored) {
            if (v == read)
                v = stored;
        };
        keep(a.style, asRead_.style, stored_.style);
        keep(a.exStyle, asRead_.exStyle, stored_.exStyle);
        keep(a.x, asRead_.x, stored_.x);
        keep(a.y, asRead_.y, stored_.y);
        keep(a.w, asRead_.w, stored_.w);
        keep(a.h, asRead_.h, stored_.h);
        keep(a.bkgnd, asRead_.bkgnd, stored_.bkgnd);
    }
    if (!(flags & kNoAttributes)) {
        os.writeWord32(a.style);
        os.writeWord32(a.exStyle);
        os.writeWord32(ext16(a.x));
        os.writeWord32(ext16(a.y));
        os.writeWord32(ext16(a.w));
        os.writeWord32(ext16(a.h));
        os.writeWord32(createParam);
    }
    os.writeWord32(ext16(Attr.Id));
    os << Attr.Menu << Attr.AccelTable;
    os.writeWord16(zOrder);

    const auto* parent = dynamic_cast<const TStreamableBase*>(Parent);
    os.writeObjectPointer(parent);
    if (parent) {
        os.context() = 0;
        os.writeObjectPointer(dynamic_cast<const TStreamableBase*>(GetLastChild()));
        if (context != kSiblingContext) {
            // The parent's other children in ring order, from the one after this.
            os.writeWord32(Parent->NumChildren() - 1);
            os.context() = kSiblingContext;
            for (const TWindow* s = Next(); s && s != this; s = s->Next())
                os.writeObjectPointer(dynamic_cast<const TStreamableBase*>(s));
        }
        os.context() = context;
    }
    os.writeObjectPointer(nullptr); // scroller
    os.writeObjectPointer(nullptr); // cursor module
    os << cursor;
    os.writeWord32(a.bkgnd);
}
