/*
 * Keeps a topic's paragraphs, tables and laid-out lines together and moves them to and from a
 * stream. The lines hold plain pointers to the picture list and to the colour, font and tab
 * tables, so code that replaces a table has to run linkLines before the lines are used again.
 * Style and font tables may be held jointly with a master topic through joinMaster, while the
 * colour table is copied. Paragraphs form a singly linked chain that the topic deletes by hand.
 * Read and Write must keep the same field order.
 */
#include "screenlib/base/helptopic.h"

#include "screenlib/base/owned_read.h"
#include "screenlib/base/topiclayout.h"

#include <algorithm>

HelpTopic::HelpTopic() : layout_(std::make_unique<TopicLayoutState>()) {}

HelpTopic::~HelpTopic() {
    // The members still exist while this body runs, so the buttons can be removed before the
    // layout state and tables go.
    delButTopic();
    delParagraphs();
}

int HelpTopic::paragraphCount() const {
    int n = 0;
    for (const Paragraph* p = firstPar_; p; p = p->next)
        ++n;
    return n;
}

void HelpTopic::setStyleTable(std::unique_ptr<StyleTable> t) {
    // No linkLines here: the lines are given no pointer to the style table.
    styleTable_ = std::move(t);
}

void HelpTopic::setFontTable(std::unique_ptr<ListFontDef> t) {
    fontTable_ = std::move(t);
    linkLines();
}

void HelpTopic::setColorTable(std::unique_ptr<ColorTable> t) {
    colorTable_ = std::move(t);
    linkLines();
}

void HelpTopic::setLines(std::unique_ptr<TMyStringList> l) {
    lines_ = std::move(l);
    linkLines();
}

void HelpTopic::linkLines() {
    if (!lines_)
        return;
    // Every line, also to null, so no line keeps a table the topic dropped.
    for (int i = 0; i < lines_->count(); ++i) {
        TMyString* l = lines_->getString(i);
        l->imageList = imageList_.get();
        l->colorTable = colorTable_.get();
        l->fontTable = fontTable_.get();
        l->tabs = tabs_.get();
    }
}

void HelpTopic::joinMaster(const HelpTopic& m) {
    if (&m == this)
        return;
    // Both tables are taken even when the master's are null, which leaves the topic without them.
    styleTable_ = m.styleTable_;
    fontTable_ = m.fontTable_;
    // If the master has no colours, the topic keeps the colour table it already has.
    if (m.colorTable_ && m.colorTable_->count() > 0) {
        auto copy = std::make_unique<ColorTable>();
        copy->loadColor(*m.colorTable_);
        colorTable_ = std::move(copy);
    }
    linkLines();
}

void HelpTopic::clearTables() {
    // For a joined topic these resets give up only its own share; the master keeps its tables.
    styleTable_.reset();
    fontTable_.reset();
    colorTable_.reset();
    linkLines();
}

void HelpTopic::delParagraphs() {
    // Iteratively: a long chain must not recurse.
    while (firstPar_) {
        Paragraph* next = firstPar_->next;
        delete firstPar_;
        firstPar_ = next;
    }
}

void HelpTopic::addParagraph(Paragraph* p) {
    if (!p)
        return;
    // Whatever followed p is cut off, not adopted. p must not be in this chain already: appending
    // the last paragraph again would link it to itself.
    p->next = nullptr;
    if (!firstPar_) {
        firstPar_ = p;
        return;
    }
    Paragraph* last = firstPar_;
    while (last->next)
        last = last->next;
    last->next = p;
}

int HelpTopic::addCrossRef(const char* name, int number) {
    // The table is made on first use, so a topic without links keeps a null one.
    if (!refTable_)
        refTable_ = std::make_unique<RefTable>();
    return refTable_->addRef(new CrossRef(name ? name : "", number));
}

int HelpTopic::addImage(const char* fileName) {
    if (!imageList_)
        imageList_ = std::make_unique<TextImageList>();
    return imageList_->addImage(fileName);
}

int HelpTopic::addImage(std::unique_ptr<PackedDib> dib) {
    if (!imageList_)
        imageList_ = std::make_unique<TextImageList>();
    return imageList_->addImage(std::move(dib));
}

void HelpTopic::Read(ipstream& is, std::uint32_t) {
    // Reading replaces the content, so the old buttons and chain go before anything is loaded.
    delButTopic();
    delParagraphs();
    firstText = readNameText(is);
    secondText = readNameText(is);
    setStyleTable(readOwned<StyleTable>(is));
    colorTable_ = readOwned<ColorTable>(is);
    imageList_ = readOwned<TextImageList>(is);
    setFontTable(readOwned<ListFontDef>(is));
    refTable_ = readOwned<RefTable>(is);
    tabs_ = readOwned<tabStops>(is);
    lines_ = readOwned<TMyStringList>(is);
    header_ = readOwned<Paragraph>(is);
    // The header line is not stored, so one belonging to the old header must not survive.
    headerLine_.reset();
    const auto n = static_cast<std::uint16_t>(is.readWord32());
    if (countFits(is, n)) {
        // Remembering the tail saves the walk that addParagraph makes for each append.
        Paragraph* last = nullptr;
        for (std::uint16_t i = 0; i < n && is.good(); ++i) {
            auto p = readOwned<Paragraph>(is);
            if (!p)
                continue; // null pointers are skipped
            Paragraph* raw = p.release();
            raw->next = nullptr;
            (last ? last->next : firstPar_) = raw;
            last = raw;
        }
    }
    // Tabs, lines, colours and pictures were assigned directly above, so the new lines get their
    // pointers here.
    linkLines();
}

void HelpTopic::Write(opstream& os) const {
    writeNameText(os, firstText);
    writeNameText(os, secondText);
    os.writeObjectPointer(styleTable_.get());
    os.writeObjectPointer(colorTable_.get());
    os.writeObjectPointer(imageList_.get());
    os.writeObjectPointer(fontTable_.get());
    os.writeObjectPointer(refTable_.get());
    os.writeObjectPointer(tabs_.get());
    os.writeObjectPointer(lines_.get());
    os.writeObjectPointer(header_.get());
    // The count and the loop below share this limit: of 40000 paragraphs the first 32767 are
    // written, and the count says so.
    const int n = std::min(paragraphCount(), 0x7FFF);
    writeShort32(os, static_cast<std::int16_t>(n));
    int i = 0;
    for (const Paragraph* p = firstPar_; p && i < n; p = p->next, ++i)
        os.writeObjectPointer(p);
}
