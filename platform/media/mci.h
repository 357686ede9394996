#pragma once
// The media-control interface: command messages with binary parameter blocks,
// under the names the system code uses. Devices are opened as elements (the
// file's extension picks the device: ".wav" waveaudio, ".avi" avivideo) and
// named by small ids that go stale safely after a close.
//
// Every command runs on the program's thread and returns 0 on success or an
// MCIERR_ code. Play returns at once unless MCI_WAIT is given; its end reaches
// the callback window as a posted MM_MCINOTIFY (wParam = notice code, lParam =
// device id). Only a play that ends by itself (or fails while playing) posts a
// notice: a stop, pause, seek, close or new play asked for by the program posts
// none for the play it interrupts, and a resume keeps the interrupted play's
// pending notice.

#include <cstdint>

#include "platform/types.h"

using MCIDEVICEID = UINT;
using MCIERROR = DWORD;
using DWORD_PTR = std::uintptr_t;

// Sends one command to an open device (or MCI_OPEN with id 0). dwParam points
// at the command's parameter block, or is 0 where the command needs none.
MCIERROR mciSendCommand(MCIDEVICEID id, UINT msg, DWORD_PTR flags, DWORD_PTR dwParam);
// Copies a short English text for an error code into buf; FALSE for an
// unknown code (buf then holds an empty string).
BOOL mciGetErrorString(MCIERROR err, char* buf, UINT size);

// MCI_CLOSE to this id closes every open device and the audio output they
// share (at exit, before the backend ends, so that no device thread is left
// to post).
inline constexpr MCIDEVICEID MCI_ALL_DEVICE_ID = 0xFFFF;

// Commands.
inline constexpr UINT MCI_OPEN = 0x0803;
inline constexpr UINT MCI_CLOSE = 0x0804;
inline constexpr UINT MCI_PLAY = 0x0806;
inline constexpr UINT MCI_SEEK = 0x0807;
inline constexpr UINT MCI_STOP = 0x0808;
inline constexpr UINT MCI_PAUSE = 0x0809;
inline constexpr UINT MCI_SET = 0x080D;
inline constexpr UINT MCI_STATUS = 0x0814;
inline constexpr UINT MCI_REALIZE = 0x0840;
inline constexpr UINT MCI_WINDOW = 0x0841;
inline constexpr UINT MCI_PUT = 0x0842;
inline constexpr UINT MCI_WHERE = 0x0843;
inline constexpr UINT MCI_RESUME = 0x0855;
inline constexpr UINT MCI_SETAUDIO = 0x0873;

// Flags common to all commands.
inline constexpr DWORD MCI_NOTIFY = 0x00000001;
inline constexpr DWORD MCI_WAIT = 0x00000002;
inline constexpr DWORD MCI_FROM = 0x00000004;
inline constexpr DWORD MCI_TO = 0x00000008;

// MCI_OPEN flags.
inline constexpr DWORD MCI_OPEN_SHAREABLE = 0x00000100;
inline constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
inline constexpr DWORD MCI_OPEN_ALIAS = 0x00000400;
inline constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
inline constexpr DWORD MCI_WAVE_OPEN_BUFFER = 0x00010000;
inline constexpr DWORD MCI_DGV_OPEN_WS = 0x00010000;
inline constexpr DWORD MCI_DGV_OPEN_PARENT = 0x00020000;

// MCI_SEEK flags.
inline constexpr DWORD MCI_SEEK_TO_START = 0x00000100;
inline constexpr DWORD MCI_SEEK_TO_END = 0x00000200;

// MCI_SET flags and time formats.
inline constexpr DWORD MCI_SET_TIME_FORMAT = 0x00000400;
inline constexpr DWORD MCI_SET_AUDIO = 0x00000800;
inline constexpr DWORD MCI_SET_ON = 0x00002000;
inline constexpr DWORD MCI_SET_OFF = 0x00004000;
inline constexpr DWORD MCI_SET_AUDIO_ALL = 0;
inline constexpr DWORD MCI_FORMAT_MILLISECONDS = 0;
inline constexpr DWORD MCI_FORMAT_FRAMES = 3;
inline constexpr DWORD MCI_FORMAT_BYTES = 8;
inline constexpr DWORD MCI_FORMAT_SAMPLES = 9;

// MCI_STATUS flags, items and modes.
inline constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
inline constexpr DWORD MCI_STATUS_LENGTH = 0x01;
inline constexpr DWORD MCI_STATUS_POSITION = 0x02;
inline constexpr DWORD MCI_STATUS_NUMBER_OF_TRACKS = 0x03;
inline constexpr DWORD MCI_STATUS_MODE = 0x04;
inline constexpr DWORD MCI_STATUS_MEDIA_PRESENT = 0x05;
inline constexpr DWORD MCI_STATUS_TIME_FORMAT = 0x06;
inline constexpr DWORD MCI_STATUS_READY = 0x07;
inline constexpr DWORD MCI_DGV_STATUS_HWND = 0x4001;
inline constexpr DWORD MCI_DGV_STATUS_FRAME_RATE = 0x400E; // frames per 1000 seconds
inline constexpr DWORD MCI_WAVE_STATUS_SAMPLESPERSEC = 0x4003;
inline constexpr DWORD MCI_WAVE_STATUS_CHANNELS = 0x4002;
inline constexpr DWORD MCI_WAVE_STATUS_BITSPERSAMPLE = 0x4006;
inline constexpr DWORD MCI_MODE_NOT_READY = 524;
inline constexpr DWORD MCI_MODE_STOP = 525;
inline constexpr DWORD MCI_MODE_PLAY = 526;
inline constexpr DWORD MCI_MODE_SEEK = 528;
inline constexpr DWORD MCI_MODE_PAUSE = 529;
inline constexpr DWORD MCI_MODE_OPEN = 530;

// Digital-video flags.
inline constexpr DWORD MCI_DGV_REALIZE_NORM = 0x00010000;
inline constexpr DWORD MCI_DGV_REALIZE_BKGD = 0x00020000;
inline constexpr DWORD MCI_DGV_WINDOW_HWND = 0x00010000;
inline constexpr DWORD MCI_DGV_WINDOW_STATE = 0x00040000;
inline constexpr DWORD MCI_DGV_RECT = 0x00010000;
inline constexpr DWORD MCI_DGV_PUT_SOURCE = 0x00020000;
inline constexpr DWORD MCI_DGV_PUT_DESTINATION = 0x00040000;
inline constexpr DWORD MCI_DGV_WHERE_SOURCE = 0x00020000;
inline constexpr DWORD MCI_DGV_WHERE_DESTINATION = 0x00040000;
inline constexpr DWORD MCI_MCIAVI_PLAY_WINDOW = 0x01000000;
inline constexpr DWORD MCI_MCIAVI_PLAY_FULLSCREEN = 0x02000000;

// Notice codes (wParam of MM_MCINOTIFY).
inline constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// Error codes.
inline constexpr MCIERROR MCIERR_BASE = 256;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
inline constexpr MCIERROR MCIERR_HARDWARE = MCIERR_BASE + 6;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
inline constexpr MCIERROR MCIERR_OUT_OF_MEMORY = MCIERR_BASE + 8;
inline constexpr MCIERROR MCIERR_DRIVER_INTERNAL = MCIERR_BASE + 16;
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
inline constexpr MCIERROR MCIERR_EXTENSION_NOT_FOUND = MCIERR_BASE + 25;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
inline constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = MCIERR_BASE + 28;
inline constexpr MCIERROR MCIERR_DEVICE_TYPE_REQUIRED = MCIERR_BASE + 31;
inline constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = MCIERR_BASE + 37;
inline constexpr MCIERROR MCIERR_INVALID_FILE = MCIERR_BASE + 40;
inline constexpr MCIERROR MCIERR_NO_WINDOW = MCIERR_BASE + 90;

// Parameter blocks. Every block starts with the callback window of MCI_NOTIFY.
struct MCI_GENERIC_PARMS {
    DWORD_PTR dwCallback = 0;
};

struct MCI_OPEN_PARMS {
    DWORD_PTR dwCallback = 0;
    MCIDEVICEID wDeviceID = 0; // out
    const char* lpstrDeviceType = nullptr;
    const char* lpstrElementName = nullptr; // a DOS path
    const char* lpstrAlias = nullptr;
};

struct MCI_WAVE_OPEN_PARMS {
    DWORD_PTR dwCallback = 0;
    MCIDEVICEID wDeviceID = 0;
    const char* lpstrDeviceType = nullptr;
    const char* lpstrElementName = nullptr;
    const char* lpstrAlias = nullptr;
    DWORD dwBufferSeconds = 0;
};

struct MCI_DGV_OPEN_PARMS {
    DWORD_PTR dwCallback = 0;
    MCIDEVICEID wDeviceID = 0;
    const char* lpstrDeviceType = nullptr;
    const char* lpstrElementName = nullptr;
    const char* lpstrAlias = nullptr;
    DWORD dwStyle = 0;         // with MCI_DGV_OPEN_WS
    HWND hWndParent = nullptr; // with MCI_DGV_OPEN_PARENT
};

struct MCI_SET_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwTimeFormat = 0;
    DWORD dwAudio = 0;
};

struct MCI_STATUS_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD_PTR dwReturn = 0; // out
    DWORD dwItem = 0;
    DWORD dwTrack = 0;
};

struct MCI_SEEK_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwTo = 0;
};

struct MCI_PLAY_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwFrom = 0;
    DWORD dwTo = 0;
};

struct MCI_DGV_SETAUDIO_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwItem = 0;
    DWORD dwValue = 0;
    DWORD dwOver = 0;
    const char* lpstrAlgorithm = nullptr;
    const char* lpstrQuality = nullptr;
};

struct MCI_DGV_WINDOW_PARMS {
    DWORD_PTR dwCallback = 0;
    HWND hWnd = nullptr; // with MCI_DGV_WINDOW_HWND
    UINT nCmdShow = 0;   // with MCI_DGV_WINDOW_STATE
    const char* lpstrText = nullptr;
};

struct MCI_DGV_RECT_PARMS {
    DWORD_PTR dwCallback = 0;
    RECT rc; // left, top, width, height as the old interface kept them
};

// The callback window of a block as MCI_NOTIFY wants it.
inline DWORD_PTR mciCallback(HWND hwnd) {
    return reinterpret_cast<DWORD_PTR>(hwnd);
}
