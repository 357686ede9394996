#pragma once
// Information objects: one entry of the information section (its topic, the
// background of its text window, pictures, videos, a screen element and a
// spoken comment), and the list that holds them all. Texts are Windows-1252
// bytes; an empty text means none.

#include "platform/bids/objstrm.h"
#include "screenlib/base/storedclass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TKnObject : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TKnObject";
    static TStreamableBase* build() { return new TKnObject; }

    std::string name;                 // key ("H00000" is the home entry)
    std::string topic;                // topic shown in the text window
    std::string fon;                  // stored background object of the text window
    std::vector<std::string> imgList; // stored picture objects
    std::vector<std::string> vidList; // stored video objects
    std::string object;               // stored screen element placed on the page
    std::string sound;                // wave file of the spoken comment, relative to the data folder
    std::int16_t sndButton = 0;       // the comment button is enabled
    std::int16_t sndAuto = 0;         // the comment plays when the object is shown

    std::int16_t numbImg() const { return static_cast<std::int16_t>(imgList.size()); }
    std::int16_t numbVid() const { return static_cast<std::int16_t>(vidList.size()); }

    // Text form: topic, screen element, background (quoted texts or 0),
    // IMG {...} or 0, VID {...} or 0, sound (quoted or 0), button flag, auto
    // flag. Null on a fault up to the video list or in a flag; a missing or
    // faulty sound leaves no sound and both flags 0. `failedParam`, when
    // given, receives the name of the parameter that was malformed.
    static TKnObject* import(const char* name, const char* text, int& pos,
                             const char** failedParam = nullptr);
    // The statement's object into the base, unless one of its name exists.
    static std::optional<TTextFormFailure> textForm(TTextForm& form);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class TKnObjectList : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TKnObjectList";
    static TStreamableBase* build() { return new TKnObjectList; }

    std::int16_t count() const { return static_cast<std::int16_t>(items_.size()); }
    // The first object of exactly that name (letter case counts), or null.
    TKnObject* getObjectByName(const char* name) const;
    // The object at i, or null outside the list.
    TKnObject* getObjectByNum(int i) const;
    // Appends (owned); null is ignored.
    void addObj(TKnObject* obj);
    // Removes and deletes entry i; nothing outside the list.
    void removeObj(int i);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<TKnObject>> items_;
};
