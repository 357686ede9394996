// Labels and string windows over a page: text slots filled by id, texts
// that go without a trace, centring, and the stored records.
#include "tests/screenlib/widgets/text_fixture.h"

#include "platform/owl/scrollbar.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/mystring.h"
#include "screenlib/screens/myscrollbar.h"
#include "screenlib/screens/textlabel.h"

#include <cstring>

namespace {

// A copy made with array new, as the pages pass texts to their slots.
char* passed(const char* s) {
    char* c = new char[std::strlen(s) + 1];
    std::strcpy(c, s);
    return c;
}

const char* kLabels = "text 5 = \"Casa\";\n"
                      // A yellow slot of id 24040, centred, with numbered text 5.
                      "TMyStaticTextWindow SLOT = 10, 10, 100, 20, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, "
                      "\"Arial\", 12, 700, 255, 255, 0, 5, 1, 24040;\n"
                      // The optional parameters left out: defaults at set-up.
                      "TMyStaticTextWindow PLAIN = 10, 40, 30, 20, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, "
                      "0, 0, 0, 255, 255, 255, 0;\n"
                      "TMyStringWindow TITLE = 10, 70, 120, 30, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0;\n";

} // namespace

class Labels : public TextWindows {
protected:
    void build(const std::string& extra = "") {
        buildBase(kLabels + extra);
        base_->loadCmt(); // as the program does at start-up
    }
};

TEST_F(Labels, RecordsReadBackWithTheirDefaultsAtSetUp) {
    build();
    auto* slot = onPage<TMyStaticTextWindow>("SLOT");
    auto* plain = onPage<TMyStaticTextWindow>("PLAIN");
    ASSERT_TRUE(slot && plain);
    EXPECT_EQ(slot->faceName, "Arial");
    EXPECT_EQ(slot->fontHeight, 12);
    EXPECT_EQ(slot->fontWeight, 700);
    EXPECT_EQ(slot->red, 255);
    EXPECT_EQ(slot->blue, 0);
    EXPECT_EQ(slot->centred, 1);
    EXPECT_EQ(slot->textId, 24040);
    EXPECT_EQ(slot->text, "Casa"); // numbered text 5, taken at set-up
    EXPECT_EQ(plain->faceName, "Arial");
    EXPECT_EQ(plain->fontHeight, 10);
    EXPECT_EQ(plain->fontWeight, 400);
    EXPECT_EQ(plain->centred, 0);
    EXPECT_EQ(plain->textId, 0);
    EXPECT_TRUE(plain->text.empty());
    EXPECT_TRUE(dynamic_cast<TMyStringWindow*>(object("TITLE").get()));
}

TEST_F(Labels, SlotsAreSetByIdAndAnEmptiedLabelShowsThePageAgain) {
    build();
    auto* slot = onPage<TMyStaticTextWindow>("SLOT");
    ASSERT_TRUE(slot);
    EXPECT_GT(inkIn(10, 10, 110, 30), 0); // "Casa"
    EXPECT_EQ(screenAt(10 + slot->textX, 10 + slot->textY), kPage);
    EXPECT_GT(slot->textX, 0);

    // The page fills its slots by id: the label takes the text and frees it.
    page_->PostChildMessage(WM_COMMAND, 24040, reinterpret_cast<LPARAM>(passed("Sol")));
    driver_->pumpUntilIdle();
    EXPECT_EQ(slot->text, "Sol");

    // Another message with the same number in its first parameter is not
    // the label's: it keeps its text and leaves the second parameter alone.
    char* other = passed("Lua");
    slot->PostMessage(WM_USER + 1, 24040, reinterpret_cast<LPARAM>(other));
    driver_->pumpUntilIdle();
    EXPECT_EQ(slot->text, "Sol");
    EXPECT_STREQ(other, "Lua");
    delete[] other;

    // Emptied and repainted: the page shows through, no trace of the text.
    slot->setText("");
    slot->Invalidate(false);
    driver_->pumpUntilIdle();
    EXPECT_EQ(inkIn(10, 10, 110, 30), 0);
}

TEST_F(Labels, ACentredTextWiderThanTheLabelStartsAtItsLeftEdge) {
    build();
    auto* slot = onPage<TMyStaticTextWindow>("SLOT");
    ASSERT_TRUE(slot);
    slot->setText("Uma frase muito mais larga que o campo");
    slot->Invalidate(false);
    driver_->pumpUntilIdle();
    EXPECT_EQ(slot->textX, 0);
    EXPECT_GT(inkIn(10, 10, 20, 30), 0);
}

TEST_F(Labels, StringWindowCentresItsLineAndDrawsTheShadowInBlack) {
    build(kMaster);
    auto* title = onPage<TMyStringWindow>("TITLE");
    ASSERT_TRUE(title);
    // A red line of 40 x 16, from a laid-out topic's tables.
    auto topic = base_->getHelpTopic("AAAAAA");
    ASSERT_TRUE(topic);
    const std::string codes = textcode::make(textcode::kColor, 2) + "Titulo";
    TMyString line(codes.c_str(), 40, 16);
    line.colorTable = topic->colorTable();
    line.fontTable = topic->fontTable();
    title->setString(&line);
    EXPECT_EQ(title->textX, 40);
    EXPECT_EQ(title->textY, 7);
    title->shadow = 1;
    title->Invalidate(false);
    driver_->pumpUntilIdle();
    int red = 0, black = 0;
    for (int y = 70; y < 100; ++y)
        for (int x = 10; x < 130; ++x) {
            red += screenAt(x, y) == 0xFF0000;
            black += screenAt(x, y) == 0;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(black, 0);
    EXPECT_EQ(line.black, 0);
    title->setString(nullptr);
    title->Invalidate(false);
    driver_->pumpUntilIdle();
    EXPECT_EQ(inkIn(10, 70, 130, 100), 0);
}

TEST_F(Labels, ScrollBarTellsItsParentOfLetterKeys) {
    auto* bar = new TMyScrollBar(page_.get(), 7, 180, 0, 16, 150, false);
    ASSERT_TRUE(bar->Create());
    bar->SetRange(0, 20);
    bar->SetPosition(30);
    EXPECT_EQ(bar->GetPosition(), 20);
    bar->SetFocus();
    for (UINT key : {UINT('3'), UINT(VK_DOWN)}) {
        driver_->key(key);
        driver_->pumpUntilIdle();
    }
    EXPECT_TRUE(toPage().empty());
    EXPECT_EQ(bar->lastKey, 0);
    driver_->key('M');
    driver_->pumpUntilIdle();
    EXPECT_EQ(bar->lastKey, 'M');
    ASSERT_EQ(toPage().size(), 1u);
    EXPECT_EQ(toPage()[0].first, CM_SCROLLBAR_KEY);
}
