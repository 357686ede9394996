#pragma once
// The DDE management library's client calls, as the setup programs use them
// to talk to the program-group shell. One thread: the callback runs only from
// inside the caller's own DDE calls. The partner is the shell server installed
// with setShellServer (shell_server.h); only the service and topic "PROGMAN"
// answer a connection.

#include <functional>

#include "platform/types.h"

struct HCONV__;
using HCONV = HCONV__*;
struct HSZ__;
using HSZ = HSZ__*;
struct HDDEDATA__;
using HDDEDATA = HDDEDATA__*;

// Transaction types (class bits included) and notices.
enum : UINT {
    XTYP_DISCONNECT = 0x00C2,
    XTYP_REQUEST = 0x20B0,
    XTYP_EXECUTE = 0x4050,
};

enum : DWORD {
    APPCMD_CLIENTONLY = 0x00000010,
};

enum : int {
    CP_WINANSI = 1004,
};

enum : UINT {
    CF_TEXT = 1,
};

// Error codes of DdeInitialize and DdeGetLastError.
enum : UINT {
    DMLERR_NO_ERROR = 0,
    DMLERR_DLL_USAGE = 0x4004,
    DMLERR_INVALIDPARAMETER = 0x4006,
    DMLERR_NO_CONV_ESTABLISHED = 0x400A,
    DMLERR_NOTPROCESSED = 0x4009,
    DMLERR_UNFOUND_QUEUE_ID = 0x4011,
};

// The callback receives the transaction type, the format, the conversation,
// two string handles, a data handle and two data words. A callable object
// takes the place of the old callable instance, so a member can be reached.
using PFNCALLBACK = std::function<HDDEDATA(UINT uType, UINT uFmt, HCONV hconv, HSZ hsz1, HSZ hsz2,
                                           HDDEDATA hdata, DWORD dwData1, DWORD dwData2)>;

// Starts a DDE use; *pidInst must be 0 and gets the instance id. Only client
// use (APPCMD_CLIENTONLY) is offered.
UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes);
// Ends the use: its conversations, strings and data handles go with it.
BOOL DdeUninitialize(DWORD idInst);
UINT DdeGetLastError(DWORD idInst);

// A string handle of a Windows-1252 text; names compare without letter case.
HSZ DdeCreateStringHandle(DWORD idInst, const char* psz, int iCodePage);
BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz);

// Connects to the shell; 0 when no server answers for the service and topic.
HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, const void* pCC);
BOOL DdeDisconnect(HCONV hConv);

// Synchronous transaction. XTYP_EXECUTE sends cbData bytes of CF_TEXT (a
// terminating zero ends the text) and answers a non-zero handle when the
// shell carried the commands out. XTYP_REQUEST asks for hszItem in CF_TEXT
// and answers a data handle, or 0 when the shell has nothing.
HDDEDATA DdeClientTransaction(const void* pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt,
                              UINT wType, DWORD dwTimeout, DWORD* pdwResult);

// Copies up to cbMax bytes from offset cbOff; with pDst null, the size from
// cbOff. Returns the bytes copied (or available).
DWORD DdeGetData(HDDEDATA hData, void* pDst, DWORD cbMax, DWORD cbOff);
BOOL DdeFreeDataHandle(HDDEDATA hData);
