#pragma once
// The dialog classes the program's dialogs build on: the class library's
// when the layer has them, else the small stand-in of dialog_standin.h.

#if __has_include("platform/owl/dialog.h")
#include "platform/owl/button.h"
#include "platform/owl/dialog.h"
#include "platform/owl/static.h"
#else
#define VEXMOOR_DIALOG_STANDIN 1
#include "main/dialog_standin.h"
#endif
