#pragma once
// The lists of the information page: one entry of a list of named stored
// objects shown centred in a fixed area, with a button menu to step through
// them. TMyListAvi shows video windows and has play and pause buttons;
// TMyListImages shows any stored window as a picture.
//
// A list owns its shown entry and its menu as child windows. The names are
// the caller's: the array and its texts must outlive their use by the list.
// A name that is missing from the object base, or names an object of
// another class, leaves the previous entry shown. Program thread only.

#include "screenlib/screens/myaviwindow.h"

class TMyMenu;

// What both lists share; not stored itself.
class TMyMediaList : public TMyWindow {
public:
    ~TMyMediaList() override;

    // The buttons of the menu with that command: shown (SW_SHOW, brought to
    // the top and redrawn) or hidden (its place in the menu redrawn),
    // enabled, or set to a state. Nothing without a menu or such a button.
    void SetShowMenu(int state, int id);
    void SetEnabledMenu(int enabled, int id);
    void SetStateMenu(int state, int id);
    // Shows or hides the menu (hiding takes the previous and next buttons).
    void EnableMenu();
    void DisableMenu();

    // The stored window's set-up, then the keyboard focus.
    void SetupWindow() override;
    // The composed picture, only while the list has names.
    void Draw(TDC& dc, TRect& rect, int) override;

    std::int16_t current = 0;
    std::int16_t count = 0;
    char** names = nullptr;  // borrowed
    std::string menuName;    // empty: none
    TMyMenu* menu = nullptr; // a child
    TRect area;              // in this window's coordinates

protected:
    TMyMediaList(StreamingCtor s, int prevId, int nextId) : TMyWindow(s), prevId_(prevId), nextId_(nextId) {}
    TMyMediaList(TWindow* parent, const char* title, TModule* module, int prevId, int nextId)
        : TMyWindow(parent, title, module), prevId_(prevId), nextId_(nextId) {}

    // The entry shown, and the new one taken in place of it: false (the
    // object deleted) when it is not of the list's entry class.
    virtual TMyWindow* entry() const = 0;
    virtual bool takeEntry(TWindow* object) = 0;
    virtual void dropEntry() = 0;

    // Forgets the entry and the names; false (the menu disabled) when there
    // are none.
    bool resetList(char** list, std::int16_t n);
    // Shows entry i when it is in the list and the base holds it; true when shown.
    bool showEntry(std::int16_t i);
    // The index of the first entry with that name, or -1.
    int indexOf(const char* name) const;
    // Previous and next enabled by the position in the list.
    void enableByPosition();
    void showPrevNext(bool show);
    // The menu from the base as a child; false when there is none.
    bool loadMenu();
    // One step back (-1) or on (+1) when there is an entry there; true when it moved.
    bool step(int by);

    void readList(ipstream& is);
    void writeList(opstream& os) const;
    // The window parameters, then x, y, w, h of the area and the menu's name.
    static bool importList(TMyMediaList* l, const char* name, const char* text, int& pos, TWindow* parent);

private:
    int prevId_, nextId_;
};

class TMyListAvi : public TMyMediaList {
public:
    static constexpr const char* kClassName = "TMyListAvi";
    static TStreamableBase* build() { return new TMyListAvi(StreamingCtor{}); }

    TMyListAvi(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    // Deletes the clip shown and takes the names (not copied); shows entry 0.
    void setListName(char** list, std::int16_t n);
    void setAvi(std::int16_t i);
    // The first entry of that name; nothing for an empty name or no match.
    void setAvi(const char* name);
    std::int16_t getNlastAvi() const { return current; }

    // Commands 24027, 24029, 24035, 24101 and 24102 (WM_COMMAND only).
    bool PreProcessMsg(MSG& msg) override;
    void SetChildData() override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t) override { readList(is); }
    void Write(opstream& os) const override { writeList(os); }
    static TMyListAvi* import(const char* name, const char* text, int& pos, TWindow* parent);

    TMyAviWindow* currentClip = nullptr; // a child; null: none

protected:
    explicit TMyListAvi(StreamingCtor s) : TMyMediaList(s, CM_PREV_VIDEO, CM_NEXT_VIDEO) {}
    TMyWindow* entry() const override { return currentClip; }
    bool takeEntry(TWindow* object) override;
    void dropEntry() override;

private:
    // Pause hidden, play shown.
    void showPlay();
};

class TMyListImages : public TMyMediaList {
public:
    static constexpr const char* kClassName = "TMyListImages";
    static TStreamableBase* build() { return new TMyListImages(StreamingCtor{}); }

    TMyListImages(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    void setListName(char** list, std::int16_t n);
    void setImg(std::int16_t i);
    // 1 when an entry of that name was found and shown, else 0.
    std::int16_t setImg(const char* name);
    std::int16_t getNlastImg() const { return current; }

    // Commands 24021, 24103 and 24104 (WM_COMMAND only).
    bool PreProcessMsg(MSG& msg) override;
    void SetChildData() override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t) override { readList(is); }
    void Write(opstream& os) const override { writeList(os); }
    static TMyListImages* import(const char* name, const char* text, int& pos, TWindow* parent);

    // The picture shown (a child; null: none). Not `currentImage`: that is
    // the frame picture every stored window has.
    TMyWindow* currentPicture = nullptr;

protected:
    explicit TMyListImages(StreamingCtor s) : TMyMediaList(s, CM_PREV_IMAGE, CM_NEXT_IMAGE) {}
    TMyWindow* entry() const override { return currentPicture; }
    bool takeEntry(TWindow* object) override;
    void dropEntry() override;
};
