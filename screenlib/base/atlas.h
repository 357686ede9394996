#pragma once
// The atlas of birth places: lands with their outline on a map, code, name
// and time zone, and cities with their land, name and coordinates. Names are
// numbered texts of the object base. Angles are whole arc-minutes.

#include "screenlib/base/contour.h"
#include "screenlib/base/storedclass.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCity : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TCity";
    static TStreamableBase* build() { return new TCity; }

    std::int16_t land = 0;    // name-text number of the city's land
    std::int16_t nameCmt = 0; // name-text number of the city
    std::int16_t numb = 0;
    std::int16_t longit = 0; // positive west
    std::int16_t latit = 0;  // positive north

    // Text form: land, nameCmt, numb (numbers), latitude, longitude (angles).
    // Null at the first malformed parameter; the name is not used.
    static TCity* import(const char* name, const char* text, int& pos);
    // The statement's city into the base's list.
    static std::optional<TTextFormFailure> textForm(TTextForm& form);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class TCityList : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TCityList";
    static TStreamableBase* build() { return new TCityList; }

    std::uint16_t count() const { return static_cast<std::uint16_t>(items_.size()); }
    // The city at i, null outside the list.
    TCity* getObject(int i) const;
    // The first city of the land, null when none.
    TCity* getObjectByNum(int landKey) const;
    // Index of the first city of the land, -1 when none.
    int getNumObject(int landKey) const;
    // Appends (owned); null is ignored.
    void addObj(TCity* city);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<TCity>> items_;
};

class TLand : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TLand";
    static TStreamableBase* build() { return new TLand; }

    std::unique_ptr<TContArray> cont; // outline, may be null
    std::int16_t code = 0;
    std::int16_t nameCmt = 0; // also the key under which cities name the land
    std::int16_t map = 0;     // 1 = world map, else the detailed map
    std::int16_t timZon = 0;  // standard time zone in minutes

    // Text form: the code is the name read as a decimal number; then nameCmt,
    // map, timZon (numbers) and the contour. Null at the first malformed one.
    static TLand* import(const char* name, const char* text, int& pos);
    // The statement's land into the base's list.
    static std::optional<TTextFormFailure> textForm(TTextForm& form);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class TLandList : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TLandList";
    static TStreamableBase* build() { return new TLandList; }

    std::uint16_t count() const { return static_cast<std::uint16_t>(items_.size()); }
    TLand* getObject(int i) const;
    // The first land with that code, null when none.
    TLand* getObjectByNum(int code) const;
    // The first land of `map` whose outline contains the point: writes its
    // time zone to `zone` and returns its nameCmt + 1; 0 (zone unchanged)
    // when none.
    int getLandFromPos(const TPoint& p, int map, int& zone) const;
    void addObj(TLand* land);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<TLand>> items_;
};
