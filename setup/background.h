#pragma once
// The setup programs' painted background: 256 bands from bright blue at the
// top to black at the bottom, and two centred lines of text with a shadow.

#include <cstddef>

#include "platform/owl/dc.h"
#include "setup/install_list.h"

namespace setup {

// Paints nothing when the list has no messages. The lines are messages 11
// and `secondLine`, each only when the list holds it, in the face of
// message 16 (the default face without it).
void paintBackground(TDC& dc, const TRect& client, const InstallList& list, std::size_t secondLine);

} // namespace setup
