/*
 * Runs the DDEML client calls against a scripted shell and checks both what the client gets back
 * and what the shell is asked. The fixture installs a recorder around a canned server; calls pass
 * from the Dde functions through the recorder, whose transcript shows them in order. Handles and
 * conversations hang on the instance id from DdeInitialize, so that call comes first and
 * DdeUninitialize ends whatever is still open. Notices from the shell arrive through the callback,
 * which stores them in the fixture.
 */
#include "platform/dde/ddeml.h"

#include <cstring>
#include <gtest/gtest.h>

#include "platform/dde/shell_recorder.h"

using namespace platform::dde;

namespace {

// A server that answers requests with a fixed text.
class CannedShell final : public ShellServer {
public:
    bool connect(std::string_view, std::string_view) override { return true; }
    ExecuteResult execute(std::string_view c, std::uint32_t) override {
        // One command is refused so that the failure path can be tested; any other text counts as
        // done.
        return c == "[Bad]" ? ExecuteResult::Failed : ExecuteResult::Done;
    }
    std::optional<std::string> request(std::string_view item, std::uint32_t) override {
        // No value means that the server has nothing under this name, which the client sees as a
        // null data handle.
        if (item != "G") {
            return std::nullopt;
        }
        return std::string("\"G\",g,1,1\r\n\"Item\",\"C:\\X.EXE\"\r\n");
    }
    void disconnect() override {}
};

class Ddeml : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = std::make_shared<ShellRecorder>(std::make_shared<CannedShell>());
        previous = setShellServer(recorder);
    }
    void TearDown() override {
        // The instance ends while the recorder is still installed, and only then does the earlier
        // server come back. An id of 0 means that the test has already ended its use.
        if (inst != 0) {
            DdeUninitialize(inst);
        }
        setShellServer(previous);
    }
    // Opens the instance as well as the conversation, and each test calls it once. The result may
    // be null, which some tests expect, so the caller checks it.
    HCONV connect(const char* service = "PROGMAN", const char* topic = "PROGMAN") {
        EXPECT_EQ(DdeInitialize(&inst, callback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        hszService = DdeCreateStringHandle(inst, service, CP_WINANSI);
        hszTopic = DdeCreateStringHandle(inst, topic, CP_WINANSI);
        return DdeConnect(inst, hszService, hszTopic, nullptr);
    }
    HDDEDATA execute(HCONV conv, const char* text, DWORD timeout = 10000) {
        // The length includes the terminating zero, as for text data in CF_TEXT form.
        return DdeClientTransaction(text, static_cast<DWORD>(std::strlen(text) + 1), conv, nullptr, CF_TEXT,
                                    XTYP_EXECUTE, timeout, nullptr);
    }

    std::shared_ptr<ShellRecorder> recorder;
    std::shared_ptr<ShellServer> previous;
    DWORD inst = 0;
    HSZ hszService = nullptr, hszTopic = nullptr;
    std::vector<UINT> notices;
    HCONV lastNoticeConv = nullptr;
    // The lambda keeps a pointer to the fixture, so the instance must be ended before the fixture
    // goes away; TearDown() sees to that.
    PFNCALLBACK callback = [this](UINT type, UINT, HCONV conv, HSZ, HSZ, HDDEDATA, DWORD, DWORD) -> HDDEDATA {
        notices.push_back(type);
        lastNoticeConv = conv;
        return nullptr;
    };
};

TEST_F(Ddeml, ConversationReachesTheServerInOrder) {
    HCONV conv = connect("progman", "PROGMAN"); // names compare without case
    ASSERT_NE(conv, nullptr);
    DWORD result = 0;
    const char text[] = "[CreateGroup(G)]";
    EXPECT_NE(DdeClientTransaction(text, sizeof text, conv, nullptr, CF_TEXT, XTYP_EXECUTE, 10000, &result),
              nullptr);
    EXPECT_NE(result, 0u);
    // A refusal by the server shows up as a null result, and the reason is then found through
    // DdeGetLastError().
    EXPECT_EQ(execute(conv, "[Bad]", 1000), nullptr);
    EXPECT_EQ(DdeGetLastError(inst), static_cast<UINT>(DMLERR_NOTPROCESSED));
    // Data without a terminating zero is taken up to its length.
    EXPECT_NE(
        DdeClientTransaction("[ExitProgman(0)]xyz", 16, conv, nullptr, CF_TEXT, XTYP_EXECUTE, 1000, nullptr),
        nullptr);
    EXPECT_TRUE(DdeDisconnect(conv));
    EXPECT_FALSE(DdeDisconnect(conv)); // stale
    // The server sees "[ExitProgman(0)]" alone, as its 16 characters are all the given length
    // covers. There is one disconnect line, so the second call with the stale handle never reached
    // the server.
    EXPECT_EQ(recorder->transcript(), (std::vector<std::string>{
                                          "connect progman|PROGMAN",
                                          "execute [CreateGroup(G)] 10000 ms",
                                          "execute [Bad] 1000 ms -> no",
                                          "execute [ExitProgman(0)] 1000 ms",
                                          "disconnect",
                                      }));
    EXPECT_TRUE(notices.empty()); // the client's own disconnect is not a notice
}

TEST_F(Ddeml, RequestGivesTextDataWithItsZero) {
    HCONV conv = connect();
    ASSERT_NE(conv, nullptr);
    HSZ item = DdeCreateStringHandle(inst, "G", CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr);
    ASSERT_NE(data, nullptr);
    const std::string expected = "\"G\",g,1,1\r\n\"Item\",\"C:\\X.EXE\"\r\n";
    // A null buffer asks for the size alone: the text plus one for its zero.
    EXPECT_EQ(DdeGetData(data, nullptr, 0, 0), expected.size() + 1);
    char buffer[1024];
    // Filled with a letter so that the comparison as a string works only if the zero was copied
    // too.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(DdeGetData(data, buffer, sizeof buffer, 0), expected.size() + 1);
    EXPECT_STREQ(buffer, expected.c_str());
    // Copies 4 bytes from offset 1, which leaves out the first quote and adds no zero; the result
    // is therefore compared by length.
    EXPECT_EQ(DdeGetData(data, buffer, 4, 1), 4u); // bounded by the buffer
    EXPECT_EQ(std::string(buffer, 4), "G\",g");
    EXPECT_TRUE(DdeFreeDataHandle(data));
    EXPECT_EQ(DdeGetData(data, buffer, sizeof buffer, 0), 0u);

    HSZ missing = DdeCreateStringHandle(inst, "Other", CP_WINANSI);
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, conv, missing, CF_TEXT, XTYP_REQUEST, 1000, nullptr), nullptr);
    EXPECT_EQ(recorder->transcript().back(), "request Other 1000 ms -> no");
}

TEST_F(Ddeml, NoConversationWithoutAShell) {
    // The attempt still reaches the recorder, which notes it with "-> no".
    recorder->setAnswering(false);
    EXPECT_EQ(connect(), nullptr);
    EXPECT_EQ(DdeGetLastError(inst), static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
    EXPECT_EQ(recorder->transcript(), std::vector<std::string>{"connect PROGMAN|PROGMAN -> no"});
}

TEST_F(Ddeml, OnlyTheProgramManagerAnswers) {
    EXPECT_EQ(connect("PROGMAN", "Groups"), nullptr);
    // A wrong topic is turned down before the server is asked, so not even a refused attempt is
    // recorded.
    EXPECT_TRUE(recorder->events().empty());
}

TEST_F(Ddeml, ShellThatQuitsNotifiesTheClient) {
    recorder->setQuitOnExit(true);
    HCONV conv = connect();
    ASSERT_NE(conv, nullptr);
    // The command itself succeeds, although the shell closes the conversation because of it. The
    // client learns of that through one XTYP_DISCONNECT notice, and its handle is stale
    // afterwards.
    EXPECT_NE(execute(conv, "[ExitProgman(0)]"), nullptr);
    EXPECT_EQ(notices, std::vector<UINT>{XTYP_DISCONNECT});
    EXPECT_EQ(lastNoticeConv, conv);
    EXPECT_FALSE(DdeDisconnect(conv)); // already gone
    EXPECT_EQ(execute(conv, "[CreateGroup(G)]"), nullptr);
}

TEST_F(Ddeml, EndingTheUseEndsItsConversationsAndHandles) {
    HCONV conv = connect();
    ASSERT_NE(conv, nullptr);
    HSZ item = DdeCreateStringHandle(inst, "G", CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr);
    ASSERT_NE(data, nullptr);
    // The id is kept for the checks below, while inst is set to 0 so that TearDown() does not end
    // the same use again.
    const DWORD ended = inst;
    EXPECT_TRUE(DdeUninitialize(inst));
    inst = 0;
    // The client never called DdeDisconnect(), so this line comes from ending the instance with a
    // conversation open.
    EXPECT_EQ(recorder->transcript().back(), "disconnect");
    EXPECT_FALSE(DdeDisconnect(conv));
    EXPECT_FALSE(DdeFreeDataHandle(data));
    EXPECT_FALSE(DdeFreeStringHandle(ended, item));
    EXPECT_FALSE(DdeUninitialize(ended));
}

TEST(DdemlInit, RefusesServerUseAndReusedIds) {
    DWORD inst = 0;
    // Without APPCMD_CLIENTONLY the call asks for server use, which is refused. The second call
    // has the right flag but fails because inst is not 0 on entry.
    EXPECT_EQ(DdeInitialize(&inst, nullptr, 0, 0), static_cast<UINT>(DMLERR_INVALIDPARAMETER));
    inst = 7;
    EXPECT_EQ(DdeInitialize(&inst, nullptr, APPCMD_CLIENTONLY, 0),
              static_cast<UINT>(DMLERR_INVALIDPARAMETER));
}

} // namespace
