#pragma once
// A rich-text topic: paragraphs with inline codes and the tables the codes
// refer to. The style and font tables of an ordinary topic are shared with
// the master topic "AAAAAA" (held jointly, so a topic may outlive the base
// that gave it); its colour table is its own copy, so a text window may
// change colours without touching the master.

#include "screenlib/base/mystring.h"
#include "screenlib/base/texttables.h"
#include "screenlib/base/topicparts.h"

#include <memory>
#include <string>

class TMyHideButton;
struct TopicLayoutState;

class HelpTopic : public TStreamableBase {
public:
    static constexpr const char* kClassName = "HelpTopic";
    static constexpr const char* kMasterKey = "AAAAAA";
    static TStreamableBase* build() { return new HelpTopic; }

    HelpTopic();
    ~HelpTopic() override;
    HelpTopic(const HelpTopic&) = delete;
    HelpTopic& operator=(const HelpTopic&) = delete;

    std::string firstText, secondText; // stored, not interpreted

    // Tables. A table may be null.
    StyleTable* styleTable() const { return styleTable_.get(); }
    ListFontDef* fontTable() const { return fontTable_.get(); }
    ColorTable* colorTable() const { return colorTable_.get(); }
    RefTable* refTable() const { return refTable_.get(); }
    TextImageList* imageList() const { return imageList_.get(); }
    tabStops* tabs() const { return tabs_.get(); }
    TMyStringList* lines() const { return lines_.get(); }
    Paragraph* header() const { return header_.get(); }
    TMyString* headerLine() const { return headerLine_.get(); }
    Paragraph* firstPar() const { return firstPar_; }
    int paragraphCount() const;

    // The topic's own tables (a master's, or a topic's before it is joined).
    void setStyleTable(std::unique_ptr<StyleTable> t);
    void setFontTable(std::unique_ptr<ListFontDef> t);
    void setColorTable(std::unique_ptr<ColorTable> t);
    void setTabs(std::unique_ptr<tabStops> t) { tabs_ = std::move(t); }
    void setLines(std::unique_ptr<TMyStringList> l);
    void setHeader(std::unique_ptr<Paragraph> p) { header_ = std::move(p); }

    bool isMaster() const { return master_; }
    void setMaster(bool m) { master_ = m; }
    // Shares the master's style and font tables and takes a copy of its
    // colour table when that holds entries; the topic's own are dropped.
    void joinMaster(const HelpTopic& master);
    // Drops the style, colour and font tables (a topic stored without them).
    void clearTables();

    void delParagraphs();
    // Appends at the end of the chain (owned); its next is cleared.
    void addParagraph(Paragraph* p);
    // Appends a cross-reference; returns the new count, the number that
    // hot-spot codes use.
    int addCrossRef(const char* name, int number);
    // Reads a bitmap file into the picture list; its index, or -1.
    int addImage(const char* fileName);
    int addImage(std::unique_ptr<PackedDib> dib);

    // Layout (topiclayout.cpp). Lays the paragraphs out into lines for a
    // left edge, a width and a device context (screen or printer) and makes a
    // hot-spot button for every link; the lines (owned, valid until the next
    // layout) have the picture list, and the caller gives them the other tables.
    TMyStringList* formatText(int left, int width, HDC dc);
    // The next line of a paragraph from the layout's position on, in a buffer
    // valid until the next call.
    const char* wrapText(const char* text, int left, int width, HDC dc);
    // Marks the style codes that open the text (before its first character).
    void testCommand(const char* text);
    // Deletes the hot-spot buttons; no slots are left.
    void delButTopic();
    // The hot-spot buttons, one slot per cross-reference (a slot may be
    // empty); owned by the topic even while they are another window's children.
    TMyHideButton* const* buttons() const;
    std::uint16_t numbButtons() const;

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    void linkLines();

    std::shared_ptr<StyleTable> styleTable_; // the topic's own or the master's
    std::shared_ptr<ListFontDef> fontTable_;
    std::unique_ptr<ColorTable> colorTable_;
    std::unique_ptr<RefTable> refTable_;
    Paragraph* firstPar_ = nullptr; // owned chain
    std::unique_ptr<tabStops> tabs_;
    std::unique_ptr<TMyStringList> lines_;
    std::unique_ptr<TextImageList> imageList_;
    std::unique_ptr<Paragraph> header_;
    std::unique_ptr<TMyString> headerLine_;
    bool master_ = false;
    std::unique_ptr<TopicLayoutState> layout_; // the layout's working state
};
