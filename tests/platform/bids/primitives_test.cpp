// Byte tables of every primitive in each stream version, written and read back.
#include "platform/bids/objstrm.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using platform::bids::MemoryDevice;
using testbytes::Bytes;
using testbytes::cat;
using testbytes::str;

namespace {

// One row drives both directions: write must produce bytes, and read must turn the same bytes back
// into value. The rows give the stream its version directly, so bytes holds no marker.
struct PrimitiveCase {
    const char* what;
    std::uint32_t version;
    std::function<void(opstream&)> write;
    std::function<std::string(ipstream&)> read; // the value read, as text
    std::string value;
    Bytes bytes;
};

// Keeps the three states apart in the text, so a name, a number and a null id cannot compare equal
// by chance.
std::string showId(const TResId& id) {
    if (id.IsString())
        return std::string("name ") + id.GetString();
    return id.IsNull() ? "null" : "number " + std::to_string(id.GetInt());
}

// Built once, on the first call, and shared by the tests that walk it: twelve rows for each of
// four versions, 48 in all.
const std::vector<PrimitiveCase>& cases() {
    static const std::vector<PrimitiveCase> c = [] {
        std::vector<PrimitiveCase> v;
        for (std::uint32_t ver : {0u, 1u, 0x100u, 0x101u}) {
            // String lengths take four bytes above version 0x100 and one byte up to and including
            // it. The rows without a string are the same in each version.
            const bool longLen = ver > 0x100;
            v.push_back({"byte",
                         ver,
                         [](opstream& o) { o.writeByte(0xA5); },
                         [](ipstream& i) { return std::to_string(i.readByte()); },
                         "165",
                         {0xA5}});
            v.push_back({"word16",
                         ver,
                         [](opstream& o) { o.writeWord16(0x1234); },
                         [](ipstream& i) { return std::to_string(i.readWord16()); },
                         "4660",
                         {0x34, 0x12}});
            v.push_back({"word32",
                         ver,
                         [](opstream& o) { o.writeWord32(0x12345678); },
                         [](ipstream& i) { return std::to_string(i.readWord32()); },
                         "305419896",
                         {0x78, 0x56, 0x34, 0x12}});
            // A signed 16-bit value in a 32-bit word: sign-extended, low half kept.
            v.push_back(
                {"int16 as word32",
                 ver,
                 [](opstream& o) { o.writeWord32(static_cast<std::uint32_t>(std::int32_t{-2})); },
                 [](ipstream& i) { return std::to_string(static_cast<std::int16_t>(i.readWord32())); },
                 "-2",
                 {0xFE, 0xFF, 0xFF, 0xFF}});
            // The zero in the middle shows that raw bytes are copied by count and not ended like
            // text.
            v.push_back({"raw bytes",
                         ver,
                         [](opstream& o) { o.writeBytes("\x01\x00\x02", 3); },
                         [](ipstream& i) {
                             char b[3];
                             i.readBytes(b, 3);
                             return std::to_string(b[0]) + std::to_string(b[1]) + std::to_string(b[2]);
                         },
                         "102",
                         {0x01, 0x00, 0x02}});
            v.push_back({"string abc", ver, [](opstream& o) { o.writeString("abc"); },
                         [](ipstream& i) { return i.readStdString().value_or("(null)"); }, "abc",
                         longLen ? cat({{3, 0, 0, 0}, str("abc")}) : cat({{3}, str("abc")})});
            // Null is stored as a length with all bits set and no text after it, which keeps it
            // distinct from the empty string with length 0.
            v.push_back({"null string", ver,
                         [](opstream& o) { o.writeString(static_cast<const char*>(nullptr)); },
                         [](ipstream& i) { return i.readString() ? "text" : "(null)"; }, "(null)",
                         longLen ? Bytes{0xFF, 0xFF, 0xFF, 0xFF} : Bytes{0xFF}});
            // The brackets make an empty result visible and different from the null text.
            v.push_back({"empty string", ver, [](opstream& o) { o.writeString(""); },
                         [](ipstream& i) { return "[" + i.readStdString().value_or("(null)") + "]"; }, "[]",
                         longLen ? Bytes{0, 0, 0, 0} : Bytes{0}});
            // An id is a word that tells its kind, 1 for a number, followed by the number as a
            // second word.
            v.push_back({"resid number",
                         ver,
                         [](opstream& o) { o << TResId(5); },
                         [](ipstream& i) {
                             TResId id;
                             i >> id;
                             return showId(id);
                         },
                         "number 5",
                         {1, 0, 0, 0, 5, 0, 0, 0}});
            // Kind 0 announces a name, stored like any other string, so its length follows the
            // width rule of the version.
            v.push_back({"resid name", ver, [](opstream& o) { o << TResId("MAINW"); },
                         [](ipstream& i) {
                             TResId id;
                             i >> id;
                             return showId(id);
                         },
                         "name MAINW",
                         longLen ? cat({{0, 0, 0, 0, 5, 0, 0, 0}, str("MAINW")})
                                 : cat({{0, 0, 0, 0, 5}, str("MAINW")})});
            v.push_back({"resid null",
                         ver,
                         [](opstream& o) { o << TResId(); },
                         [](ipstream& i) {
                             // Starts with a name so that the read has to replace it. Null has no
                             // kind of its own: it is written as the number 0.
                             TResId id("x");
                             i >> id;
                             return showId(id);
                         },
                         "null",
                         {1, 0, 0, 0, 0, 0, 0, 0}});
            // Left, top, right and bottom as signed 32-bit words, low byte first: 800 is 0x320 and
            // gives 20 03 00 00, and -1 gives four FF bytes.
            v.push_back({"rect",
                         ver,
                         [](opstream& o) { o << TRect(0, 0, 800, -1); },
                         [](ipstream& i) {
                             TRect r;
                             i >> r;
                             return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                                    std::to_string(r.right) + "," + std::to_string(r.bottom);
                         },
                         "0,0,800,-1",
                         {0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x03, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}});
        }
        return v;
    }();
    return c;
}

} // namespace

TEST(StreamPrimitives, WriteGivesTheTableBytesAndReadsBack) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(std::string(c.what) + " version " + std::to_string(c.version));
        MemoryDevice out;
        opstream os(out, c.version, false);
        c.write(os);
        EXPECT_TRUE(os.good());
        EXPECT_EQ(out.bytes(), c.bytes);

        // Reads the table's bytes and not the writer's output, so an error made the same way on
        // both sides cannot cancel out.
        MemoryDevice in(c.bytes);
        ipstream is(in, c.version);
        EXPECT_EQ(c.read(is), c.value);
        EXPECT_TRUE(is.good());
        // Nothing may be left over: a read that took too few bytes would shift every field after
        // it.
        EXPECT_EQ(is.remaining(), 0u);
    }
}

TEST(StreamPrimitives, ShortInputFailsAndStaysFailed) {
    for (const auto& c : cases()) {
        // One-byte rows are passed over, since cutting them would leave no input at all. These are
        // the plain byte, and the null and empty strings with one-byte lengths.
        if (c.bytes.size() < 2)
            continue;
        SCOPED_TRACE(std::string(c.what) + " version " + std::to_string(c.version));
        Bytes cut(c.bytes.begin(), c.bytes.end() - 1);
        MemoryDevice in(cut);
        ipstream is(in, c.version);
        // The value does not matter here; the call is made to run into the missing last byte.
        c.read(is);
        EXPECT_TRUE(is.fail());
        // From then on reads give zero or null instead of taking bytes from a place that is out of
        // step.
        EXPECT_EQ(is.readByte(), 0);
        EXPECT_EQ(is.readWord32(), 0u);
        EXPECT_EQ(is.readString(), nullptr);
    }
}

TEST(StreamMarker, WritersStartWithTheMarkerAndReadersTakeIt) {
    MemoryDevice out;
    opstream os(out);
    // The marker is there before the first write, so the constructor itself puts it out.
    EXPECT_EQ(out.bytes(), (Bytes{0x3A, 0x01, 0x01, 0x00, 0x00}));
    os.writeString("abc");

    MemoryDevice in(out.bytes());
    ipstream is(in);
    EXPECT_EQ(is.getVersion(), 0x101u);
    EXPECT_STREQ(is.readString().get(), "abc");
}

TEST(StreamMarker, VersionDecidesTheWidthsWhenReading) {
    struct Case {
        Bytes bytes;
        std::uint32_t version;
    } table[] = {
        {cat({{3}, str("abc")}), 0},                            // no marker: one-byte length
        {cat({{':', 0x20, 0, 0, 0, 3}, str("abc")}), 0x20},     // old marker: one-byte length
        {cat({{':', 0x00, 0x01, 0, 0, 3}, str("abc")}), 0x100}, // last one-byte version
        {cat({{':', 0x01, 0x01, 0, 0, 3, 0, 0, 0}, str("abc")}), 0x101},
    };
    for (const auto& c : table) {
        MemoryDevice in(c.bytes);
        // No version is passed, so the reader has to look for the marker. A first byte of 3 is not
        // ':' and stays in place as the length of the string; the other rows spend five bytes on
        // the marker first.
        ipstream is(in);
        EXPECT_EQ(is.getVersion(), c.version);
        EXPECT_STREQ(is.readString().get(), "abc");
        EXPECT_TRUE(is.good());
    }
}

TEST(StreamStrings, OversizedStringIsPassedOverSoTheNextFieldStaysInStep) {
    MemoryDevice out;
    opstream os(out);
    os.writeString("abcdefgh");
    os.writeWord16(0xBEEF);
    MemoryDevice in(out.bytes());
    ipstream is(in);
    // Filled beforehand, so an empty result shows that the reader wrote the terminating zero.
    char buf[5] = "zzzz";
    // Eight characters and a zero do not fit into five bytes. The caller gets an empty text, but
    // all eight are still consumed, so the next word is read from its right place and the stream
    // stays good.
    EXPECT_STREQ(is.readString(buf, sizeof buf), "");
    EXPECT_EQ(is.readWord16(), 0xBEEF);
    EXPECT_TRUE(is.good());
}

TEST(StreamStrings, StringThatFitsTheBufferExactly) {
    MemoryDevice in(cat({{4, 0, 0, 0}, str("abcd")}));
    ipstream is(in, 0x101);
    // Four characters and the terminating zero use all five bytes, the largest text this buffer
    // can take.
    char buf[5];
    EXPECT_STREQ(is.readString(buf, sizeof buf), "abcd");
}

TEST(StreamStrings, LengthBeyondTheBytesLeftFailsWithoutReading) {
    // The length reads as 0x7FFFFFFE with only two bytes behind it. It must be checked against
    // what is left before memory is set aside for it.
    MemoryDevice in(Bytes{0xFE, 0xFF, 0xFF, 0x7F, 'a', 'b'});
    ipstream is(in, 0x101);
    EXPECT_EQ(is.readString(), nullptr);
    EXPECT_TRUE(is.fail());
}

TEST(StreamStrings, OneByteLengthCannotHoldLongTexts) {
    MemoryDevice out;
    opstream os(out, 0, false);
    // 255 characters would need the length byte 0xFF, which already means null, so the text would
    // read back as missing. The writer fails before it puts out the length.
    os.writeString(std::string(0xFF, 'x'));
    EXPECT_TRUE(os.fail());
    os.writeByte(1); // a failed writer writes nothing more
    EXPECT_TRUE(out.bytes().empty());
}

TEST(StreamSkip, PassesOverBytesAndRefusesToRunPastTheEnd) {
    MemoryDevice in(Bytes{1, 2, 3, 4});
    ipstream is(in, 0x101);
    EXPECT_TRUE(is.skip(3));
    EXPECT_EQ(is.readByte(), 4);
    // The four bytes are used up, so even one more is refused and the stream fails.
    EXPECT_FALSE(is.skip(1));
    EXPECT_TRUE(is.fail());
}
