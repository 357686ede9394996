#pragma once
// The two dialogs of printing. TPrintDialog: the prompt before a job, which
// names where the pages go and offers OK and "Cancelar" (no page range).
// TPrinterAbortDlg: the progress box shown while a job runs, made from a
// template of the program (its statics 101 "'%s' ..." and 102 "%s ... %s"
// get the title, the device and the port; 104 "... %d ..." the page
// number); its Cancel button stops the job.

#include "platform/owl/dialog.h"

#include <string>

enum : uint32 {
    PD_ALLPAGES = 0x0000,
    PD_SELECTION = 0x0001,
    PD_PAGENUMS = 0x0002,
    PD_NOSELECTION = 0x0004,
    PD_NOPAGENUMS = 0x0008,
};

class TPrintDialog : public TDialog {
public:
    struct TData {
        uint32 Flags = PD_ALLPAGES | PD_NOSELECTION | PD_NOPAGENUMS;
        int FromPage = 0, ToPage = 0;
        int MinPage = 0, MaxPage = 0;
        int Copies = 1;
        std::string Device; // Windows-1252, for the user
        std::string Port;
    };

    // The data is borrowed and must outlive the dialog.
    TPrintDialog(TWindow* parent, TData& data, TModule* module = nullptr);
    TData& GetData() { return Data; }

    // Ids of the texts that name the device and the port.
    static constexpr int kDeviceId = 1088;
    static constexpr int kPortId = 1089;

protected:
    void SetupWindow() override;
    TData& Data;
};

class TPrinterAbortDlg : public TDialog {
public:
    // Texts are Windows-1252; prnDC is the job's DC, which Cancel stops.
    TPrinterAbortDlg(TWindow* parent, TResId resId, const char* title, const char* device, const char* port,
                     HDC prnDC, TModule* module = nullptr);
    // Shows the page being printed (the text 104).
    void SetPage(int page);
    // Cancel (the button, Escape, closing the box) stops the job; the box
    // stays until the job ends. Enter does nothing.
    void CmCancel() override;
    void CmOk() override {}

    static constexpr int kTitleId = 101;
    static constexpr int kDeviceId = 102;
    static constexpr int kCountId = 103;
    static constexpr int kPageId = 104;

protected:
    void SetupWindow() override;

private:
    std::string title_, device_, port_;
    std::string pagePattern_;
    HDC prnDC_;
};

namespace platform::owl {
// A template text with its blanks filled: each "%s" takes the next of
// `texts` ("" once they run out), "%d" the number, "%%" a '%'; any other
// '%' stays as it is. Template texts are data, never a printf format.
std::string fillIn(const std::string& pattern, const std::vector<std::string>& texts, int number = 0);
} // namespace platform::owl
