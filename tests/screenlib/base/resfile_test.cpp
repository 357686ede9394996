// Keyed record files on a drive mapped to a temporary folder.
#include "screenlib/base/resfile.h"
#include "screenlib/register.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testbytes::Bytes;
using testbytes::cat;
using testbytes::str;

namespace {

// Low byte first, as the file stores its words: u32(5000) gives 0x88, 0x13, 0, 0.
Bytes u32(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}
// Four length bytes, then the characters without a closing zero, so pstr("22") is six bytes long.
Bytes pstr(const char* s) {
    return cat({u32(static_cast<std::uint32_t>(std::strlen(s))), str(s)});
}

// A string in a stream without marker: one-byte length.
Bytes pstr0(const char* s) {
    return cat({{static_cast<std::uint8_t>(std::strlen(s))}, str(s)});
}

// An index of (key, position, size) entries as the writer lays it out, or in
// the form of a stream without marker (no class versions, short lengths).
Bytes indexBytes(std::initializer_list<std::tuple<const char*, std::uint32_t, std::uint32_t>> entries,
                 bool marker = true) {
    // Both helpers have the same signature, so s is a plain function pointer and the layout below
    // is written once for the two forms.
    auto s = marker ? pstr : pstr0;
    // An empty Bytes adds nothing in cat, which is how the class versions vanish from the form
    // without marker.
    const Bytes ver = marker ? u32(1) : Bytes{};
    Bytes b = cat({{2, '['}, s("TResourceCollection"), ver, u32(static_cast<std::uint32_t>(entries.size()))});
    // The stored order differs from the tuple's: position, size and a zero word come first and the
    // key last. With the marker, an entry with a one-character key takes 41 bytes.
    for (auto [key, pos, size] : entries)
        b = cat({b, {2, '['}, s("TResourceItem"), ver, u32(pos), u32(size), u32(0), s(key), {']'}});
    return cat({b, {']'}});
}
// The size an index entry gives for such a record includes the four length bytes: "hello" counts
// 9, "ab" counts 6.
Bytes stringRecord(const char* text) {
    return cat({u32(static_cast<std::uint32_t>(std::strlen(text))), str(text)});
}

// A stored class for records that hold objects, with a back link.
class TLeaf : public TStreamableBase {
public:
    std::uint32_t value = 0;
    TLeaf* self = nullptr; // borrowed
    const char* streamableName() const override { return "TLeaf"; }
    // Must take the fields in the order Write puts them, the value before the pointer. The pointer
    // may name the very object being read, so it has to resolve before this call has returned.
    void Read(ipstream& is, std::uint32_t) override {
        value = is.readWord32();
        self = is.readPointer<TLeaf>();
    }
    // When self points at this object, the stream stores a short reference, the byte 1 and the
    // number 1, and not a nested copy, which would never end.
    void Write(opstream& os) const override {
        os.writeWord32(value);
        os.writeObjectPointer(self);
    }
};
// The name must equal what streamableName returns, since a stored object is created again from the
// name in its record.
TStreamableClass regLeaf("TLeaf", [] { return static_cast<TStreamableBase*>(new TLeaf); });

// A record file of one object pointer per record.
class TLeafFile : public TResourceFile {
public:
    using TResourceFile::TResourceFile;
    // An unknown key makes seekRecord return null, and the result is then an empty pointer.
    // Otherwise the caller owns the leaf that was read; its self pointer is borrowed and dies with
    // it.
    std::unique_ptr<TLeaf> get(const char* key) {
        ipstream* is = seekRecord(key);
        return std::unique_ptr<TLeaf>(is ? is->readPointer<TLeaf>() : nullptr);
    }
    // The callback runs inside writeRecord and stores one object pointer, the counterpart of the
    // single readPointer in get. The leaf stays the caller's.
    bool put(const TLeaf& leaf, const char* key) {
        return writeRecord(key, [&](opstream& os) { os.writeObjectPointer(&leaf); });
    }
};

class RecordFiles : public TempDriveTest {
protected:
    // Runs before each test, so the registration is repeated within one process and has to
    // tolerate that.
    void SetUp() override {
        registerScreenLibClasses();
        TempDriveTest::SetUp();
    }
};

} // namespace

TEST_F(RecordFiles, NewFileWithTwoRecordsHasTheLayoutByteForByte) {
    {
        TResourceStringFile f("T:\\S.RES", RESWRITE);
        EXPECT_TRUE(f.putString("hello", 1));
        EXPECT_TRUE(f.putString("ab", 22));
    }
    const Bytes rec1 = stringRecord("hello"), rec2 = stringRecord("ab");
    const std::uint32_t indexPos = 12 + static_cast<std::uint32_t>(rec1.size() + rec2.size());
    const Bytes index = indexBytes({{"1", 12, 9}, {"22", 21, 6}});
    const Bytes expect = cat({{':', 1, 1, 0, 0},
                              str("FBPR"),
                              u32(indexPos - 8 + static_cast<std::uint32_t>(index.size())),
                              u32(indexPos),
                              rec1,
                              rec2,
                              index});
    EXPECT_EQ(bytesOf("S.RES"), expect);

    // Read back, then written again unchanged through a reopen: the same bytes.
    {
        TResourceStringFile f("T:\\S.RES", RESREAD);
        ASSERT_EQ(f.count(), 2);
        EXPECT_STREQ(f.keyAt(1), "22");
        EXPECT_EQ(f.keyAt(2), nullptr);
        EXPECT_EQ(f.getString(1), "hello");
        EXPECT_EQ(f.getString(22), "ab");
    }
    EXPECT_EQ(bytesOf("S.RES"), expect);
}

TEST_F(RecordFiles, LookupsAreExactAndTakeTheFirstMatch) {
    // Two entries for "MAINW" (a file written by another tool): the first wins.
    const Bytes recA = stringRecord("first"), recB = stringRecord("second");
    const Bytes index = indexBytes({{"MAINW", 12, 9}, {"MAINW", 21, 10}, {"other", 12, 9}});
    // The size field is 0 here and the file still opens, so reading does not depend on it. The
    // index position does count: 12 + 9 + 10 = 31.
    put("K.RES", cat({{':', 1, 1, 0, 0}, str("FBPR"), u32(0), u32(31), recA, recB, index}));

    struct Key {
        const char* key;
        // The misses differ from the stored key by case, by a missing last letter, by an extra
        // letter and by being empty, so neither a prefix match nor a match that ignores case would
        // pass.
        bool found;
    } keys[] = {{"MAINW", true}, {"mainw", false}, {"MAIN", false}, {"MAINWX", false}, {"", false}};
    TResourceStringFile f("T:\\K.RES", RESREAD);
    for (const auto& k : keys) {
        int i = -1;
        EXPECT_EQ(f.index()->searchKey(k.key, i), k.found) << k.key;
        if (k.found) {
            EXPECT_EQ(i, 0);
        }
    }
    // The temporary int is there to bind the output reference; it lives until the end of the
    // statement.
    EXPECT_EQ(f.index()->searchKey(nullptr, *std::make_unique<int>()), false);
}

TEST_F(RecordFiles, ObjectRecordsRestartNumberingAtTheirPosition) {
    TLeaf a, b;
    a.value = 1;
    a.self = &a;
    b.value = 2;
    b.self = &b;
    {
        TLeafFile f("T:\\L.RES", RESWRITE);
        EXPECT_TRUE(f.put(a, "A"));
        EXPECT_TRUE(f.put(b, "B"));
    }
    // Each record refers to itself as number 1.
    const Bytes recB = cat({{2, '['}, pstr("TLeaf"), u32(1), u32(2), {1}, u32(1), {']'}});
    const Bytes all = bytesOf("L.RES");
    // Marker 5, header 12, then the first record of 25 bytes: the second starts at offset 42. It
    // spells out the class name again, so it can be read without the first.
    const std::size_t at = 5 + 12 + recB.size(); // both records are the same length
    ASSERT_GE(all.size(), at + recB.size());
    EXPECT_EQ(Bytes(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + recB.size())),
              recB);

    TLeafFile f("T:\\L.RES", RESREAD);
    for (const char* key : {"B", "A", "B"}) { // any order, each in its own run
        auto leaf = f.get(key);
        ASSERT_TRUE(leaf) << key;
        EXPECT_EQ(leaf->value, key[0] == 'A' ? 1u : 2u);
        EXPECT_EQ(leaf->self, leaf.get());
    }
    EXPECT_EQ(f.get("C"), nullptr);
}

TEST_F(RecordFiles, KeyWrittenTwicePointsAtTheSecondRecord) {
    {
        TResourceStringFile f("T:\\T.RES", RESWRITE);
        f.putString("old", 7);
        f.putString("newer", 7);
        EXPECT_EQ(f.count(), 1);
        EXPECT_EQ(f.index()->Get(0)->position, 12 + 7);
    }
    TResourceStringFile f("T:\\T.RES", RESREAD);
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(f.getString(7), "newer");
}

TEST_F(RecordFiles, AppendingAfterReopenKeepsEarlierRecords) {
    {
        TResourceStringFile f("T:\\A.RES", RESWRITE);
        f.putString("one", 1);
    }
    {
        TResourceStringFile f("T:\\A.RES", RESREAD);
        EXPECT_EQ(f.getString(1), "one");
        f.putString("two", 2); // switches to writing
        EXPECT_TRUE(f.changed());
        EXPECT_EQ(f.getString(2), "two"); // and back to reading
        EXPECT_TRUE(f.flush());
        EXPECT_FALSE(f.changed());
    }
    TResourceStringFile f("T:\\A.RES", RESREAD);
    EXPECT_EQ(f.count(), 2);
    EXPECT_EQ(f.getString(1), "one");
    EXPECT_EQ(f.getString(2), "two");
}

TEST_F(RecordFiles, HeaderIsFoundPastAnImageAndOtherBlocks) {
    // "MZ" image of 2 pages with 100 bytes in the last: 512 + 100 bytes.
    Bytes image = cat({str("MZ"), {100, 0, 2, 0}});
    image.resize(612, 0x90);
    // An "FBxx" block whose size field 40 rounds down to 32, plus 16: 48 bytes.
    Bytes block = cat({str("FBOV"), u32(40)});
    block.resize(48, 0x11);
    const Bytes rec = stringRecord("found");
    auto bodyOf = [&](bool marker) {
        return cat({str("FBPR"), u32(0), u32(12 + static_cast<std::uint32_t>(rec.size())), rec,
                    indexBytes({{"5", 12, static_cast<std::uint32_t>(rec.size())}}, marker)});
    };
    const Bytes body = bodyOf(true);
    struct Case {
        const char* what;
        Bytes file;
        std::int32_t origin;
    } table[] = {
        {"marker, image, block", cat({{':', 1, 1, 0, 0}, image, block, body}), 5 + 612 + 48},
        {"marker, block", cat({{':', 1, 1, 0, 0}, block, body}), 5 + 48},
        {"no marker: search from 0", cat({image, bodyOf(false)}), 612},
        {"image with a full last page",
         [&] {
             Bytes im = cat({str("MZ"), {0, 0, 1, 0}});
             im.resize(512, 0);
             return cat({{':', 1, 1, 0, 0}, im, body});
         }(),
         5 + 512},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        put("H.RES", c.file);
        TResourceStringFile f("T:\\H.RES", RESREAD);
        EXPECT_EQ(f.origin(), c.origin);
        EXPECT_EQ(f.getString(5), "found");
        EXPECT_EQ(bytesOf("H.RES"), c.file); // opening for reading writes nothing
    }
}

TEST_F(RecordFiles, RecordsAreNotAddedToAFileTheMarkerWouldOverwrite) {
    // Files that begin otherwise than with the writer's own marker: writing the
    // marker at 0 would break an image that holds the header, and records of
    // version 0x101 would be read back in the widths of the file's own version.
    Bytes image = cat({str("MZ"), {100, 0, 2, 0}});
    image.resize(612, 0x90);
    const Bytes rec = stringRecord("found");
    const Bytes body = cat({str("FBPR"), u32(0), u32(12 + static_cast<std::uint32_t>(rec.size())), rec});
    struct Case {
        const char* what;
        Bytes file;
    } table[] = {
        {"image without marker", cat({image, body, indexBytes({{"5", 12, 9}}, false)})},
        {"older stream version", cat({{':', 0, 1, 0, 0},
                                      body,
                                      {2, '['},
                                      pstr0("TResourceCollection"),
                                      u32(1),
                                      u32(1),
                                      {2, '['},
                                      pstr0("TResourceItem"),
                                      u32(1),
                                      u32(12),
                                      u32(9),
                                      u32(0),
                                      pstr0("5"),
                                      {']', ']'}})},
    };
    for (const auto& c : table) {
        for (RESOPEN mode : {RESREAD, RESWRITE}) {
            SCOPED_TRACE(std::string(c.what) + (mode == RESREAD ? ", opened to read" : ", opened to write"));
            put("M.RES", c.file);
            testing::internal::CaptureStderr();
            {
                TResourceStringFile f("T:\\M.RES", mode);
                EXPECT_EQ(f.getString(5), "found");
                EXPECT_FALSE(f.putString("lost?", 6));
                EXPECT_EQ(f.getString(5), "found");
            }
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(bytesOf("M.RES"), c.file);
        }
    }
}

TEST_F(RecordFiles, RecordLostWhenSwitchingToReadingFailsTheFlush) {
    // The disk fills while a written record still waits in the writer's
    // buffer; it has room again by the flush.
    std::optional<FileSizeLimit> full;
    {
        TResourceStringFile f("T:\\F.RES", RESWRITE);
        full.emplace(40);
        EXPECT_TRUE(f.putString(std::string(200, 'x').c_str(), 1));
        EXPECT_EQ(f.getString(1), std::nullopt); // the switch to reading loses it
        full->lift();
        EXPECT_FALSE(f.flush());
        EXPECT_FALSE(f.putString("later", 2));
        EXPECT_FALSE(f.flush());
    }
    full.reset();
    // No index names the lost record.
    testing::internal::CaptureStderr();
    TResourceStringFile f("T:\\F.RES", RESREAD);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.count(), 0);
}

TEST_F(RecordFiles, FileWithoutHeaderIsEmpty) {
    struct Case {
        const char* what;
        Bytes file;
    } table[] = {
        {"no marker, no header", str("just some text here")},
        {"block running past the end", cat({{':', 1, 1, 0, 0}, str("FBXX"), u32(0x7FFFFFF0), Bytes(8, 0)})},
        {"image of zero pages", cat({str("MZ"), {0, 0, 0, 0}, Bytes(8, 0)})},
        {"too short for a header", {':', 1, 1, 0, 0, 'F', 'B', 'P', 'R'}},
        {"index position out of range", cat({{':', 1, 1, 0, 0}, str("FBPR"), u32(0), u32(5000)})},
        {"broken index", cat({{':', 1, 1, 0, 0},
                              str("FBPR"),
                              u32(0),
                              u32(12),
                              {2, '['},
                              pstr("TResourceCollection"),
                              u32(1),
                              u32(3)})},
        {"index of another class", cat({{':', 1, 1, 0, 0},
                                        str("FBPR"),
                                        u32(0),
                                        u32(12),
                                        {2, '['},
                                        pstr("TResourceItem"),
                                        u32(1),
                                        u32(0),
                                        u32(0),
                                        u32(1),
                                        u32(1),
                                        {']'}})},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        put("E.RES", c.file);
        testing::internal::CaptureStderr();
        TResourceStringFile f("T:\\E.RES", RESREAD);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(f.count(), 0);
        EXPECT_EQ(f.getString(1), std::nullopt);
        EXPECT_EQ(bytesOf("E.RES"), c.file);
    }
}

TEST_F(RecordFiles, ReadingNeverMakesOrChangesAFile) {
    {
        TResourceStringFile f("T:\\MISSING.RES", RESREAD);
        EXPECT_EQ(f.count(), 0);
        EXPECT_EQ(f.getString(0), std::nullopt);
    }
    EXPECT_FALSE(fs::exists(root_ / "MISSING.RES"));

    // A read-only file on a read-only folder: still found at offset 5.
    {
        TResourceStringFile w("T:\\RO.RES", RESWRITE);
        w.putString("kept", 3);
    }
    const Bytes before = bytesOf("RO.RES");
    fs::permissions(root_ / "RO.RES", fs::perms::owner_read);
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
    {
        TResourceStringFile f("T:\\RO.RES", RESREAD);
        EXPECT_EQ(f.origin(), 5);
        EXPECT_EQ(f.getString(3), "kept");
    }
    EXPECT_EQ(bytesOf("RO.RES"), before);
}

TEST_F(RecordFiles, NothingOpensWithoutANameOrMode) {
    // Three ways to stay closed: a null name, an empty name, and a valid name with RESNONE. Calls
    // on such an object must still return zero, null or false.
    TResourceStringFile a(nullptr, RESREAD), b("", RESWRITE), c("T:\\X.RES", RESNONE);
    for (TResourceStringFile* f : {&a, &b, &c}) {
        EXPECT_FALSE(f->isOpen());
        EXPECT_EQ(f->count(), 0);
        EXPECT_EQ(f->keyAt(0), nullptr);
        EXPECT_FALSE(f->putString("x", 1));
    }
    EXPECT_FALSE(fs::exists(root_ / "X.RES"));
}

TEST_F(RecordFiles, BrokenRecordGivesNullAndLaterRecordsStillRead) {
    // Record "1" claims 1000 bytes; record "2" is sound.
    const Bytes bad = cat({u32(1000), str("xx")}), good = stringRecord("fine");
    const std::uint32_t indexPos = 12 + static_cast<std::uint32_t>(bad.size() + good.size());
    put("B.RES", cat({{':', 1, 1, 0, 0},
                      str("FBPR"),
                      u32(0),
                      u32(indexPos),
                      bad,
                      good,
                      indexBytes({{"1", 12, 6}, {"2", 18, 8}, {"3", 0x7FFFFFF0, 4}})}));
    TResourceStringFile f("T:\\B.RES", RESREAD);
    EXPECT_EQ(f.getString(1), std::nullopt);
    EXPECT_EQ(f.getString(2), "fine");
    EXPECT_EQ(f.getString(3), std::nullopt);
    EXPECT_EQ(f.getString(2), "fine");
}
