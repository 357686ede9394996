#pragma once
// vexmoorApp: the program's application. It fills the first six entries of
// the message list from the string table and makes the program's frame.

#include "screenlib/screens/mainapp.h"

class vexmoorApp : public TMainApplication {
public:
    vexmoorApp();
    void InitMainWindow() override;
};
