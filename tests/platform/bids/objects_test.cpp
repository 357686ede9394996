// Object records, object pointers, numbering runs and the class registry.
#include "platform/bids/objstrm.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

using platform::bids::MemoryDevice;
using testbytes::Bytes;
using testbytes::cat;
using testbytes::str;

namespace {

// A stored class with an owned link and a borrowed back link.
class TNode : public TStreamableBase {
public:
    std::uint16_t value = 0;
    // The destructor deletes this, so a test that links a stack object here must set it back to
    // null before the node dies.
    TNode* next = nullptr; // owned
    TNode* back = nullptr; // borrowed
    // Starts at 99, which no test record carries, so a value of 0 or 1 shows that Read() ran and
    // what version it was given.
    std::uint32_t readVersion = 99;

    ~TNode() override { delete next; }
    const char* streamableName() const override { return "TNode"; }
    // Takes the fields in the order in which Write() puts them. Reading next consumes the whole
    // nested record, and with it the rest of the chain, before back is read. A back link can
    // therefore name a node whose own Read() has not returned yet.
    void Read(ipstream& is, std::uint32_t version) override {
        readVersion = version;
        value = is.readWord16();
        next = is.readPointer<TNode>();
        back = is.readPointer<TNode>();
    }
    void Write(opstream& os) const override {
        os.writeWord16(value);
        os.writeObjectPointer(next);
        os.writeObjectPointer(back);
    }
    // Makes an empty node for the reader, which finds this function by class name and then lets
    // Read() fill the object.
    static TStreamableBase* build() { return new TNode; }
};

// A class whose record is always rejected by its reader.
class TOther : public TStreamableBase {
public:
    const char* streamableName() const override { return "TOther"; }
    // The word is read and dropped, but it must be read: the closing ']' is expected right after
    // it.
    void Read(ipstream& is, std::uint32_t) override { is.readWord32(); }
    void Write(opstream& os) const override { os.writeWord32(7); }
    static TStreamableBase* build() { return new TOther; }
};

// Registration at file scope makes both builders known before the first test runs. The name given
// here has to agree with streamableName(), because a record is matched to its class by name.
TStreamableClass regNode("TNode", TNode::build);
TStreamableClass regOther("TOther", TOther::build);

// The class name as a stored string with a four-byte length, the form used in version 0x101.
const Bytes kName = cat({{5, 0, 0, 0}, str("TNode")});
// The same name with the one-byte length of versions 0x100 and 0.
const Bytes kName8 = cat({{5}, str("TNode")});

// Owning pointer for what a reader returns.
std::unique_ptr<TNode> readNode(ipstream& is) {
    // Only for full records. A pointer that came from a back reference already has an owner, and
    // wrapping it here would delete the object twice.
    return std::unique_ptr<TNode>(is.readPointer<TNode>());
}

} // namespace

TEST(StreamObjects, RecordThenBackReferenceInEachVersion) {
    // A(1) -> B(2) whose back link is A: B's record refers to A, whose record is still open.
    struct Case {
        std::uint32_t version;
        // Tag 2 opens a full record: '[', class name, class version, fields, ']'. Tag 1 is
        // followed by the number of an earlier object, and tag 0 stands for null. Inside a node
        // the fields are the 16-bit value, then next, then back, so the inner record of B sits
        // between the value and the back link of A.
        Bytes bytes;
    } table[] = {
        {0x101, cat({{2, '['},
                     kName,
                     {1, 0, 0, 0},
                     {1, 0}, // A, class version 1, value 1
                     {2, '['},
                     kName,
                     {1, 0, 0, 0},
                     {2, 0},
                     {0},
                     {1, 1, 0, 0, 0},
                     {']'}, // B
                     {0},
                     {']'}})},
        {0x100, cat({{2, '['},
                     kName8,
                     {1, 0, 0, 0},
                     {1, 0},
                     {2, '['},
                     kName8,
                     {1, 0, 0, 0},
                     {2, 0},
                     {0},
                     {1, 1, 0, 0, 0},
                     {']'},
                     {0},
                     {']'}})},
        {0, cat({{2, '['},
                 kName8,
                 {1, 0}, // no class version
                 {2, '['},
                 kName8,
                 {2, 0},
                 {0},
                 {1, 1, 0},
                 {']'},
                 {0},
                 {']'}})}, // 16-bit number
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.version);
        TNode b;
        b.value = 2;
        TNode a;
        a.value = 1;
        a.next = &b;
        b.back = &a;
        MemoryDevice out;
        // The false leaves out the version marker, so the expected bytes begin directly with the
        // tag. The reader below has to be told the version for the same reason.
        opstream os(out, c.version, false);
        os.writeObjectPointer(&a);
        a.next = nullptr; // b lives on the stack
        EXPECT_EQ(out.bytes(), c.bytes);

        MemoryDevice in(c.bytes);
        ipstream is(in, c.version);
        auto ra = readNode(is);
        ASSERT_TRUE(ra);
        ASSERT_TRUE(ra->next);
        EXPECT_EQ(ra->value, 1);
        EXPECT_EQ(ra->next->value, 2);
        // This works only if an object gets its number before its fields are read: B asks for
        // number 1 while the record of A is still open.
        EXPECT_EQ(ra->next->back, ra.get());
        // Version 0 records carry no class version, and Read() is then given 0; the other two
        // formats store 1.
        EXPECT_EQ(ra->readVersion, c.version == 0 ? 0u : 1u);
        EXPECT_TRUE(is.good());
    }
}

TEST(StreamObjects, SameObjectTwiceIsWrittenOnceThenByNumber) {
    TNode n;
    n.value = 7;
    MemoryDevice out;
    opstream os(out);
    os.writeObjectPointer(&n);
    os.writeObjectPointer(&n);
    os.writeObjectPointer(nullptr);
    // After the marker comes one full record whose fields are value 7 and two null tags. The
    // second write shrinks to tag 1 with the number 1, and the null pointer to a single 0.
    const Bytes expect =
        cat({{':', 1, 1, 0, 0}, {2, '['}, kName, {1, 0, 0, 0}, {7, 0, 0, 0, ']'}, {1, 1, 0, 0, 0}, {0}});
    EXPECT_EQ(out.bytes(), expect);

    MemoryDevice in(expect);
    ipstream is(in);
    auto first = readNode(is);
    // Held as a plain pointer, since first already owns the object.
    TStreamableBase* second = is.readObjectPointer();
    EXPECT_EQ(second, first.get());
    EXPECT_EQ(is.readObjectPointer(), nullptr);
    EXPECT_TRUE(is.good());
}

TEST(StreamObjects, SeekStartsANewNumberingRunOnBothSides) {
    TNode n;
    n.value = 3;
    MemoryDevice out;
    opstream os(out);
    os.writeObjectPointer(&n); // object 1 at offset 5
    const std::uint64_t second = os.tellp();
    // The target is the current position, so no byte moves; the call matters only because any seek
    // forgets the numbers given so far. The marker takes 5 bytes and the record 20, which makes
    // this offset 25.
    os.seekp(second);
    os.writeObjectPointer(&n); // a new run: the full record again
    os.writeObjectPointer(&n); // then by number 1
    const Bytes rec = cat({{2, '['}, kName, {1, 0, 0, 0}, {3, 0, 0, 0, ']'}});
    EXPECT_EQ(out.bytes(), cat({{':', 1, 1, 0, 0}, rec, rec, {1, 1, 0, 0, 0}}));

    MemoryDevice in(out.bytes());
    ipstream is(in);
    auto a = readNode(is);
    // The reader must seek where the writer did. Otherwise its numbers would run on, and the final
    // reference to number 1 would lead to a instead of b.
    is.seekg(second);
    auto b = readNode(is);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(is.readObjectPointer(), b.get()); // number 1 is the first record after the seek
}

TEST(StreamObjects, BackReferenceFromAnEarlierRunIsRefused) {
    TNode a, b;
    MemoryDevice out;
    opstream os(out);
    os.writeObjectPointer(&a);
    os.writeObjectPointer(&b); // object 2
    const std::uint64_t mark = os.tellp();
    // Written by hand as tag 1 and the number 2 in four bytes, low byte first, so that the same
    // bytes can be read with and without a seek before them.
    os.writeBytes("\x01\x02\x00\x00\x00", 5); // a reference to number 2

    for (bool seekFirst : {false, true}) {
        MemoryDevice in(out.bytes());
        ipstream is(in);
        auto ra = readNode(is);
        auto rb = readNode(is);
        if (seekFirst)
            is.seekg(mark);
        // Without the seek, number 2 is the second node. After it the new run holds no objects
        // yet, so the same reference points at nothing and fails the stream.
        TStreamableBase* ref = is.readObjectPointer();
        if (seekFirst) {
            EXPECT_EQ(ref, nullptr);
            EXPECT_TRUE(is.fail());
        } else {
            EXPECT_EQ(ref, rb.get());
            EXPECT_TRUE(is.good());
        }
    }
}

TEST(StreamObjects, SkippingBytesKeepsTheNumberingRun) {
    TNode a;
    MemoryDevice out;
    opstream os(out);
    os.writeObjectPointer(&a);
    os.writeWord32(3);
    os.writeBytes("pix", 3); // a counted block that the reader passes over
    os.writeObjectPointer(&a);
    MemoryDevice in(out.bytes());
    ipstream is(in);
    auto ra = readNode(is);
    // skip() moves ahead by the stored count of 3 without starting a new run, which is why the
    // reference after the block still finds number 1. A seekg() to the same place would lose it.
    EXPECT_TRUE(is.skip(is.readWord32()));
    EXPECT_EQ(is.readObjectPointer(), ra.get());
    EXPECT_TRUE(is.good());
}

TEST(StreamObjects, BrokenInputGivesAMissingObjectAndAFailedStream) {
    // Each input goes wrong at a different step. In "truncated record" the second byte of the
    // value is missing; in "inner record broken" the nested node has value 2 and then 9, an
    // unknown tag, where its next should start. That failure must also take away the outer object.
    struct Case {
        const char* what;
        Bytes bytes;
    } table[] = {
        {"unknown tag", {3}},
        {"no '['", cat({{2, '('}, kName, {1, 0, 0, 0}, {0, 0, 0, 0, ']'}})},
        {"no ']'", cat({{2, '['}, kName, {1, 0, 0, 0}, {0, 0, 0, 0, ')'}})},
        {"empty class name", cat({{2, '[', 0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0, ']'}})},
        {"class name over 127", cat({{2, '[', 128, 0, 0, 0}, Bytes(128, 'T'), {1, 0, 0, 0, ']'}})},
        {"number 1 before any record", {1, 1, 0, 0, 0}},
        {"number far out", {1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"truncated record", cat({{2, '['}, kName, {1, 0, 0, 0}, {5}})},
        {"inner record broken",
         cat({{2, '['}, kName, {1, 0, 0, 0}, {1, 0}, {2, '['}, kName, {1, 0, 0, 0}, {2, 0, 9}})},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        MemoryDevice in(c.bytes);
        // The version is passed in because these inputs start with a tag and have no marker.
        ipstream is(in, 0x101);
        // Captured only to keep reports about bad input out of the test log; the text is not
        // compared.
        testing::internal::CaptureStderr();
        EXPECT_EQ(is.readObjectPointer(), nullptr);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(is.fail());
        // A failed stream keeps giving null, so a reader that checks only at the end meets no
        // half-built object.
        EXPECT_EQ(is.readObjectPointer(), nullptr);
    }
}

// Number 0 is a valid way to write null and leaves the stream good, unlike number 1 before any
// record, which is an error.
TEST(StreamObjects, BackReferenceZeroIsTheNullObject) {
    MemoryDevice in(Bytes{1, 0, 0, 0, 0});
    ipstream is(in, 0x101);
    EXPECT_EQ(is.readObjectPointer(), nullptr);
    EXPECT_TRUE(is.good());
}

TEST(StreamObjects, UnregisteredClassIsReportedAndMissing) {
    // The fields would fit a TNode exactly, so the unknown name is the only reason for the
    // failure.
    const Bytes bytes = cat({{2, '[', 6, 0, 0, 0}, str("TNodeX"), {1, 0, 0, 0, 0, 0, 0, 0, ']'}});
    MemoryDevice in(bytes);
    ipstream is(in, 0x101);
    testing::internal::CaptureStderr();
    TStreamableBase* p = is.readObjectPointer();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(is.fail());
    EXPECT_NE(err.find("Attempt to stream unregistered type 'TNodeX'"), std::string::npos) << err;
}

TEST(StreamObjects, ClassNamesAreLookedUpExactly) {
    // Differs from the registered name only in case, which is enough to make the lookup miss.
    const Bytes bytes = cat({{2, '[', 5, 0, 0, 0}, str("tnode"), {1, 0, 0, 0, 0, 0, 0, 0, ']'}});
    MemoryDevice in(bytes);
    ipstream is(in, 0x101);
    testing::internal::CaptureStderr();
    EXPECT_EQ(is.readObjectPointer(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'tnode'"), std::string::npos);
}

TEST(StreamObjects, ObjectOfAnotherClassCountsAsMissing) {
    TOther o;
    MemoryDevice out;
    opstream os(out);
    os.writeObjectPointer(&o);
    MemoryDevice in(out.bytes());
    ipstream is(in);
    EXPECT_EQ(is.readPointer<TNode>(), nullptr); // built, found to be a TOther, deleted
    // The record itself was well formed and was read to its end, so a mismatch of class alone does
    // not fail the stream.
    EXPECT_TRUE(is.good());
}

// A reader may drop an object it built (a record of the wrong class, a field
// it does not keep); a later reference to that object, or to one nested in
// it, must not reach the freed memory.
TEST(StreamObjects, ReferenceToADroppedObjectIsNull) {
    TOther o;
    TNode holder, inner;
    holder.next = &inner;
    MemoryDevice out;
    opstream os(out);
    os.writeObjectPointer(&o);      // 1
    os.writeObjectPointer(&holder); // 2, with inner as 3
    os.writeObjectPointer(&o);
    os.writeObjectPointer(&inner);
    os.writeObjectPointer(&holder);
    // inner lives on the stack, so the link is cut once everything is written.
    holder.next = nullptr;
    MemoryDevice in(out.bytes());
    ipstream is(in);
    // The five reads follow the five writes. The first two build objects and drop them for their
    // class; the other three are references to 1, 3 and 2, in that order. All of these objects are
    // gone by then, 3 because the destructor of 2 deleted it.
    EXPECT_EQ(is.readPointer<TNode>(), nullptr);  // a TOther, deleted
    EXPECT_EQ(is.readPointer<TOther>(), nullptr); // a TNode and its next, deleted
    EXPECT_EQ(is.readPointer<TNode>(), nullptr);
    EXPECT_EQ(is.readPointer<TNode>(), nullptr);
    EXPECT_EQ(is.readObjectPointer(), nullptr);
    EXPECT_TRUE(is.good());

    // An object the caller still holds stays reachable; once deleted it is not.
    MemoryDevice again(out.bytes());
    // A second reader over the same bytes, this time with callers that keep what they get.
    ipstream is2(again);
    std::unique_ptr<TStreamableBase> first(is2.readObjectPointer());
    auto node = readNode(is2);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(is2.readObjectPointer(), first.get());
    // Deletes object 2 and, through next, object 3. The reader is not told, yet the references to
    // 3 and 2 that follow must both come back as null.
    node.reset();
    EXPECT_EQ(is2.readObjectPointer(), nullptr);
    EXPECT_EQ(is2.readObjectPointer(), nullptr);
}

TEST(StreamObjects, InPlaceRecordTakesANumber) {
    TNode top, n;
    top.value = 1;
    n.value = 2;
    n.back = &top;
    MemoryDevice out;
    opstream os(out);
    // Writes the record without the leading tag 2, since the reader already has an object to fill.
    // It still takes number 1, so the back link of n is stored as a reference and not as a second
    // copy of top.
    os.writeObject(top);
    os.writeObjectPointer(&n);
    EXPECT_EQ(out.bytes(), cat({{':', 1, 1, 0, 0, '['},
                                kName,
                                {1, 0, 0, 0},
                                {1, 0, 0, 0, ']'},
                                {2, '['},
                                kName,
                                {1, 0, 0, 0},
                                {2, 0, 0},
                                {1, 1, 0, 0, 0},
                                {']'}}));

    MemoryDevice in(out.bytes());
    ipstream is(in);
    TNode into;
    EXPECT_TRUE(is.readObject(into));
    EXPECT_EQ(into.value, 1);
    auto rn = readNode(is);
    ASSERT_TRUE(rn);
    // The number leads to the caller's own object. The node borrows it, so into has to stay alive
    // for as long as the link is used.
    EXPECT_EQ(rn->back, &into);
}

TEST(StreamObjects, InPlaceRecordOfAnotherClassFails) {
    TOther o;
    MemoryDevice out;
    opstream os(out);
    os.writeObject(o);
    MemoryDevice in(out.bytes());
    ipstream is(in);
    TNode into;
    // The caller's object cannot be swapped for one of another class, so a mismatch here fails the
    // stream, whereas readPointer() returns null and leaves the stream good.
    EXPECT_FALSE(is.readObject(into));
    EXPECT_TRUE(is.fail());
}

TEST(StreamObjects, DeepNestingIsRefusedNotRecursedWithoutEnd) {
    Bytes bytes;
    // Each round adds 17 bytes: tag, '[', name, class version 1 and value 0. The next round then
    // starts where next is expected, so every record lies inside the one before it, 5000 deep.
    for (int i = 0; i < 5000; ++i)
        bytes.insert(bytes.end(), {2, '['}), bytes.insert(bytes.end(), kName.begin(), kName.end()),
            bytes.insert(bytes.end(), {1, 0, 0, 0, 0, 0});
    MemoryDevice in(bytes);
    ipstream is(in, 0x101);
    EXPECT_EQ(is.readObjectPointer(), nullptr);
    EXPECT_TRUE(is.fail());
}

TEST(StreamObjects, PointerAndReferenceOperators) {
    TNode n;
    n.value = 9;
    const TNode* none = nullptr;
    MemoryDevice out;
    opstream os(out);
    // The reference form writes the record in place, the pointer form then finds n already
    // numbered and writes a reference, and the null pointer becomes a single tag.
    os << n << &n << none;
    MemoryDevice in(out.bytes());
    ipstream is(in);
    TNode into;
    TNode* again = nullptr;
    // Starts as a valid address so that the check below proves the read stored null.
    TNode* null = &into;
    is >> into >> again >> null;
    EXPECT_TRUE(is.good());
    EXPECT_EQ(into.value, 9);
    EXPECT_EQ(again, &into); // the second write was a reference to the first
    EXPECT_EQ(null, nullptr);
}

TEST(StreamRegistry, NameMapsToOneClassAndScopedRegistrationEnds) {
    EXPECT_EQ(findStreamable("TNode"), &TNode::build);
    {
        TStreamableClass again("TNode", TOther::build);
        // The first registration of a name stays in force; a later one is refused and says so
        // through registered().
        EXPECT_FALSE(again.registered());
    }
    EXPECT_EQ(findStreamable("TNode"), &TNode::build); // the refused duplicate removed nothing
    {
        // The destructor takes the name out again, so the lookup after this scope finds nothing.
        TStreamableClass scoped("TScoped", TOther::build);
        EXPECT_TRUE(scoped.registered());
        EXPECT_EQ(findStreamable("TScoped"), &TOther::build);
    }
    EXPECT_EQ(findStreamable("TScoped"), nullptr);
}

TEST(StreamRoundTrip, WrittenGraphReadAndWrittenAgainGivesTheSameBytes) {
    // A chain of three with back links to the head and to the middle.
    auto head = std::make_unique<TNode>();
    head->value = 10;
    head->next = new TNode;
    head->next->value = 20;
    head->next->back = head.get();
    head->next->next = new TNode;
    head->next->next->value = 30;
    head->next->next->back = head->next;
    MemoryDevice first;
    {
        opstream os(first);
        os.writeObjectPointer(head.get());
        // The string after the graph shows that the reader stops exactly at the end of the last
        // record.
        os.writeString("end");
    }
    MemoryDevice in(first.bytes());
    ipstream is(in);
    auto copy = readNode(is);
    ASSERT_TRUE(copy);
    EXPECT_STREQ(is.readString().get(), "end");
    MemoryDevice second;
    {
        opstream os(second);
        os.writeObjectPointer(copy.get());
        os.writeString("end");
    }
    // The addresses differ between the two graphs, but numbers follow the order of writing, so
    // equal structure gives equal bytes.
    EXPECT_EQ(first.bytes(), second.bytes());
}
