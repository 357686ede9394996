// File streams over DOS paths, on a drive mapped to a temporary folder.
#include "platform/bids/fpstream.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testbytes::Bytes;

namespace {

class FileStreams : public TempDriveTest {};

} // namespace

TEST_F(FileStreams, WriterMakesTheFileAndStartsWithTheMarker) {
    {
        // The inner scope ends the writer before the file is opened again, so the comparison sees
        // what really reached the disk.
        ofpstream os("T:\\NEW.DAT");
        ASSERT_TRUE(os.good());
        os.writeString("abc");
        EXPECT_TRUE(os.close());
    }
    // Five marker bytes come first: ':' and the version 0x101, low byte first. Then follow the
    // four-byte length 3 and the text without a terminating zero, 12 bytes in all.
    EXPECT_EQ(bytesOf("NEW.DAT"), (Bytes{':', 1, 1, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}));
    ifpstream is("t:\\new.dat"); // names resolve without regard to case
    ASSERT_TRUE(is.good());
    EXPECT_EQ(is.getVersion(), 0x101u);
    EXPECT_STREQ(is.readString().get(), "abc");
}

TEST_F(FileStreams, WriterDoesNotShortenAnExistingFile) {
    put("OLD.DAT", Bytes(12, 0xEE));
    {
        // There is no close() here, so the end of the scope alone has to bring the byte into the
        // file.
        ofpstream os("T:\\OLD.DAT");
        os.writeByte(7);
    }
    // Marker and value replace the first 5 + 1 bytes; the other six of the twelve keep 0xEE.
    EXPECT_EQ(bytesOf("OLD.DAT"), (Bytes{':', 1, 1, 0, 0, 7, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(FileStreams, ReaderWithoutMarkerIsVersionZero) {
    put("PLAIN.DAT", Bytes{3, 'a', 'b', 'c'});
    ifpstream is("T:\\PLAIN.DAT");
    EXPECT_EQ(is.getVersion(), 0u);
    EXPECT_STREQ(is.readString().get(), "abc");
    EXPECT_EQ(bytesOf("PLAIN.DAT"), (Bytes{3, 'a', 'b', 'c'})); // reading never writes
}

TEST_F(FileStreams, MissingFileGivesAFailedStream) {
    ifpstream is("T:\\NONE.DAT");
    EXPECT_FALSE(is.is_open());
    EXPECT_TRUE(is.fail());
    EXPECT_EQ(is.readObjectPointer(), nullptr);
    EXPECT_FALSE(fs::exists(root_ / "NONE.DAT"));
    ofpstream os("Q:\\NOWHERE.DAT"); // unmapped drive
    EXPECT_TRUE(os.fail());
}

TEST_F(FileStreams, SeeksAndLargeWritesCrossTheBuffer) {
    // More than one buffer's worth, then a rewrite in the middle after a seek.
    std::string big(100000, 'q');
    {
        ofpstream os("T:\\BIG.DAT");
        os.writeString(big);
        // Offset 9 is the first character of the text, after 5 marker and 4 length bytes. "MID"
        // moves the position to 12, and 12 + 50000 = 50012 is text index 50003.
        os.seekp(9);
        os.writeBytes("MID", 3);
        os.seekp(os.tellp() + 50000);
        os.writeBytes("XY", 2);
        EXPECT_TRUE(os.close());
    }
    big[0] = 'M', big[1] = 'I', big[2] = 'D';
    big[50003] = 'X', big[50004] = 'Y';
    ifpstream is("T:\\BIG.DAT", 4096);
    EXPECT_EQ(is.readStdString(), big);
    EXPECT_EQ(is.remaining(), 0u);
    is.seekg(9 + 50003);
    EXPECT_EQ(is.readByte(), 'X');
}
