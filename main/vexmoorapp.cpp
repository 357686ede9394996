#include "main/vexmoorapp.h"

#include "main/resources.h"
#include "main/zframe.h"
#include "platform/owl/bwcc.h"

namespace {
constexpr int kStartupStrings = 6;
constexpr int kStringSize = 128;
} // namespace

vexmoorApp::vexmoorApp() {
    SetResources(&vexmoor::resources());
    Messages& messages = programState().messages;
    messages.GrowMessages(kStartupStrings);
    for (int i = 0; i < kStartupStrings; ++i) {
        char text[kStringSize];
        if (LoadString(static_cast<UINT>(i + 1), text, kStringSize) <= 0) {
            text[0] = ' ';
            text[1] = '\0';
        }
        messages.SetMessage(i, text);
    }
}

void vexmoorApp::InitMainWindow() {
    auto* frame = new TZFrameWindow(" ");
    frame->EnableKBHandler();
    frame->SetIcon(this, 1);
    SetMainWindow(frame);
    EnableBWCC();
}
