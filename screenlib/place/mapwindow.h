#pragma once
// The map of birth places: a stored picture of the world (map 1) or of one
// region (any other number) that turns the mouse position into a latitude
// and a longitude, finds the land under the mouse by the lands' outlines and
// shows both in its read-out. A left click picks the point; a right click on
// a land fills the paged city list with that land's cities; a click on a
// city opens the confirmation panel "POKDIAL", whose OK picks the city. The
// land whose name text is 377 asks for the regional map "MAPE" instead.
//
// The map reports to its parent (a page, which passes it to the person
// panel): 24033 a pick, 24111 a request for the regional map. The panel reads
// latit, longit, pickedZone, pickedRow and the city list's names, then
// deletes the map. Angles are whole arc-minutes, latitude north and
// longitude west positive; zones are minutes east of Greenwich.
//
// Program thread only. Lands, cities and city names are borrowed from the
// open object base, which outlives every map.

#include "screenlib/screens/mywindow.h"

#include <cstdint>
#include <memory>
#include <string>

class TButton;
class TCityList;
class TLandList;
class TMyMapListWindow;
class TMyMapOkDialog;
class TMyMapTableWindow;
class TMyMenu;
class TMyStaticTextWindow;

// Commands of the map, its list and its confirmation panel.
enum : unsigned {
    CM_MAP_DONE = 24033,    // to the parent: a place was picked
    CM_DETAIL_MAP = 24111,  // to the parent: open the regional map
    CM_MAP_CITY_OK = 24177, // panel to map: the city is confirmed
    CM_MAP_CITY_CANCEL = 24178,
    CM_MAP_CITY_PICKED = 24179, // list to map: a city row was clicked
};

// The land of the world map that stands for the regional map.
inline constexpr std::int16_t kDetailMapLand = 377;
// The object name of the regional map and of the confirmation panel.
inline constexpr const char* kDetailMapName = "MAPE";
inline constexpr const char* kConfirmPanelName = "POKDIAL";

// Map pixels to angles. World: x, y of the world picture; regional: of the
// regional picture. Longitude is limited to +-10799, latitude to +-5400.
struct TMapPosition {
    std::int16_t latit = 0;
    std::int16_t longit = 0;
};
TMapPosition mapPosition(int mapNumber, const TPoint& p);

// "%d° %d` N" or "... S" for a latitude, "... W" or "... E" for a
// longitude (the sign lives only in the letter), in Windows-1252.
std::string latitudeText(int v);
std::string longitudeText(int v);

class TMyMapWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyMapWindow";
    static TStreamableBase* build() { return new TMyMapWindow(StreamingCtor{}); }

    TMyMapWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // Clears programState().hot.MapWindow when it is this map.
    ~TMyMapWindow() override;

    void SetupWindow() override;
    // After the stored children: the city list and the read-out by name.
    void SetChildData() override;
    bool PreProcessMsg(MSG& msg) override;
    void EvMouseMove(uint keys, TPoint& p) override;
    void EvLButtonUp(uint keys, TPoint& p) override;
    void EvRButtonDown(uint keys, TPoint& p) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The window parameters, then mapNumber, the city list's and the
    // read-out's names.
    static TMyMapWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    // The name of the city picked in the list (borrowed from the base), or
    // null: a point pick, or a row without a name.
    const char* pickedName() const;

    std::int16_t mapNumber = 1;
    std::string cityListName;                   // empty: none
    std::string readOutName;                    // empty: none
    TMyMapListWindow* cityListWindow = nullptr; // a child
    TMyMapTableWindow* readOut = nullptr;       // a child
    TMyMapOkDialog* okDialog = nullptr;         // a child while open
    TLandList* lands = nullptr;                 // borrowed from the base
    TCityList* cities = nullptr;                // borrowed from the base
    std::int16_t latit = 0;
    std::int16_t longit = 0;
    std::int16_t landUnder = 0; // name text of the land under the mouse; 0: none
    std::int16_t zoneUnder = 0;
    std::int16_t pickedZone = 0; // at a left click the zone under it; else that of the listed cities
    std::int16_t pickedRow = 0;  // row of the city picked in the list, from 1; 0: none
    std::int16_t mapCursor = 0;

protected:
    explicit TMyMapWindow(StreamingCtor s) : TMyWindow(s) {}

private:
    // Coordinates, land and zone of the point into the fields and the
    // read-out; nothing without a read-out.
    void readPoint(const TPoint& p);
    void openConfirmation();
    void closeConfirmation();
    void focusList();
};

// The paged list of one land's cities: ten rows of 13 pixels in rowArea,
// names only; a click on a row tells the map which city it is.
class TMyMapListWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyMapListWindow";
    static TStreamableBase* build() { return new TMyMapListWindow(StreamingCtor{}); }

    static constexpr int kRows = 10;
    static constexpr int kRowHeight = 13;
    static constexpr unsigned CM_PAGE_UP = 24109;
    static constexpr unsigned CM_PAGE_DOWN = 24110;
    static constexpr unsigned CM_LINE_UP = 24166;
    static constexpr unsigned CM_LINE_DOWN = 24167;

    TMyMapListWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyMapListWindow() override;

    // Empties the list; n > 0: room for n zeroed entries. The top row goes
    // to 0 and the menu is hidden. False (the list empty) when the entries
    // cannot be had.
    bool ClearData(std::int16_t n);
    // The label shows numbered text `land`.
    void SetLand(std::int16_t land);
    void EnableMenu();
    void DisableMenu();
    void SetShowMenu(int state, int id);
    void SetEnabledMenu(int enabled, int id);
    // The page and line buttons enabled by the top row's place.
    void testMenuButton();
    void goToNextPage();
    void goToPrevPage();
    void goToNextString();
    void goToPrevString();

    void SetupWindow() override;
    bool PreProcessMsg(MSG& msg) override;
    void Draw(TDC& dc, TRect& rect, int) override;
    void EvLButtonDown(uint keys, TPoint& p) override;
    void EvKeyDown(uint key, uint repeatCount, uint flags) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The window parameters, then x, y, w, h of the row area.
    static TMyMapListWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    // Name of entry i (borrowed), null outside the list or without a name.
    const char* nameAt(int i) const;

    TRect rowArea;
    TMyMenu* menu = nullptr;                  // a child
    TMyStaticTextWindow* landLabel = nullptr; // a child
    std::int16_t count = 0;
    std::int16_t firstRow = 0;
    std::unique_ptr<std::int16_t[]> latits;
    std::unique_ptr<std::int16_t[]> longits;
    std::unique_ptr<const char*[]> names; // borrowed texts of the base
    std::int16_t confirmOpen = 0;

protected:
    explicit TMyMapListWindow(StreamingCtor s) : TMyWindow(s) {}

private:
    // firstRow moved to `row` within 0 .. count - 10; repaint when it changed.
    void showFrom(int row);
};

// The read-out: land, latitude and longitude of the point under the mouse.
class TMyMapTableWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyMapTableWindow";
    static TStreamableBase* build() { return new TMyMapTableWindow(StreamingCtor{}); }

    TMyMapTableWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    void setLatit(int v);
    void setLongit(int v);
    // Numbered text `land`; none for 0 or a missing number.
    void setLand(std::int16_t land);

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The window parameters, then the names of the land, latitude and
    // longitude labels among the windows stated before.
    static TMyMapTableWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    TMyStaticTextWindow* landText = nullptr;   // a child
    TMyStaticTextWindow* latitText = nullptr;  // a child
    TMyStaticTextWindow* longitText = nullptr; // a child

protected:
    explicit TMyMapTableWindow(StreamingCtor s) : TMyWindow(s) {}
};

// The confirmation panel: the city's name and coordinates in its text slots
// 24174 (name), 24175 (longitude) and 24176 (latitude), OK and Cancel.
class TMyMapOkDialog : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyMapOkDialog";
    static TStreamableBase* build() { return new TMyMapOkDialog(StreamingCtor{}); }

    static constexpr int kNameSlot = 24174;
    static constexpr int kLongitudeSlot = 24175;
    static constexpr int kLatitudeSlot = 24176;
    static constexpr int kOkId = 101;
    static constexpr int kCancelId = 102;

    TMyMapOkDialog(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    void SetupWindow() override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;

    void setLatit(int v);
    void setLongit(int v);
    // A non-empty name into the name slot; null or empty: nothing.
    void setCity(const char* name);
    // The first label child with that text id gets a copy of the text.
    void setChildText(int slot, const char* text);

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    static TMyMapOkDialog* import(const char* name, const char* text, int& pos, TWindow* parent);

    TButton* okButton = nullptr;     // a child
    TButton* cancelButton = nullptr; // a child

protected:
    explicit TMyMapOkDialog(StreamingCtor s) : TMyWindow(s) {}
};
