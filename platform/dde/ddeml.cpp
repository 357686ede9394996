/*
 * Provides the client side of the DDEML calls on top of a ShellServer object. DdeInitialize gives
 * an instance id, string handles and conversations are made under it, and DdeClientTransaction
 * passes execute and request calls to the conversation's server. Handles are plain ids looked up
 * in one shared set of tables, so an unknown handle is answered with null, zero or FALSE. Failures
 * within a known instance are mostly kept as its last error until DdeGetLastError collects them.
 * DdeUninitialize drops whatever the instance still holds.
 */
#include "platform/dde/ddeml.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/dde/shell_server.h"
#include "platform/rtl/path.h"

namespace {

using platform::dde::ExecuteResult;
using platform::dde::ShellServer;

constexpr DWORD kFlagAck = 0x8000; // DDE_FACK in the result word

// One client registration; lastError holds just the latest failure, so a newer one replaces it.
struct Instance {
    PFNCALLBACK callback;
    UINT lastError = DMLERR_NO_ERROR;
};

struct Conversation {
    DWORD instance = 0;
    // Shared, so a transaction can keep the server alive after the conversation's entry is erased.
    std::shared_ptr<ShellServer> server;
};

struct OwnedString {
    DWORD instance = 0;
    std::string text;
};

struct Data {
    DWORD instance = 0;
    // For a request's answer this includes the terminating zero.
    std::string bytes;
};

// Handles are ids from one counter, never reused, so a stale handle is found
// missing rather than taken for another object.
struct Tables {
    // Starts above 1, so no id can equal kExecuteDone, and 0 stays free for the null handle.
    std::uintptr_t nextId = 16;
    std::map<DWORD, Instance> instances;
    std::map<std::uintptr_t, Conversation> conversations;
    std::map<std::uintptr_t, OwnedString> strings;
    std::map<std::uintptr_t, Data> data;
};

Tables& tables() {
    static Tables t;
    return t;
}

std::uintptr_t newId() {
    return tables().nextId++;
}

// Handles carry the id as their pointer value and must never be dereferenced: id 17 is the handle
// with value 17.
template <typename H> std::uintptr_t idOf(H h) {
    return reinterpret_cast<std::uintptr_t>(h);
}
template <typename H> H handleOf(std::uintptr_t id) {
    return reinterpret_cast<H>(id);
}

// The handle an execute answers with: not a data handle.
const HDDEDATA kExecuteDone = handleOf<HDDEDATA>(1);

// The pointer stays good while other instances come and go, as map entries do not move, but not
// past the erase of this one.
Instance* findInstance(DWORD id) {
    auto it = tables().instances.find(id);
    return it == tables().instances.end() ? nullptr : &it->second;
}

// A handle made by another instance counts as missing, as does a null one.
const std::string* findString(DWORD inst, HSZ hsz) {
    auto it = tables().strings.find(idOf(hsz));
    if (it == tables().strings.end() || it->second.instance != inst) {
        return nullptr;
    }
    return &it->second.text;
}

// Does nothing for an instance that has already ended.
void setError(DWORD inst, UINT error) {
    if (Instance* i = findInstance(inst)) {
        i->lastError = error;
    }
}

// The shell ended the conversation: tell the client through its callback.
void notifyDisconnect(DWORD inst, HCONV conv) {
    Instance* i = findInstance(inst);
    if (i == nullptr || !i->callback) {
        return;
    }
    PFNCALLBACK callback = i->callback; // the callback may end the instance
    callback(XTYP_DISCONNECT, 0, conv, nullptr, nullptr, nullptr, 0, 0);
}

} // namespace

UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes) {
    // Accepts new client-only instances: *pidInst must be 0 on entry, so passing an id already in
    // use is refused.
    if (pidInst == nullptr || *pidInst != 0 || (afCmd & APPCMD_CLIENTONLY) == 0) {
        return DMLERR_INVALIDPARAMETER;
    }
    const auto id = static_cast<DWORD>(newId());
    tables().instances[id] = Instance{std::move(pfnCallback)};
    *pidInst = id;
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD idInst) {
    Tables& t = tables();
    // The instance goes first, so anything that runs during the disconnects below finds it ended.
    if (t.instances.erase(idInst) == 0) {
        return FALSE;
    }
    for (auto it = t.conversations.begin(); it != t.conversations.end();) {
        if (it->second.instance == idInst) {
            // The server is moved out and the entry erased before disconnect(), so a lookup made
            // during that call no longer finds this conversation.
            auto server = std::move(it->second.server);
            it = t.conversations.erase(it);
            server->disconnect();
        } else {
            ++it;
        }
    }
    std::erase_if(t.strings, [&](const auto& e) { return e.second.instance == idInst; });
    std::erase_if(t.data, [&](const auto& e) { return e.second.instance == idInst; });
    return TRUE;
}

UINT DdeGetLastError(DWORD idInst) {
    Instance* i = findInstance(idInst);
    if (i == nullptr) {
        return DMLERR_DLL_USAGE;
    }
    const UINT e = i->lastError;
    // Reading the error clears it: after one failure the first call returns its code and the
    // second DMLERR_NO_ERROR.
    i->lastError = DMLERR_NO_ERROR;
    return e;
}

HSZ DdeCreateStringHandle(DWORD idInst, const char* psz, int iCodePage) {
    if (findInstance(idInst) == nullptr) {
        return nullptr;
    }
    if (psz == nullptr || iCodePage != CP_WINANSI) {
        setError(idInst, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    const std::uintptr_t id = newId();
    // The text is copied, so the caller's buffer may go away. Equal texts get separate handles,
    // each with its own DdeFreeStringHandle.
    tables().strings[id] = OwnedString{idInst, psz};
    return handleOf<HSZ>(id);
}

BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz) {
    // The lookup also checks the owner, so an instance cannot free another's string.
    if (findString(idInst, hsz) == nullptr) {
        return FALSE;
    }
    tables().strings.erase(idOf(hsz));
    return TRUE;
}

HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, const void* pCC) {
    if (findInstance(idInst) == nullptr) {
        return nullptr;
    }
    const std::string* service = findString(idInst, hszService);
    const std::string* topic = findString(idInst, hszTopic);
    if (service == nullptr || topic == nullptr) {
        setError(idInst, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    using platform::rtl::equalsNoCase;
    std::shared_ptr<ShellServer> server;
    // The one pair served is PROGMAN for both service and topic, in any letter case; other names
    // leave the server null and end in DMLERR_NO_CONV_ESTABLISHED.
    if (equalsNoCase(*service, "PROGMAN") && equalsNoCase(*topic, "PROGMAN")) {
        server = platform::dde::shellServer();
    }
    if (server == nullptr || !server->connect(*service, *topic)) {
        setError(idInst, DMLERR_NO_CONV_ESTABLISHED);
        return nullptr;
    }
    const std::uintptr_t id = newId();
    tables().conversations[id] = Conversation{idInst, std::move(server)};
    return handleOf<HCONV>(id);
}

BOOL DdeDisconnect(HCONV hConv) {
    auto it = tables().conversations.find(idOf(hConv));
    if (it == tables().conversations.end()) {
        return FALSE;
    }
    // Taken out of the table before disconnect(), so the handle is already stale while the server
    // closes. The client's callback is not called from here, as the client itself asked for the
    // end.
    auto server = std::move(it->second.server);
    tables().conversations.erase(it);
    server->disconnect();
    return TRUE;
}

HDDEDATA DdeClientTransaction(const void* pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt,
                              UINT wType, DWORD dwTimeout, DWORD* pdwResult) {
    if (pdwResult != nullptr) {
        *pdwResult = 0;
    }
    auto it = tables().conversations.find(idOf(hConv));
    if (it == tables().conversations.end()) {
        return nullptr;
    }
    // Both are copied because the entry may be erased before the transaction is finished.
    const DWORD inst = it->second.instance;
    std::shared_ptr<ShellServer> server = it->second.server;
    // The format matters for requests alone; an execute ignores wFmt and hszItem.
    if (wType == XTYP_REQUEST && wFmt != CF_TEXT) {
        setError(inst, DMLERR_NOTPROCESSED);
        return nullptr;
    }

    if (wType == XTYP_EXECUTE) {
        if (pData == nullptr) {
            setError(inst, DMLERR_INVALIDPARAMETER);
            return nullptr;
        }
        const char* text = static_cast<const char*>(pData);
        // cbData is the upper limit: "[x]" with its zero and cbData 4 gives length 3, and text
        // without a zero is taken at its full cbData bytes.
        const std::size_t length = ::strnlen(text, cbData); // the zero ends the text
        const ExecuteResult r = server->execute(std::string_view(text, length), dwTimeout);
        // The entry is erased before the callback, which therefore sees a dead handle. An ended
        // conversation still counts as an executed command and goes on to the acknowledged result
        // below.
        if (r == ExecuteResult::Ended) {
            tables().conversations.erase(idOf(hConv));
            notifyDisconnect(inst, hConv);
        }
        if (r == ExecuteResult::Failed) {
            setError(inst, DMLERR_NOTPROCESSED);
            return nullptr;
        }
        if (pdwResult != nullptr) {
            *pdwResult = kFlagAck;
        }
        // This value is not in the data table: DdeGetData gives 0 for it and DdeFreeDataHandle
        // gives FALSE.
        return kExecuteDone;
    }

    if (wType == XTYP_REQUEST) {
        const std::string* item = findString(inst, hszItem);
        if (item == nullptr) {
            setError(inst, DMLERR_INVALIDPARAMETER);
            return nullptr;
        }
        std::optional<std::string> answer = server->request(*item, dwTimeout);
        // No answer is a failure, but an empty one is valid and becomes a single zero byte.
        if (!answer) {
            setError(inst, DMLERR_NOTPROCESSED);
            return nullptr;
        }
        // CF_TEXT data carries its terminating zero.
        answer->push_back('\0');
        const std::uintptr_t id = newId();
        // The data belongs to the instance until DdeFreeDataHandle or DdeUninitialize removes it.
        tables().data[id] = Data{inst, std::move(*answer)};
        return handleOf<HDDEDATA>(id);
    }

    // Transaction types other than execute and request end here.
    setError(inst, DMLERR_INVALIDPARAMETER);
    return nullptr;
}

DWORD DdeGetData(HDDEDATA hData, void* pDst, DWORD cbMax, DWORD cbOff) {
    auto it = tables().data.find(idOf(hData));
    if (it == tables().data.end()) {
        return 0;
    }
    const std::string& bytes = it->second.bytes;
    if (cbOff >= bytes.size()) {
        return 0;
    }
    const std::size_t available = bytes.size() - cbOff;
    // A null buffer asks for the size from cbOff on, whatever cbMax says. For "abc" stored as 4
    // bytes, offset 1 gives 3; with a buffer and cbMax 2 it copies "bc" and returns 2, without
    // adding a zero.
    if (pDst == nullptr) {
        return static_cast<DWORD>(available);
    }
    const std::size_t n = available < cbMax ? available : cbMax;
    std::memcpy(pDst, bytes.data() + cbOff, n);
    return static_cast<DWORD>(n);
}

BOOL DdeFreeDataHandle(HDDEDATA hData) {
    return tables().data.erase(idOf(hData)) > 0 ? TRUE : FALSE;
}
