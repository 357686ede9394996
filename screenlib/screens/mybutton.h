#pragma once
// TMyButton: the image button of every page. Its look is a set of pictures
// chosen by its state (normal, pressed or down, hot, disabled); a click posts
// its command with its name. A button belongs to a menu, which holds its
// buttons in a list, finds the button under the mouse and presses, releases
// and clicks it; a button without a menu does nothing on clicks.

#include "screenlib/screens/getbgwindow.h"

class TMyButton;
class TMyMCISound;

// What a button needs of the menu that holds it: the list it is linked into,
// the menu's window (commands go to it and to its parent) and the mouse
// tracking. Points are in the menu's client coordinates.
class TMyButtonMenu {
public:
    virtual ~TMyButtonMenu() = default;
    virtual TMyWindow* menuWindow() = 0;
    // The enabled button under p: its useSecond := right, then BeginPressed.
    virtual void testMouseDown(TPoint& p, int right) = 0;
    // The enabled button under p: Activate.
    virtual void testMouseUp(TPoint& p) = 0;
    // Hot button, balloon and cursor.
    virtual void testMouseMove(TPoint& p) = 0;
    // Releases the hot button.
    virtual void unselBut(int, TPoint& p, int) = 0;

    TMyButton* firstButton = nullptr; // linked through nextButton
    std::int16_t buttonCount = 0;
};

// The pictures of one state: frames, masks (flag 0x4) and, for the writer,
// their device-independent copies. The set exists when `images` is not empty.
struct TMyFaceSet {
    std::string fileName; // picture or sequence name (external frames)
    std::int16_t count = 0;
    BitmapArray images, masks;
    DibArray imageDibs, maskDibs;
    bool exists() const { return !images.empty(); }
    void clear();
};

// Bits of TMyButton::buttonFlags.
enum : std::int16_t {
    BF_EXCLUSIVE = 0x0004,   // going down releases the other down buttons of its group
    BF_TOGGLE = 0x0010,      // each click flips up and down
    BF_FIRE_AT_END = 0x0020, // the end of each animation run posts the command, a click does not
};

class TMyButton : public TMyGetBgWindow {
public:
    static constexpr const char* kClassName = "TMyButton";
    static TStreamableBase* build() { return new TMyButton(StreamingCtor{}); }

    static constexpr unsigned CM_QUIT = 24011;
    static constexpr unsigned CM_GOTO_SCREEN = 24012;
    static constexpr unsigned CM_OPEN_POPUP = 24014;
    static constexpr unsigned CM_CONFIRM_QUIT = 24190;

    // Enabled, up, flags 1.
    TMyButton(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyButton() override;

    void SetEnabled(int e);
    // 0 re-applies the current state; going down in an exclusive group
    // releases the group first.
    void SetState(int s);
    void SetSelection(int s);
    // Chooses the face for the state and redraws.
    void copyStateFaces();
    // Releases the other down buttons of the group; state := 2.
    void CheckExclusively();
    // Called by the menu when it links and unlinks the button.
    virtual void inserted() {}
    virtual void removed() {}
    virtual void BeginPressed(TPoint& p);
    virtual void CancelPressed(TPoint& p);
    virtual void Activate(TPoint& p);
    void PlayMusic();
    void StopPlayMusic();

    bool PreProcessMsg(MSG& msg) override;
    void SetupWindow() override;
    void repeatTimer() override;
    void loadBitmap() override;
    void Invalidat() override;
    void copyTimerImages() override { copyStateFaces(); }

    void EvLButtonDown(uint keys, TPoint& p) override;
    void EvLButtonUp(uint keys, TPoint& p) override;
    void EvRButtonDown(uint keys, TPoint& p) override;
    void EvRButtonUp(uint keys, TPoint& p) override;
    void EvMouseMove(uint keys, TPoint& p) override;
    TResult EvMciNotify(WPARAM code, LPARAM deviceId) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    static TMyButton* import(const char* name, const char* text, int& pos, TWindow* parent);

    TMyButtonMenu* menu = nullptr; // borrowed
    std::string commandName;
    std::int16_t command = 0;
    std::int16_t secondCommand = 0;
    std::int16_t buttonFlags = 1;
    std::int16_t state = 1; // 1 up, 2 down
    std::int16_t enabled = 1;
    std::int16_t useSecond = 0;
    std::int16_t pressed = 0;
    std::int16_t selected = 0;
    std::uint16_t repeatDelay = 0;
    std::int16_t repeating = 0;
    TMyFaceSet pressedFaces, disabledFaces, selectedFaces;
    TMyButton* nextButton = nullptr; // borrowed
    std::string soundName;
    std::unique_ptr<TMyMCISound> sound;

protected:
    explicit TMyButton(StreamingCtor s);

private:
    // Makes the set's frame currentFrame the current picture.
    void useFaces(const BitmapArray& imgs, const BitmapArray& msks, std::int16_t count);
    void useNormalFaces();
    // The menu's parent, or null.
    TWindow* menuParent() const;
    // The name travels as the queue's copy.
    void postToMenuParent(unsigned cmd, const char* name);
    // The point in the menu's client coordinates.
    TPoint inMenu(const TPoint& p) const;
    void mouseUp();
    // Shows the cursor without changing MousCursor.
    void showCursor(std::uint16_t id);
    void readFaces(ipstream& is, TMyFaceSet& set, std::uint32_t count, bool onlyFirst);
};
