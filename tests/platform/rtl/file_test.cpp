#include "platform/rtl/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/drive.h"
#include "temp_root.h"

namespace rtl = platform::rtl;

namespace {

using FileTest = TempRoot;

TEST_F(FileTest, OpenModesKeepOrTruncate) {
    write("c/Korv.dat", "0123456789");
    {
        // The block ends the File's life before the fixture reads the bytes back through its own
        // stream. Writing starts at offset 0, so "ab" replaces "01" and the length stays 10.
        auto f = rtl::File::open("C:\\KORV.DAT", rtl::OpenMode::ReadWrite);
        ASSERT_TRUE(f.ok()) << f.error();
        EXPECT_EQ(f->tell().value(), 0u);
        ASSERT_TRUE(f->write("ab", 2).ok());
        EXPECT_EQ(f->length().value(), 10u);
    }
    EXPECT_EQ(read("c/Korv.dat"), "ab23456789"); // bytes beyond the write stay

    // ReadWrite makes a missing file, while Read further down refuses one.
    auto made = rtl::File::open("C:\\new.dat", rtl::OpenMode::ReadWrite);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made->length().value(), 0u);

    {
        // Create has to find Korv.dat despite the case and empty it. Without the case match a
        // second file would appear and Korv.dat would keep its ten bytes.
        auto f = rtl::File::open("c:\\korv.dat", rtl::OpenMode::Create);
        ASSERT_TRUE(f.ok());
        ASSERT_TRUE(f->write("xyz", 3).ok());
        ASSERT_TRUE(f->close().ok());
    }
    EXPECT_EQ(read("c/Korv.dat"), "xyz");

    EXPECT_FALSE(rtl::File::open("C:\\missing", rtl::OpenMode::Read).ok());
    mkdir("c/Folder");
    EXPECT_FALSE(rtl::File::open("C:\\folder", rtl::OpenMode::Read).ok()); // Linux would allow it
}

TEST_F(FileTest, ReadSeekAndTellAreBinary) {
    write("c/msg", std::string("a\r\nb\0c", 6));
    auto f = rtl::File::open("C:\\MSG", rtl::OpenMode::Read);
    ASSERT_TRUE(f.ok());
    char buf[16];
    EXPECT_EQ(f->read(buf, 3).value(), 3u);
    EXPECT_EQ(std::string(buf, 3), "a\r\n");
    EXPECT_EQ(f->seek(-2, rtl::SeekFrom::End).value(), 4u);
    EXPECT_EQ(f->read(buf, sizeof buf).value(), 2u);
    EXPECT_EQ(std::string(buf, 2), std::string("\0c", 2));
    EXPECT_EQ(f->read(buf, sizeof buf).value(), 0u); // the end
    EXPECT_FALSE(f->seek(-1).ok());
    EXPECT_EQ(rtl::readWholeFile("c:\\msg", 6).value(), std::string("a\r\nb\0c", 6));

    rtl::File moved = std::move(*f);
    EXPECT_FALSE(f->isOpen());
    EXPECT_FALSE(f->read(buf, 1).ok());
    EXPECT_TRUE(moved.isOpen());
}

TEST_F(FileTest, StatusTellsFilesFromFolders) {
    mkdir("c/Data/Test");
    write("c/Data/Alpha", "12345");
    struct {
        const char* path;
        bool exists, file, folder;
    } cases[] = {
        {"C:\\data\\alpha", true, true, false},
        {"C:\\DATA\\TEST", true, false, true}, // a folder passes the existence test
        {"C:\\data\\beta", false, false, false},
        {"E:\\data", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::fileExists(c.path), c.exists) << c.path;
        EXPECT_EQ(rtl::isFile(c.path), c.file) << c.path;
        EXPECT_EQ(rtl::isFolder(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(rtl::fileStatus("c:\\data\\alpha").value().size, 5u);
    EXPECT_GE(rtl::fileStatus("c:\\data\\alpha").value().modified.year, 2020);
}

TEST_F(FileTest, FindFirstAndNextInNameOrder) {
    mkdir("c/Img/Sub.bmp");
    write("c/Img/b.BMP", "bb");
    write("c/Img/A.bmp", "a");
    write("c/Img/c.wav", "");
    write("c/Img/README", "");
    // Collects the matching names, with "/" after a folder. first() already stands on an entry,
    // hence the do loop; when nothing matches or the folder is missing it fails, and the list
    // stays empty.
    auto names = [](const char* pattern, bool folders) {
        std::vector<std::string> out;
        auto f = rtl::FileFinder::first(pattern, folders);
        if (!f)
            return out;
        do {
            out.push_back(f->entry().name + (f->entry().isFolder ? "/" : ""));
        } while (f->next());
        return out;
    };
    using V = std::vector<std::string>;
    // Matching ignores case but the order does not: capitals sort before small letters, so Sub.bmp
    // comes before b.BMP.
    EXPECT_EQ(names("C:\\IMG\\*.BMP", true), (V{"A.bmp", "Sub.bmp/", "b.BMP"}));
    EXPECT_EQ(names("C:\\IMG\\*.BMP", false), (V{"A.bmp", "b.BMP"}));
    EXPECT_EQ(names("C:\\img\\*.*", false), (V{"A.bmp", "README", "b.BMP", "c.wav"}));
    EXPECT_EQ(names("C:\\img\\readme", true), (V{"README"}));
    EXPECT_EQ(names("C:\\img\\*.mid", true), V{});
    EXPECT_EQ(names("C:\\nothere\\*.*", true), V{});

    ASSERT_TRUE(rtl::changeDir("C:\\img").ok());
    auto f = rtl::FileFinder::first("b.bmp");
    ASSERT_TRUE(f.ok()) << f.error();
    EXPECT_EQ(f->entry().size, 2u);
    EXPECT_FALSE(f->next());
}

TEST_F(FileTest, FoldersAreMadeAndRemovedOneLevelAtATime) {
    EXPECT_TRUE(rtl::makeFolder("C:\\KORV").ok());
    EXPECT_TRUE(std::filesystem::is_directory(path("c/KORV")));
    EXPECT_FALSE(rtl::makeFolder("c:\\korv").ok()); // exists, found case-insensitively
    EXPECT_FALSE(rtl::makeFolder("C:\\a\\b").ok()); // no parent
    ASSERT_TRUE(rtl::makeFolder("C:\\korv\\data").ok());
    write("c/KORV/data/f", "x");
    EXPECT_FALSE(rtl::removeFolder("C:\\KORV\\DATA").ok()); // not empty
    ASSERT_TRUE(rtl::changeDir("C:\\korv\\data").ok());
    // This empties the folder, so the refusal two lines down can only come from its being the
    // current folder.
    ASSERT_TRUE(rtl::removeFile("C:\\KORV\\DATA\\F").ok());
    EXPECT_FALSE(rtl::removeFile("C:\\KORV\\DATA\\F").ok());
    EXPECT_FALSE(rtl::removeFolder("C:\\KORV\\DATA").ok()); // the drive's current folder
    ASSERT_TRUE(rtl::changeDir("..").ok());
    // The relative name works because C's current folder is now C:\KORV.
    EXPECT_TRUE(rtl::removeFolder("data").ok());
    EXPECT_FALSE(std::filesystem::exists(path("c/KORV/data")));
    EXPECT_FALSE(rtl::removeFolder("C:\\").ok());
}

TEST_F(FileTest, RenameNeverReplaces) {
    write("c/a", "A");
    write("c/b", "B");
    // The target is found as c/b despite its case. Linux's own rename would replace it silently,
    // so the layer has to refuse first.
    EXPECT_FALSE(rtl::renameFile("C:\\A", "C:\\B").ok());
    EXPECT_EQ(read("c/b"), "B");
    ASSERT_TRUE(rtl::renameFile("C:\\A", "D:\\moved").ok());
    EXPECT_EQ(read("d/moved"), "A");
    EXPECT_TRUE(rtl::renameFile("C:\\b", "C:\\B").ok()); // same file, found by its own name
}

// A file longer than the caller's limit is refused before a byte is read: a
// sparse file of 6 GiB costs no memory and no time.
TEST_F(FileTest, ReadWholeFileRefusesWhatIsLongerThanTheLimit) {
    write("c/big", "");
    ASSERT_EQ(::truncate(path("c/big").c_str(), off_t{6} << 30), 0);
    auto r = rtl::readWholeFile("C:\\BIG", std::uint64_t{1} << 20);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("longer than"), std::string::npos) << r.error();
    write("c/seven", "1234567");
    EXPECT_FALSE(rtl::readWholeFile("C:\\SEVEN", 6).ok());
    EXPECT_EQ(rtl::readWholeFile("C:\\SEVEN", 7).value(), "1234567");
}

TEST_F(FileTest, ReplaceAndWriteReplacingSwapTheWholeFile) {
    write("c/a", "A");
    write("c/b", "B");
    ASSERT_TRUE(rtl::replaceFile("C:\\A", "C:\\B").ok());
    EXPECT_EQ(read("c/b"), "A");
    EXPECT_FALSE(std::filesystem::exists(path("c/a")));
    mkdir("c/Folder");
    write("c/x", "X");
    EXPECT_FALSE(rtl::replaceFile("C:\\X", "C:\\FOLDER").ok());

    // The new content replaces a longer old one whole, under the name found on
    // disk, with the old permission bits and no temporary left.
    write("c/Korvelan.ini", "an old and much longer text");
    chmod(path("c/Korvelan.ini").c_str(), 0640);
    ASSERT_TRUE(rtl::writeFileReplacing("C:\\KORVELAN.INI", "new").ok());
    EXPECT_EQ(read("c/Korvelan.ini"), "new");
    struct stat st;
    ASSERT_EQ(::stat(path("c/Korvelan.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(std::filesystem::exists(path("c/Korvelan.ini~")));
    ASSERT_TRUE(rtl::writeFileReplacing("C:\\FRESH", "made").ok());
    EXPECT_EQ(read("c/FRESH"), "made");

    // A failure is reported and leaves the old file as it was.
    EXPECT_FALSE(rtl::writeFileReplacing("C:\\FOLDER", "x").ok());
    EXPECT_TRUE(std::filesystem::is_directory(path("c/Folder")));
    if (::geteuid() != 0) {
        chmod(path("c").c_str(), 0555);
        EXPECT_FALSE(rtl::writeFileReplacing("C:\\KORVELAN.INI", "lost?").ok());
        chmod(path("c").c_str(), 0755);
        EXPECT_EQ(read("c/Korvelan.ini"), "new");
    }
}

TEST_F(FileTest, WriteReplacingIsNotDisturbedByAnotherWriterOrALeftover) {
    // Another instance is writing the same file: its temporary is open.
    write("c/persons.dat", "old");
    const int other = ::open(path("c/persons.dat~").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(other, 0);
    ASSERT_TRUE(rtl::writeFileReplacing("C:\\PERSONS.DAT", "this instance's list").ok());
    ASSERT_EQ(::write(other, "XXXX", 4), 4); // the other one goes on writing its own file
    ::close(other);
    EXPECT_EQ(read("c/persons.dat"), "this instance's list");

    // A leftover name that links elsewhere is not followed.
    write("c/elsewhere", "not ours");
    std::filesystem::remove(path("c/persons.dat~"));
    std::filesystem::create_symlink(path("c/elsewhere"), path("c/persons.dat~"));
    ASSERT_TRUE(rtl::writeFileReplacing("C:\\PERSONS.DAT", "again").ok());
    EXPECT_EQ(read("c/persons.dat"), "again");
    EXPECT_EQ(read("c/elsewhere"), "not ours");
    EXPECT_FALSE(std::filesystem::is_symlink(path("c/persons.dat")));

    // Nothing but the file and the leftover stay in the folder.
    int names = 0;
    for (const auto& e : std::filesystem::directory_iterator(path("c")))
        names += e.path().filename().string().rfind("persons.dat", 0) == 0;
    EXPECT_EQ(names, 2);
}

TEST_F(FileTest, CopyKeepsTheRunBit) {
    // 7 and 256 share no factor, so any 256 bytes in a row hold every value, NUL and line ends
    // included.
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    write("c/setup.exe", big);
    chmod(path("c/setup.exe").c_str(), 0755);
    write("c/plain.txt", "text");
    chmod(path("c/plain.txt").c_str(), 0644);
    // Longer than "text" and executable, so copying plain.txt over it shows both the truncation
    // and the dropped run bit.
    write("d/old.txt", "an older and longer text");
    chmod(path("d/old.txt").c_str(), 0755);

    struct {
        const char *from, *to, *linuxTo;
        bool runs;
    } cases[] = {
        {"C:\\SETUP.EXE", "D:\\SETUP.EXE", "d/SETUP.EXE", true},
        {"C:\\plain.txt", "D:\\plain.txt", "d/plain.txt", false},
        {"C:\\plain.txt", "D:\\OLD.TXT", "d/old.txt", false}, // truncated, run bit dropped
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(rtl::copyFile(c.from, c.to).ok()) << c.from;
        struct stat st;
        // linuxTo is the name on disk: a new file takes the spelling it was given, while an
        // existing one, old.txt, keeps its own.
        ASSERT_EQ(stat(path(c.linuxTo).c_str(), &st), 0);
        EXPECT_EQ((st.st_mode & S_IXUSR) != 0, c.runs) << c.to;
    }
    EXPECT_EQ(read("d/SETUP.EXE"), big);
    EXPECT_EQ(read("d/old.txt"), "text");
    // The refusal must come before the target is opened for truncation, or the file would lose its
    // only content; the read below confirms that it did not.
    EXPECT_FALSE(rtl::copyFile("C:\\plain.txt", "c:\\PLAIN.TXT").ok()); // one file
    EXPECT_EQ(read("c/plain.txt"), "text");
    EXPECT_FALSE(rtl::copyFile("C:\\missing", "D:\\x").ok());
    EXPECT_FALSE(std::filesystem::exists(path("d/x")));
}

} // namespace
