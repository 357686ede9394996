#pragma once
// The answers every media device gives alike to commands that are wrong or
// that complete at once, run against an open, stopped device.

#include <gtest/gtest.h>

#include "platform/media/mci.h"
#include "tests/platform/media/standins.h"

namespace media_test {

// `length` is the device's length in its current time format.
inline void expectCommonTransport(MCIDEVICEID id, DWORD length) {
    auto send = [id](UINT msg, DWORD flags, auto* block) {
        return mciSendCommand(id, msg, flags, reinterpret_cast<DWORD_PTR>(block));
    };
    MCI_SEEK_PARMS seek;
    MCI_PLAY_PARMS play;
    MCI_SET_PARMS set;
    struct Case {
        const char* what;
        UINT msg;
        DWORD flags;
        void* block;
        DWORD to, from;
        MCIERROR expected;
    } cases[] = {
        {"seek without a target", MCI_SEEK, MCI_WAIT, &seek, 0, 0, MCIERR_MISSING_PARAMETER},
        {"seek to two targets", MCI_SEEK, MCI_TO | MCI_SEEK_TO_END, &seek, 0, 0, MCIERR_FLAGS_NOT_COMPATIBLE},
        {"seek to a position without a block", MCI_SEEK, MCI_TO, nullptr, 0, 0, MCIERR_MISSING_PARAMETER},
        {"seek past the end", MCI_SEEK, MCI_TO, &seek, length + 1, 0, MCIERR_OUTOFRANGE},
        {"play from without a block", MCI_PLAY, MCI_FROM, nullptr, 0, 0, MCIERR_MISSING_PARAMETER},
        {"play backwards", MCI_PLAY, MCI_FROM | MCI_TO, &play, 1, 2, MCIERR_OUTOFRANGE},
        {"play past the end", MCI_PLAY, MCI_TO, &play, length + 1, 0, MCIERR_OUTOFRANGE},
        {"play from past the end", MCI_PLAY, MCI_FROM, &play, 0, length + 1, MCIERR_OUTOFRANGE},
        {"sound both on and off", MCI_SET, MCI_SET_AUDIO | MCI_SET_ON | MCI_SET_OFF, &set, 0, 0,
         MCIERR_FLAGS_NOT_COMPATIBLE},
    };
    for (const Case& c : cases) {
        seek.dwTo = play.dwTo = c.to;
        play.dwFrom = c.from;
        EXPECT_EQ(send(c.msg, c.flags, c.block), c.expected) << c.what;
    }

    // Wrong commands leave the device where it was; one done at once notices
    // its success as asked.
    clearPosted();
    seek.dwCallback = mciCallback(fakeWindow(0x55));
    ASSERT_EQ(send(MCI_SEEK, MCI_SEEK_TO_END | MCI_NOTIFY, &seek), 0u);
    ASSERT_EQ(waitForPosted(1, std::chrono::seconds(5)), 1u);
    EXPECT_EQ(posted()[0].hwnd, fakeWindow(0x55));
    EXPECT_EQ(posted()[0].wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(posted()[0].lParam, static_cast<LPARAM>(id));
    struct Item {
        DWORD item, expected;
    } items[] = {
        {MCI_STATUS_POSITION, length}, {MCI_STATUS_LENGTH, length},      {MCI_STATUS_MODE, MCI_MODE_STOP},
        {MCI_STATUS_READY, TRUE},      {MCI_STATUS_MEDIA_PRESENT, TRUE}, {MCI_STATUS_NUMBER_OF_TRACKS, 1},
    };
    for (const Item& i : items) {
        MCI_STATUS_PARMS sp;
        sp.dwItem = i.item;
        ASSERT_EQ(send(MCI_STATUS, MCI_STATUS_ITEM, &sp), 0u) << i.item;
        EXPECT_EQ(sp.dwReturn, i.expected) << i.item;
    }
}

} // namespace media_test
