#pragma once
// TMyCompatScreen: the page of the compatibility of two persons. The user
// picks a first person and a partner on the compatibility panel
// (TMyCompatDialog); the page casts both birth charts, the partner's first,
// so that the first person's chart is the engine's current one when the
// wheel and the table read its houses and planets. It finds the aspects
// between the first person's planets and the partner's, hands them to the
// wheel (TMyCompatGorWindow) and the table (TMyCompatTableWindow), and fills
// the text pane with the topic of the two Sun signs and one topic per aspect.
// Its help topic is "HELP04".
//
// Program thread only. Children missing from the object base are left out;
// without both persons the page calculates and prints no header.

#include "chartlib/screens/aspectsearch.h"
#include "chartlib/screens/chartscreen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMyCompatGorWindow;
class TMyCompatTableWindow;
class TMyStaticTextWindow;
class TMyUserInfo;

// What a calculation finds for two charts read back from the engine.
struct CompatResult {
    std::int16_t sunSign1 = 0, sunSign2 = 0;        // 1..12
    std::array<SignPosition, PlanetCount> first{};  // Sun..Pluto
    std::array<SignPosition, PlanetCount> second{}; // the partner's
    std::vector<AspectHit> aspects;                 // (aspect, first's planet, partner's planet)
};
// The topic keys of a result, in the order the text pane shows them: the
// two Sun signs, then one key per aspect in entry order.
std::vector<std::string> compatTopicKeys(const CompatResult& r);
// Casts the partner's chart, then the first person's (the engine's current
// chart afterwards), and searches the aspects between them.
CompatResult compareCharts(const TMyUserInfo& first, const TMyUserInfo& partner);

class TMyCompatScreen : public TMyChartScreen {
public:
    static constexpr const char* kClassName = "TMyCompatScreen";
    static TStreamableBase* build() { return new TMyCompatScreen(StreamingCtor{}); }
    static constexpr const char* HelpTopicName = "HELP04";
    // The menu hidden while the panel is open when it has no 24030 button.
    static constexpr const char* PanelMenuName = "CMPL1";
    // Numbered texts of the printed header.
    static constexpr int kTitleText = 154, kNameText = 44, kPartnerText = 76;

    TMyCompatScreen(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // Destroys the window, frees the persons and the entries and releases
    // the engine's aspect grid.
    ~TMyCompatScreen() override;

    void SetupWindow() override;
    void SetChildData() override;
    bool PreProcessMsg(MSG& msg) override;

    void Calculate() override;
    void DisableButGetDial() override;
    void EnableButGetDial() override;

    bool hasHeader() const override { return person && person2; }
    int Height1Page(TDC& dc) override;
    int Print1Page(TDC& dc, int y, TRect& rect) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    // Makes the person palette the screen palette before the base part.
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The screen parameters, then the seven names in record order.
    static TMyCompatScreen* import(const char* name, const char* text, int& pos, TWindow* parent);

    // Object names in record order; empty for none.
    std::string nameStaticName, nameStaticName2, tableName, wheelName, textPaneName, panelName, textMenuName;
    // The entries of the last calculation, one per aspect (empty without).
    std::int16_t numbAsp = 0;
    std::vector<std::int16_t> aspList, planetList, planetList2;

    TMyStaticTextWindow* nameStatic = nullptr; // children, or null
    TMyStaticTextWindow* nameStatic2 = nullptr;
    TMyCompatTableWindow* table = nullptr;
    TMyCompatGorWindow* wheel = nullptr;

    // Copies of the panel's last-used persons of slots 0 and 1; null until
    // the panel was confirmed.
    std::unique_ptr<TMyUserInfo> person, person2;

protected:
    explicit TMyCompatScreen(StreamingCtor s);

private:
    void clearPage();
    void openPanel() override;
    void panelConfirmed() override;
    void showMapParts(bool show) override;
};
