// Saved persons: the list's slots, the stored bytes, the persons file and
// malformed files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bids/device.h"
#include "platform/rtl/drive.h"
#include "platform/settings.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/register.h"
#include "tests/support/file_size_limit.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds stream bytes field by field.
struct Builder {
    // Bytes gather here in the order of the calls; each method returns the builder itself, so one
    // chain spells out one record.
    Bytes b;
    Builder& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Builder& u32(std::uint32_t v) {
        // Low byte first: 0x101 becomes 01 01 00 00.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // A 16-bit number takes four bytes in the stream. Going through int32 first carries the sign
    // along: -180 becomes 0xFFFFFF4C and is stored as 4C FF FF FF.
    Builder& i16(std::int16_t v) { return u32(static_cast<std::uint32_t>(static_cast<std::int32_t>(v))); }
    Builder& str(const std::string& s) {
        // The length goes first and no terminator follows, so "Ana" is 03 00 00 00 and three
        // letters.
        u32(static_cast<std::uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Builder& text(const std::string& s) { return u32(0).str(s); } // name-or-number holding a string
    // Takes eight bytes, just like text(""), but starts with 1 where that starts with 0. This
    // first word is what keeps a missing name apart from an empty one.
    Builder& noText() { return u32(1).u32(0); }                   // the null name
    // Five bytes in front of the first object; EmptyPlacesReadAsNone skips exactly these when it
    // compares.
    Builder& marker() { return u8(':').u32(0x101); }
    // Opens an object and must be paired with end(). The leading 2 announces a full object; the
    // malformed cases below use 0 for a null pointer and 1 for a reference to an object already
    // read.
    Builder& begin(const std::string& cls) { return u8(2).u8('[').str(cls).u32(1); }
    Builder& end() { return u8(']'); }
    Builder& numbers(std::initializer_list<std::int16_t> v) {
        for (auto x : v)
            i16(x);
        return *this;
    }
};

// The same values as fill() assigns, in stream order: day to second, then zone, summer time,
// latitude and longitude, then those four again for the second place. Change both together, or the
// byte comparisons fail.
const std::initializer_list<std::int16_t> kFourteen = {15, 3,     1970, 14, 30, 5,    -180,
                                                       1,  -1394, 2803, 60, 0,  3088, -139};

// Sets the fourteen numbers and leaves both places alone. A null name keeps whatever name the
// record had, so a caller that wants none must reset it.
void fill(TMyUserInfo& p, const char* name) {
    p.day = 15, p.month = 3, p.year = 1970, p.hour = 14, p.minute = 30, p.second = 5;
    p.timZon = -180, p.summTime = 1, p.latit = -1394, p.longit = 2803;
    p.timZon2 = 60, p.summTime2 = 0, p.latit2 = 3088, p.longit2 = -139;
    if (name)
        p.name = name;
}

// Reads from memory, without the drive map. The device and stream end with the call; the caller
// owns the list that comes back.
std::unique_ptr<TMyUserInfoList> readBytes(const Bytes& bytes) {
    platform::bids::MemoryDevice dev(bytes);
    ipstream is(dev);
    return TMyUserInfoList::readPtr(is);
}

Bytes writeBytes(const TMyUserInfoList* list) {
    platform::bids::MemoryDevice dev;
    opstream os(dev);
    TMyUserInfoList::writePtr(os, list);
    // A failed write is reported without stopping, so the caller still gets the bytes to compare.
    EXPECT_TRUE(os.good());
    return dev.bytes();
}

class PersonsFile : public ::testing::Test {
protected:
    void SetUp() override {
        registerScreenLibClasses();
        char tmpl[] = "/tmp/korv-persons-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        platform::DriveMap map;
        map['K'] = root_;
        platform::rtl::setDriveMap(map);
    }
    void TearDown() override {
        std::filesystem::remove_all(root_);
        platform::reloadSettings();
        platform::rtl::resetDrives();
    }
    Bytes fileBytes(const std::string& name) const {
        std::ifstream f(root_ + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    void putFile(const std::string& name, const Bytes& b) const {
        std::ofstream(root_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::string root_;
};

TEST(PersonList, SlotsFollowAddAndDelete) {
    TMyUserInfoList list;
    EXPECT_EQ(list.getLastInfo(0), nullptr);
    EXPECT_EQ(list.getLastInfo(1), nullptr);
    EXPECT_EQ(list.getNewLastInfo(0), nullptr);

    // Slot 1 gets the new record; slot 0's index is 0 too, so both give it.
    EXPECT_EQ(list.addNewInfo(1), 0);
    TMyUserInfo* first = list.getInfo(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.getLastInfo(1), first);
    EXPECT_EQ(list.getLastInfo(0), first);

    EXPECT_EQ(list.addNewInfo(0), 1);
    EXPECT_EQ(list.addNewInfo(5), 2); // any non-zero slot is slot 1
    EXPECT_EQ(list.lastIndex(0), 1);
    EXPECT_EQ(list.lastIndex(1), 2);
    EXPECT_EQ(list.lastIndex(-3), 2);

    for (int bad : {-1, 3, 1000}) {
        // The record index comes first, the slot second. With three records 0 to 2 are valid, so 3
        // is the nearest index past the end; a bad index must leave the slot as it was.
        list.setLastInfo(bad, 0);
        EXPECT_EQ(list.lastIndex(0), 1) << bad;
        EXPECT_EQ(list.getInfo(bad), nullptr) << bad;
        list.delInfo(bad);
        EXPECT_EQ(list.numbInfo(), 3) << bad;
    }

    // Deleting the record slot 1 names leaves the slot empty until it is set.
    TMyUserInfo* second = list.getInfo(1);
    // Slot 1 still holds 2, but two records are left, so the index is out of range and gives null.
    list.delInfo(2);
    EXPECT_EQ(list.numbInfo(), 2);
    EXPECT_EQ(list.getLastInfo(1), nullptr);
    EXPECT_EQ(list.getLastInfo(0), second);
    list.setLastInfo(0, 1);
    EXPECT_EQ(list.getLastInfo(1), first);

    // The records after a deleted one move down; the indexes stay.
    list.delInfo(0);
    // Before the delete slot 0 held 1 and slot 1 held 0. The second record has moved to index 0,
    // so slot 1 now gives it, while slot 0's index 1 lies past the single record left.
    EXPECT_EQ(list.getInfo(0), second);
    EXPECT_EQ(list.getLastInfo(0), nullptr);
    EXPECT_EQ(list.getLastInfo(1), second);
    list.delInfo(0);
    EXPECT_EQ(list.numbInfo(), 0);
    EXPECT_EQ(list.getLastInfo(1), nullptr);
}

TEST(PersonList, CopyOfTheLastUsedHasNoPlaces) {
    TMyUserInfoList list;
    list.addNewInfo(0);
    TMyUserInfo* rec = list.getLastInfo(0);
    fill(*rec, "Ana");
    rec->place = "Lisboa";
    rec->place2 = "Porto";
    // The result is a separate object owned by this pointer. It loses both places and keeps the
    // name and numbers, which is why Compare still holds.
    auto copy = list.getNewLastInfo(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), rec);
    EXPECT_FALSE(copy->place);
    EXPECT_FALSE(copy->place2);
    EXPECT_EQ(copy->name, rec->name);
    EXPECT_TRUE(copy->Compare(rec));
    EXPECT_EQ(rec->place, "Lisboa"); // the record itself keeps them
}

TEST(PersonList, CompareCountsNumbersAndNameOnly) {
    TMyUserInfo a, b;
    fill(a, "Ana");
    fill(b, "Ana");
    b.place = "Faro";
    EXPECT_TRUE(a.Compare(&b));
    EXPECT_FALSE(a.Compare(nullptr));
    // The last of the fourteen numbers: one difference is enough, even at the end.
    b.longit2 = 0;
    EXPECT_FALSE(a.Compare(&b));
    // Restores longit2 to -139, so that from here on the names alone decide the result.
    fill(b, nullptr);
    b.name.reset();
    a.name.reset();
    EXPECT_TRUE(a.Compare(&b)); // no name equals no name
    b.name = "";
    EXPECT_FALSE(a.Compare(&b)); // but not an empty one
}

TEST(PersonList, FullListTakesNoMore) {
    TMyUserInfoList list;
    for (int i = 0; i < TMyUserInfoList::kMaxInfo; ++i)
        ASSERT_EQ(list.addNewInfo(0), i);
    // A refused record must not move the slot either: slot 1 keeps its initial 0, and slot 0 stays
    // on the last record that fitted.
    EXPECT_EQ(list.addNewInfo(1), -1);
    EXPECT_EQ(list.numbInfo(), TMyUserInfoList::kMaxInfo);
    EXPECT_EQ(list.lastIndex(1), 0);
    EXPECT_EQ(list.lastIndex(0), TMyUserInfoList::kMaxInfo - 1);
}

TEST_F(PersonsFile, RecordBytesAndRoundTrip) {
    TMyUserInfoList list;
    list.addNewInfo(0);
    fill(*list.getInfo(0), "Ana");
    list.getInfo(0)->place = "Lisboa";
    list.addNewInfo(0); // no texts at all
    list.addNewInfo(1);
    fill(*list.getInfo(2), "");
    list.getInfo(2)->place2 = "Rio de Janeiro";
    // Points slot 0 back at the middle record, so count and slots are 3, 1 and 2. Three different
    // numbers show up a swapped order in the header.
    list.setLastInfo(1, 0);

    Builder expected;
    expected.marker().begin("TMyUserInfoList").u32(3).u32(1).u32(2);
    // Each record holds name, place and second place, then the numbers.
    expected.begin("TMyUserInfo").text("Ana").text("Lisboa").noText().numbers(kFourteen).end();
    expected.begin("TMyUserInfo")
        .noText()
        .noText()
        .noText()
        .numbers({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .end();
    expected.begin("TMyUserInfo").text("").noText().text("Rio de Janeiro").numbers(kFourteen).end();
    expected.end();

    ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\KORVELAN.DAT", &list));
    const Bytes written = fileBytes("KORVELAN.DAT");
    EXPECT_EQ(written, expected.b);

    // Written in upper case and read in lower case: drive letter and file name must match
    // regardless of case.
    auto back = TMyUserInfoList::readFile("k:\\korvelan.dat");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->numbInfo(), 3);
    EXPECT_EQ(back->lastIndex(0), 1);
    EXPECT_EQ(back->lastIndex(1), 2);
    EXPECT_EQ(back->getLastInfo(1)->place2, "Rio de Janeiro");
    EXPECT_EQ(back->getLastInfo(1)->name, ""); // an empty name stays a name
    EXPECT_FALSE(back->getLastInfo(0)->name);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(back->getInfo(i)->Compare(list.getInfo(i))) << i;
        EXPECT_EQ(back->getInfo(i)->place, list.getInfo(i)->place) << i;
    }
    // Writing what was read must give the same file, so no field is lost or changed on the way.
    ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\again.dat", back.get()));
    EXPECT_EQ(fileBytes("again.dat"), written);
}

TEST_F(PersonsFile, EmptyPlacesReadAsNone) {
    Builder b;
    b.marker().begin("TMyUserInfoList").u32(1).u32(0).u32(0);
    b.begin("TMyUserInfo").text("").text("").text("").numbers(kFourteen).end().end();
    auto list = readBytes(b.b);
    ASSERT_NE(list, nullptr);
    const TMyUserInfo* p = list->getInfo(0);
    EXPECT_EQ(p->name, "");
    EXPECT_FALSE(p->place);
    EXPECT_FALSE(p->place2);
    EXPECT_EQ(p->latit, -1394);
    EXPECT_EQ(p->longit2, -139);
    // Written again, the places are null names and the name is still a text.
    Builder again;
    again.begin("TMyUserInfoList").u32(1).u32(0).u32(0);
    again.begin("TMyUserInfo").text("").noText().noText().numbers(kFourteen).end().end();
    const Bytes w = writeBytes(list.get());
    // The written stream starts with the five marker bytes, which the expected bytes leave out.
    EXPECT_EQ(Bytes(w.begin() + 5, w.end()), again.b);
}

// The file is replaced whole: no bytes of deleted persons stay behind, no
// temporary is left, and the file keeps its permission bits.
TEST_F(PersonsFile, AShorterListReplacesALongerFileWhole) {
    TMyUserInfoList list;
    for (int i = 0; i < 4; ++i)
        fill(*list.getInfo(list.addNewInfo(0)), "Pessoa com um nome longo");
    ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
    ASSERT_EQ(::chmod((root_ + "/korvelan.dat").c_str(), 0640), 0);
    list.delInfo(0);
    list.delInfo(0);
    list.setLastInfo(1, 0);
    ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
    EXPECT_EQ(fileBytes("korvelan.dat"), writeBytes(&list));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/korvelan.dat~"));
    struct stat st;
    ASSERT_EQ(::stat((root_ + "/korvelan.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    auto back = TMyUserInfoList::readFile("K:\\korvelan.dat");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->numbInfo(), 2);
    EXPECT_EQ(back->lastIndex(0), 1);
}

// A write that cannot happen says so and leaves what was there.
TEST_F(PersonsFile, AFailedWriteIsReported) {
    TMyUserInfoList list;
    fill(*list.getInfo(list.addNewInfo(0)), "Ana");
    EXPECT_FALSE(TMyUserInfoList::writeFile("K:\\missing\\korvelan.dat", &list));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/missing"));
    // A folder where the file should be is not replaced.
    ASSERT_TRUE(std::filesystem::create_directory(root_ + "/korvelan.dat"));
    putFile("korvelan.dat/kept", {1, 2, 3});
    EXPECT_FALSE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
    EXPECT_EQ(fileBytes("korvelan.dat/kept"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/korvelan.dat~"));

    // A full disk: the old list stays whole and nothing is left beside it.
    std::filesystem::remove_all(root_ + "/korvelan.dat");
    ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
    const Bytes old = fileBytes("korvelan.dat");
    fill(*list.getInfo(list.addNewInfo(0)), std::string(300, 'B').c_str());
    {
        FileSizeLimit full(old.size() + 10);
        EXPECT_FALSE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
    }
    EXPECT_EQ(fileBytes("korvelan.dat"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 1);
}

TEST_F(PersonsFile, MalformedFilesGiveNoList) {
    EXPECT_EQ(TMyUserInfoList::readFile("K:\\missing.dat"), nullptr);

    Builder good;
    good.marker().begin("TMyUserInfoList").u32(2).u32(0).u32(1);
    good.begin("TMyUserInfo").text("Ana").text("Lisboa").noText().numbers(kFourteen).end();
    good.begin("TMyUserInfo").text("Rui").noText().noText().numbers(kFourteen).end();
    good.end();
    // The whole file has to read first; otherwise each cut below could fail for some other reason.
    ASSERT_NE(readBytes(good.b), nullptr);
    // Every cut of a good file.
    for (std::size_t n = 0; n < good.b.size(); ++n) {
        // Cuts run from an empty file to one that lacks just its final bracket.
        putFile("cut.dat", Bytes(good.b.begin(), good.b.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(TMyUserInfoList::readFile("K:\\cut.dat"), nullptr) << n;
    }

    // Appends one valid person and returns the builder, so each case differs from a good list in
    // one point.
    auto person = [](Builder& b) -> Builder& {
        return b.begin("TMyUserInfo").text("Ana").noText().noText().numbers(kFourteen).end();
    };
    struct Case {
        const char* name;
        Builder bytes;
    };
    std::vector<Case> cases;
    {
        Builder b;
        b.marker().begin("TMyUserInfoList").i16(-1).u32(0).u32(0).end();
        cases.push_back({"negative count", b});
    }
    {
        Builder b;
        // Announces 32767 records and supplies one.
        b.marker().begin("TMyUserInfoList").u32(0x7FFF).u32(0).u32(0);
        person(b).end();
        cases.push_back({"count beyond the bytes", b});
    }
    {
        Builder b;
        b.marker().begin("TMyUserInfoList").u32(2).u32(0).u32(0);
        person(b).u8(0).end();
        cases.push_back({"a null record", b});
    }
    {
        Builder b;
        b.marker().begin("TMyUserInfoList").u32(2).u32(0).u32(0);
        // Objects are numbered from 1 as they appear: the list is 1 and the first person 2. The
        // reference is well formed, but two entries would then name one record.
        person(b).u8(1).u32(2).end();
        cases.push_back({"a record shared by two entries", b});
    }
    {
        Builder b;
        b.marker().begin("TMyUserInfoList").u32(1).u32(0).u32(0);
        // The class is registered and the object complete; it just isn't a person.
        b.begin("TMyUserInfoList").u32(0).u32(0).u32(0).end().end();
        cases.push_back({"a list inside the list", b});
    }
    {
        Builder b;
        b.marker();
        person(b);
        cases.push_back({"a person instead of a list", b});
    }
    {
        Builder b;
        b.marker().begin("TMyUserInfoList").u32(1).u32(0).u32(0);
        b.begin("TMyUserInfoX").end().end();
        cases.push_back({"an unknown class", b});
    }
    {
        Builder b;
        b.marker().begin("TMyUserInfoList").u32(1).u32(0).u32(0);
        // Claims a name of 16777215 bytes with a few left in the file.
        b.begin("TMyUserInfo").u32(0).u32(0xFFFFFF).end().end();
        cases.push_back({"a name longer than the file", b});
    }
    {
        Builder b;
        // With a count of zero, the closing byte is all that is wrong.
        b.marker().begin("TMyUserInfoList").u32(0).u32(0).u32(0).u8('}');
        cases.push_back({"a bad end of record", b});
    }
    {
        Builder b;
        b.marker().u8(0);
        cases.push_back({"a null list", b});
    }
    for (const Case& c : cases) {
        putFile("bad.dat", c.bytes.b);
        EXPECT_EQ(TMyUserInfoList::readFile("K:\\bad.dat"), nullptr) << c.name;
    }
}

} // namespace
