#include "screenlib/screens/exitdialog.h"

#include "platform/owl/button.h"
#include "platform/owl/static.h"
#include "screenlib/base/base.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mymessagebox.h"

namespace {

constexpr unsigned kTextLimit = 255;
constexpr std::uint16_t kCaptionText = 159;
constexpr std::uint16_t kQuestionText = 158;
constexpr std::uint16_t kOkText = 126;
constexpr std::uint16_t kCancelText = 127;

} // namespace

TExitDialog::TExitDialog(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module), text_(new TStatic(this, kTextId, kTextLimit)),
      ok_(new TButton(this, IDOK)), cancel_(new TButton(this, IDCANCEL)) {}

void TExitDialog::SetupWindow() {
    TDialog::SetupWindow();
    if (const TBase* base = programState().BASE.get()) {
        if (const char* caption = base->getComment(kCaptionText))
            SetCaption(caption);
        text_->SetText(base->getNewComment(kQuestionText).c_str());
        ok_->SetCaption(base->getNewComment(kOkText).c_str());
        cancel_->SetCaption(base->getNewComment(kCancelText).c_str());
    }
    centreOverMainWindow(*this);
}
