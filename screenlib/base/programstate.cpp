#include "screenlib/base/programstate.h"

#include "platform/owl/gdiobject.h"
#include "platform/owl/window.h"
#include "screenlib/base/alphabet.h"
#include "screenlib/base/base.h"
#include "screenlib/base/mcisound.h"

#include <limits>

const char* Messages::Message(int n) const {
    if (n < 0 || n >= static_cast<int>(MessList.size()) || !MessList[static_cast<std::size_t>(n)])
        return nullptr;
    return MessList[static_cast<std::size_t>(n)]->c_str();
}

bool Messages::GrowMessages(int count) {
    if (count <= 0)
        return true;
    if (count > std::numeric_limits<std::int16_t>::max() - numbMess())
        return false;
    MessList.resize(MessList.size() + static_cast<std::size_t>(count));
    return true;
}

void Messages::SetMessage(int n, const char* text) {
    if (n < 0 || n >= static_cast<int>(MessList.size()))
        return;
    auto& entry = MessList[static_cast<std::size_t>(n)];
    if (text)
        entry = text;
    else
        entry.reset();
}

ProgramState::ProgramState() = default;
ProgramState::~ProgramState() = default;

void ProgramState::releaseApplicationPart() {
    messages.MessList = {};
    folders.baseDir.clear();
    folders.cdDir.clear();
    folders.prgDir.clear();
    names.NameHTopic.clear();
    names.NameInfObj.clear();
    // Its destructor stops and closes the wave device.
    sound.mainFoneMusic.reset();
    palettes.sysPalette = nullptr;
    palettes.interPalette.reset();
    palettes.infoPalette.reset();
    palettes.personPalette.reset();
    names.lastNameButtonObject.clear();
}

void ProgramState::releaseAlphabet() {
    ATable.reset();
}

void ProgramState::releaseBallonParam() {
    BALLONP.reset();
}

void ProgramState::releaseBase() {
    BASE.reset();
}

void ProgramState::reset() {
    releaseApplicationPart();
    releaseAlphabet();
    releaseBallonParam();
    releaseBase();
    error = {};
    screen = {};
    hot = {};
    // The flags, the music's position and the handle of its notice window.
    sound = {};
}

ProgramState& programState() {
    // Never destroyed: what the application has not freed at its end is
    // left to the process exit instead of to the order of static destructors.
    static ProgramState* state = new ProgramState;
    return *state;
}
