#pragma once
// The two setup programs' resources as data: their dialog templates and
// icons. The templates hold almost no texts: the programs set every caption
// and label from the install list, and a template's own text shows only
// when the list lacks that message.

#include "platform/win/resource.h"

namespace setup {

// Dialog templates of the setup program.
enum : unsigned {
    kFolderDialog = 1,
    kCopyDialog = 2,
    kSuccessDialog = 3,
    kNotInstalledDialog = 4,
    kQuestionDialog = 5,
    kInstallRemovalDialog = 6,
    kLicenceDialog = 7,
};

// Dialog templates of the removal program.
enum : unsigned {
    kConfirmDialog = 1,
    kUninstRemovalDialog = 2,
};

// Icons: the frame's, and the licence dialog's picture.
enum : unsigned {
    kFrameIcon = 100,
    kLicenceIcon = 101,
};

// Each set is built once and lives until the program ends.
const platform::win::ResourceSet& installResources();
const platform::win::ResourceSet& uninstResources();

} // namespace setup
