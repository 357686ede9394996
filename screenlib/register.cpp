#include "screenlib/register.h"

#include "screenlib/base/atlas.h"
#include "screenlib/base/base.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/resindex.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/place/mapwindow.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/dialoggetdate.h"
#include "screenlib/screens/getbgwindow.h"
#include "screenlib/screens/infoscreen.h"
#include "screenlib/screens/interscreen.h"
#include "screenlib/screens/myaviwindow.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/myimage.h"
#include "screenlib/screens/myintro.h"
#include "screenlib/screens/mylists.h"
#include "screenlib/screens/mymainwindow.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/myscreen.h"
#include "screenlib/screens/mywindow.h"
#include "screenlib/screens/textlabel.h"
#include "screenlib/screens/textwindow.h"
#include "screenlib/screens/window_textform.h"

namespace {

// What the text forms of the window classes expect, for their messages.
constexpr char kWindow[] = "the window parameters";
constexpr char kBalloonLook[] = "the window parameters, then face, height, weight, margin, flags and nine "
                                "colour components";
constexpr char kButton[] = "the window parameters, then command, second command, flags, state, enabled, "
                           "name, the pressed, selected and disabled pictures and an optional sound";
constexpr char kMenu[] = "the window parameters; its GR list names buttons stated before";
constexpr char kPopUpMenu[] =
    "the window parameters, then a number and the optional opening and closing sounds";
constexpr char kVideo[] = "the window parameters, then the video file's name (in the data folder), start and "
                          "end position in frames";
constexpr char kList[] = "the window parameters, then x, y, w, h of the area and the menu's name";
constexpr char kPicture[] = "the window parameters, then the enlarged picture's name";
constexpr char kIntro[] = "the window parameters, then the video object's name";
constexpr char kScreen[] = "the window parameters, then the menu and the start pop-up menu";
constexpr char kHelp[] = "the window parameters, then the pop-up menu and the text pane";
constexpr char kPopupHelp[] = "the window parameters, then the text pane";
constexpr char kInfoScreen[] = "the window parameters, the menu and the start pop-up, then the picture list, "
                               "the text pane, the title and the video list";
constexpr char kInfoText[] = "the window parameters, then the text window";
constexpr char kStage[] = "the window parameters, then the first page";
constexpr char kLabel[] =
    "the window parameters, then face, height, weight, red, green, blue, text number and "
    "optionally centred and text id";

constexpr char kMap[] = "the window parameters, then the map number and the names of the city list and the "
                        "read-out";
constexpr char kMapList[] = "the window parameters, then x, y, w, h of the row area";
constexpr char kMapReadOut[] =
    "the window parameters, then the names of the land, latitude and longitude labels";

template <class T> constexpr TStoredClass stored(TTextFormFn textForm = nullptr) {
    return {T::kClassName, &T::build, 1, textForm};
}

// A new stored class of the library is one line here.
constexpr TStoredClass kClasses[] = {
    // the object base's index files
    {"TResourceCollection", &TResourceCollection::build, 1, nullptr},
    {"TResourceItem", &TResourceItem::build, 1, nullptr},
    // information objects, the atlas, topics and the base itself
    stored<TKnObject>(&TKnObject::textForm),
    stored<TKnObjectList>(),
    stored<TCity>(&TCity::textForm),
    stored<TCityList>(),
    stored<TLand>(&TLand::textForm),
    stored<TLandList>(),
    stored<TMyContour>(),
    stored<TContArray>(),
    stored<tabStops>(),
    stored<TextImage>(),
    stored<TextImageList>(),
    stored<FontDefinitions>(),
    stored<ListFontDef>(),
    stored<ColorDef>(),
    stored<ColorTable>(),
    stored<TextStyle>(),
    stored<StyleTable>(),
    stored<Paragraph>(),
    stored<CrossRef>(),
    stored<RefTable>(),
    stored<HelpTopic>(), // its text form is the authoring tool's (it reads picture files)
    stored<TMyString>(),
    stored<TMyStringList>(),
    stored<TBase>(),
    // saved persons
    stored<TMyUserInfo>(),
    stored<TMyUserInfoList>(),
    // stored windows
    stored<TMyWindow>(&windowTextForm<TMyWindow, kWindow>),
    stored<TMyGetBgWindow>(&windowTextForm<TMyGetBgWindow, kWindow>),
    stored<TMyBallonParam>(&windowTextForm<TMyBallonParam, kBalloonLook>),
    stored<TMyBallonWindow>(),
    stored<TMyButton>(&windowTextForm<TMyButton, kButton>),
    stored<TMyMenu>(&menuTextForm<TMyMenu, kMenu>),
    stored<TMyPopUpMenu>(&menuTextForm<TMyPopUpMenu, kPopUpMenu>),
    stored<TMyAviWindow>(&windowTextForm<TMyAviWindow, kVideo>),
    stored<TMyListAvi>(&windowTextForm<TMyListAvi, kList>),
    stored<TMyListImages>(&windowTextForm<TMyListImages, kList>),
    stored<TMyImageWindow>(&windowTextForm<TMyImageWindow, kPicture>),
    stored<TMyZoomImage>(&windowTextForm<TMyZoomImage, kWindow>),
    stored<TMyIntroWindow>(&windowTextForm<TMyIntroWindow, kIntro>),
    stored<TMyScreen>(&windowTextForm<TMyScreen, kScreen>),
    stored<TMyMainWindow>(&windowTextForm<TMyMainWindow, kStage>),
    stored<TMyTextWindow>(&TMyTextWindow::textForm),
    stored<TMyHelpWindow>(&windowTextForm<TMyHelpWindow, kHelp>),
    stored<TMyPopupHelpWindow>(&windowTextForm<TMyPopupHelpWindow, kPopupHelp>),
    stored<TMyStaticTextWindow>(&windowTextForm<TMyStaticTextWindow, kLabel>),
    stored<TMyStringWindow>(&windowTextForm<TMyStringWindow, kWindow>),
    // the information and interpretation pages
    stored<TMyInfoTxtWindow>(&windowTextForm<TMyInfoTxtWindow, kInfoText>),
    stored<TMyInfoScreen>(&windowTextForm<TMyInfoScreen, kInfoScreen>),
    stored<TMyInterScreen>(&windowTextForm<TMyInterScreen, kScreen>),
    // the date panel
    stored<TMyDialogGetDate>(&windowTextForm<TMyDialogGetDate, kWindow>),
    // the map
    stored<TMyMapWindow>(&windowTextForm<TMyMapWindow, kMap>),
    stored<TMyMapListWindow>(&groupTextForm<TMyMapListWindow, kMapList, TMyMenu, TMyStaticTextWindow>),
    stored<TMyMapTableWindow>(&groupTextForm<TMyMapTableWindow, kMapReadOut, TMyStaticTextWindow>),
    stored<TMyMapOkDialog>(&groupTextForm<TMyMapOkDialog, kWindow, TMyStaticTextWindow, TMyWindow>),
};

} // namespace

std::span<const TStoredClass> screenLibClasses() {
    return kClasses;
}

void registerScreenLibClasses() {
    registerStoredClasses(kClasses);
}

namespace {
struct Registration {
    Registration() { registerScreenLibClasses(); }
} registration;
} // namespace
