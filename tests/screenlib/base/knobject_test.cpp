/*
 * Checks TKnObject records and the list that holds them, in their stored binary form and in their
 * text form. The binary tests send objects through the fixture's roundTrip and compare the fields,
 * or take the resulting bytes, alter them and feed them to readFrom. One record is put together by
 * hand to reach a string form that the round trips do not check. The text test runs a table
 * through import, where faulty text gives either a silent object or none at all.
 */
#include "screenlib/base/knobject.h"

#include "base_fixture.h"

namespace {
// Gives a value to each field that expectSame compares; the -1 also checks that a sign survives
// storing. The callers pass the pointer straight to addObj and never delete it.
TKnObject* full(const char* name) {
    auto* o = new TKnObject;
    o->name = name;
    o->topic = "T1";
    o->fon = "FON1";
    o->object = "ELEM";
    o->sound = "snd\\h.wav";
    o->imgList = {"P1", "P2"};
    o->vidList = {"V1"};
    o->sndButton = 1;
    o->sndAuto = -1;
    return o;
}

// Uses EXPECT throughout, so one run reports all the fields that differ. A field added to the
// record has to be added here too, or its loss goes unnoticed.
void expectSame(const TKnObject& a, const TKnObject& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.topic, b.topic);
    EXPECT_EQ(a.fon, b.fon);
    EXPECT_EQ(a.object, b.object);
    EXPECT_EQ(a.sound, b.sound);
    EXPECT_EQ(a.imgList, b.imgList);
    EXPECT_EQ(a.vidList, b.vidList);
    EXPECT_EQ(a.sndButton, b.sndButton);
    EXPECT_EQ(a.sndAuto, b.sndAuto);
}

TEST(KnObject, RoundTripFieldByField) {
    TKnObjectList list;
    list.addObj(full("H00000"));
    // Has only a name, so the empty strings and lists are stored and read next to a filled object.
    auto* bare = new TKnObject;
    bare->name = "H00001";
    list.addObj(bare);
    auto back = roundTrip(list);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->count(), 2);
    expectSame(*list.getObjectByNum(0), *back->getObjectByNum(0));
    expectSame(*list.getObjectByNum(1), *back->getObjectByNum(1));
}

TEST(KnObject, NoPicturesIsACountOfZero) {
    TKnObject o;
    o.name = "A";
    std::vector<std::uint8_t> bytes;
    roundTrip(o, &bytes);
    // ... flags, then u32 0 pictures, u32 0 videos, ']'.
    const std::vector<std::uint8_t> tail = {0, 0, 0, 0, 0, 0, 0, 0, ']'};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - 9));
}

TEST(KnObject, EmptyStoredNameReadsAsNone) {
    // name "A", topic as an empty string, the rest as number 0.
    std::vector<std::uint8_t> b = {':', 1, 1, 0, 0, 2, '[', 9, 0, 0, 0};
    for (char ch : std::string("TKnObject"))
        b.push_back(static_cast<std::uint8_t>(ch));
    // Appends a 32-bit value low byte first, so 1 becomes 1, 0, 0, 0.
    auto add32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    add32(1);
    // A string field opens with a word for its form: 0 is followed by a length and the characters,
    // 1 by a number.
    add32(0), add32(1), b.push_back('A'); // name
    add32(0), add32(0);                   // topic: an empty string
    for (int i = 0; i < 3; ++i)
        add32(1), add32(0);                 // object, fon, sound: numbers
    add32(0), add32(0), add32(0), add32(0); // flags, no pictures, no videos
    b.push_back(']');
    bool good = false;
    auto o = readFrom<TKnObject>(b, &good);
    ASSERT_TRUE(good);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->name, "A");
    // The topic was stored as text of length 0 and the sound as number 0; both must end up as an
    // empty string.
    EXPECT_TRUE(o->topic.empty());
    EXPECT_TRUE(o->sound.empty());
}

TEST(KnObject, Lookups) {
    TKnObjectList list;
    list.addObj(full("H00000"));
    auto* second = full("H00000");
    second->topic = "other";
    list.addObj(second);
    // Duplicate names are accepted, and the lookup returns the earliest. Once that one is removed,
    // the later object is found.
    EXPECT_EQ(list.getObjectByName("H00000")->topic, "T1"); // the first of two
    EXPECT_EQ(list.getObjectByName("h00000"), nullptr);
    EXPECT_EQ(list.getObjectByName(nullptr), nullptr);
    EXPECT_EQ(list.getObjectByNum(2), nullptr);
    EXPECT_EQ(list.getObjectByNum(-1), nullptr);
    list.removeObj(0);
    EXPECT_EQ(list.getObjectByName("H00000")->topic, "other");
    // An index outside the list is ignored, which the unchanged count confirms.
    list.removeObj(5);
    EXPECT_EQ(list.count(), 1);
}

TEST(KnObject, BadCountsAreMissing) {
    TKnObject o;
    o.name = "A";
    o.imgList = {"P"};
    std::vector<std::uint8_t> bytes;
    roundTrip(o, &bytes);
    // The picture count sits before the one name: 01 00 00 00, 01 00 00 00 'P'.
    const std::vector<std::uint8_t> pattern = {1, 0, 0, 0, 1, 0, 0, 0, 'P'};
    // The count is located by its surroundings because its offset depends on the lengths of the
    // fields before it.
    auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end());
    for (std::uint8_t v : {0xFF, 0x40}) { // negative, and beyond the bytes left
        auto copy = bytes;
        // Both low bytes get v, so the stored word becomes 0xFFFF or 0x4040. Those are 65535,
        // which is -1 as a signed 16-bit number, and 16448, far more names than the record has
        // bytes for.
        copy[at - bytes.begin()] = v;
        copy[at - bytes.begin() + 1] = v;
        bool good = true;
        readFrom<TKnObject>(copy, &good);
        EXPECT_FALSE(good);
    }
}

TEST(KnObject, TextForm) {
    // The last four columns matter only for texts that build an object. A faulty sound merely
    // silences the object, while a faulty button flag after a good sound refuses the whole text.
    struct Case {
        const char* text;
        bool built;
        const char* sound;
        int button, autoPlay, images;
    } cases[] = {
        {"\"T1\", \"EL\", \"FON\", IMG { \"P1\", \"P2\" }, VID { \"V\" }, \"s.wav\", 1, 1", true, "s.wav", 1,
         1, 2},
        {"\"T1\", 0, 0, 0, 0, \"s.wav\", 1, 0", true, "s.wav", 1, 0, 0},
        {"\"T1\", 0, 0, 0, 0", true, "", 0, 0, 0},              // no sound: silent
        {"\"T1\", 0, 0, 0, 0, sound, 1, 1", true, "", 0, 0, 0}, // faulty sound: silent
        {"T1, 0, 0, 0, 0", false, "", 0, 0, 0},                 // topic not quoted
        {"\"T1\", 0, 0, PIC { \"P\" }, 0", false, "", 0, 0, 0},
        {"\"T1\", 0, 0, 0, VID \"V\"", false, "", 0, 0, 0},
        {"\"T1\", 0, 0, 0, 0, \"s.wav\", x, 0", false, "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        int pos = 0;
        const char* what = nullptr;
        // The name comes from the caller and is no part of the text, which starts at the topic.
        std::unique_ptr<TKnObject> o(TKnObject::import("H1", c.text, pos, &what));
        ASSERT_EQ(o != nullptr, c.built) << c.text;
        if (!o) {
            EXPECT_NE(what, nullptr);
            continue;
        }
        EXPECT_EQ(o->name, "H1");
        EXPECT_EQ(o->topic, "T1");
        EXPECT_EQ(o->sound, c.sound) << c.text;
        // Without a usable sound both flags must be 0, even where the text says 1, 1.
        EXPECT_EQ(o->sndButton, c.button) << c.text;
        EXPECT_EQ(o->sndAuto, c.autoPlay) << c.text;
        EXPECT_EQ(o->numbImg(), c.images) << c.text;
    }
}
} // namespace
