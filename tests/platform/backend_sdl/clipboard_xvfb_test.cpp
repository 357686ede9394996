// A picture copied in the program reaches another X client: xclip reads the
// clipboard's targets, its text and its picture as PNG and BMP files (the
// larger ones by INCR) while the backend holds the selection.

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/gdi/dib.h"
#include "platform/rtl/clock.h"
#include "platform/win/clipboard.h"
#include "platform/win/input.h"
#include "platform/win/queue.h"
#include "tests/support/packed_dib.h"
#include "tests/support/png_read.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

// The session bus library keeps a block for the process that SDL cannot free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using platform::backend::SdlBackend;
using platform::backend::SdlOptions;

// Runs xclip with these arguments while the backend answers the requests;
// its output, or nothing when it failed or took longer than 20 s.
std::optional<std::vector<unsigned char>> xclip(SdlBackend& b, const std::vector<std::string>& args) {
    const std::string out = ::testing::TempDir() + "/xclip.out";
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>("xclip")};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen(out.c_str(), "wb", stdout))
            ::_exit(126);
        ::execvp("xclip", argv.data());
        ::_exit(127);
    }
    if (pid < 0)
        return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        b.pollInput();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::ifstream f(out, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

HGLOBAL blockOf(const std::vector<std::uint8_t>& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

TEST(ClipboardOnX11, AnotherClientReadsThePictureAndTheText) {
    if (std::system("command -v xclip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xclip is not installed";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    sdl_test::Xvfb xvfb(320, 240);
    if (!xvfb.running())
        GTEST_SKIP() << "no X server: Xvfb could not be started";
    platform::rtl::useRealClock();
    auto started = SdlBackend::start(SdlOptions{false, 200, 150, 32});
    ASSERT_TRUE(started) << started.error();
    SdlBackend* b = started->get();
    platform::backend::install(std::move(started).value());
    platform::win::resetClipboard();

    // Noise compresses badly: the PNG file, like the BMP one, is larger than
    // one request carries.
    constexpr int w = 400, h = 300;
    std::uint32_t seed = 12345;
    std::vector<std::uint32_t> want;
    const auto dib = testdib::packed24(w, h, [&](int, int) {
        seed = seed * 1103515245u + 12345u;
        want.push_back((seed >> 8) & 0xFFFFFF);
        return want.back();
    });
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_DIB, blockOf(dib));
    const char text[] = "Mapa do c\xE9u";
    SetClipboardData(CF_TEXT, blockOf(std::vector<std::uint8_t>(text, text + sizeof text)));
    CloseClipboard();

    const auto targets = xclip(*b, {"-selection", "clipboard", "-t", "TARGETS", "-o"});
    ASSERT_TRUE(targets);
    const std::string list(targets->begin(), targets->end());
    for (const char* t : {"image/png", "image/bmp", "UTF8_STRING"})
        EXPECT_NE(list.find(t), std::string::npos) << t << " in " << list;

    const auto utf8 = xclip(*b, {"-selection", "clipboard", "-t", "UTF8_STRING", "-o"});
    ASSERT_TRUE(utf8);
    EXPECT_EQ(std::string(utf8->begin(), utf8->end()), "Mapa do c\xC3\xA9u");

    const auto png = xclip(*b, {"-selection", "clipboard", "-t", "image/png", "-o"});
    ASSERT_TRUE(png);
    EXPECT_GT(png->size(), 256u * 1024u);
    const test_support::PngPixels px = test_support::readPng(*png);
    EXPECT_EQ(px.width, w);
    EXPECT_EQ(px.height, h);
    EXPECT_TRUE(px.rgb == want);

    const auto bmp = xclip(*b, {"-selection", "clipboard", "-t", "image/bmp", "-o"});
    ASSERT_TRUE(bmp);
    const auto packed = platform::gdi::packedFromBmpFile(
        std::string_view(reinterpret_cast<const char*>(bmp->data()), bmp->size()));
    ASSERT_TRUE(packed);
    auto layout = platform::gdi::parsePackedDib(packed->data(), packed->size());
    ASSERT_TRUE(layout);
    auto decoded = platform::gdi::decodeDib(*layout);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, w);
    EXPECT_EQ(decoded->colorAt(7, 5), (platform::gdi::Rgb{static_cast<BYTE>(want[5 * w + 7] >> 16),
                                                          static_cast<BYTE>(want[5 * w + 7] >> 8),
                                                          static_cast<BYTE>(want[5 * w + 7])}));

    // Text alone again: it goes through SDL, and the picture is no more offered.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, blockOf(std::vector<std::uint8_t>{'o', 'k', 0}));
    CloseClipboard();
    const auto after = xclip(*b, {"-selection", "clipboard", "-t", "TARGETS", "-o"});
    ASSERT_TRUE(after);
    EXPECT_EQ(std::string(after->begin(), after->end()).find("image/png"), std::string::npos);

    platform::win::resetClipboard();
    platform::win::clearQueue();
    platform::win::resetInput();
    platform::backend::shutdown();
    SDL_Quit();
}

} // namespace
