#pragma once
// The dialog classes the program's dialogs build on: the class library's,
// or the small stand-in of dialog_standin.h while the layer has none (the
// build defines VEXMOOR_DIALOG_STANDIN then).

#if defined(VEXMOOR_DIALOG_STANDIN) || !__has_include("platform/owl/dialog.h")
#ifndef VEXMOOR_DIALOG_STANDIN
#define VEXMOOR_DIALOG_STANDIN 1
#endif
#include "main/dialog_standin.h"
#else
#include "platform/owl/button.h"
#include "platform/owl/bwcc.h"
#include "platform/owl/dialog.h"
#include "platform/owl/static.h"
#endif
