#pragma once
// The setup programs' dialogs share one shape: a template of the program's
// module, set up in the middle of the main window (horizontally; the
// template's y stays), with a caption and control texts taken from the
// install list. A text whose message the list lacks keeps the template's.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/owl/dialog.h"
#include "setup/install_list.h"

namespace setup {

// A control id and the message that becomes its text.
using ItemText = std::pair<int, std::size_t>;
// A caption that is no message.
inline constexpr std::size_t kNoCaption = static_cast<std::size_t>(-1);

class TSetupDialog : public TDialog {
public:
    // The list is borrowed for the dialog's life.
    TSetupDialog(TWindow* parent, TResId resId, const InstallList& list, std::size_t caption,
                 std::vector<ItemText> texts, TModule* module = nullptr);

    void SetupWindow() override;

protected:
    const InstallList& List() const { return list_; }

private:
    const InstallList& list_;
    std::size_t caption_;
    std::vector<ItemText> texts_;
};

// Moves a window horizontally to the middle of the application's main
// window, keeping its y, size and place in the stacking order.
void centreOnMainWindow(TWindow& window);

// A box over `owner` with the text, the caption message (none when the list
// lacks it) and the flags.
void showBox(HWND owner, const std::string& text, const InstallList& list, std::size_t caption, UINT flags);

} // namespace setup
