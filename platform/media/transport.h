#pragma once
// What the wave and video devices answer alike: the range of a play, the
// target of a seek, the sound switch and the status items every device has.
// Positions are in the device's own unit; `fromFormat` turns a value in the
// current time format into that unit.

#include <cstdint>
#include <optional>

#include "platform/media/mci.h"

namespace platform::media {

enum class Mode { Stopped, Playing, Paused };

// From MCI_FROM (else `pos`) to MCI_TO (else `length`), both within the media.
template <class FromFormat>
MCIERROR playRange(DWORD flags, const MCI_PLAY_PARMS* p, std::uint64_t pos, std::uint64_t length,
                   FromFormat fromFormat, std::uint64_t& from, std::uint64_t& to) {
    if ((flags & (MCI_FROM | MCI_TO)) && !p)
        return MCIERR_MISSING_PARAMETER;
    from = (flags & MCI_FROM) ? fromFormat(p->dwFrom) : pos;
    to = (flags & MCI_TO) ? fromFormat(p->dwTo) : length;
    if (from > length || to > length || from > to)
        return MCIERR_OUTOFRANGE;
    return 0;
}

// Exactly one of MCI_TO, MCI_SEEK_TO_START and MCI_SEEK_TO_END, within the media.
template <class FromFormat>
MCIERROR seekTarget(DWORD flags, const MCI_SEEK_PARMS* p, std::uint64_t length, FromFormat fromFormat,
                    std::uint64_t& to) {
    const DWORD which = flags & (MCI_TO | MCI_SEEK_TO_START | MCI_SEEK_TO_END);
    if (which != MCI_TO && which != MCI_SEEK_TO_START && which != MCI_SEEK_TO_END)
        return which ? MCIERR_FLAGS_NOT_COMPATIBLE : MCIERR_MISSING_PARAMETER;
    if (which == MCI_TO && !p)
        return MCIERR_MISSING_PARAMETER;
    to = which == MCI_SEEK_TO_START ? 0 : which == MCI_SEEK_TO_END ? length : fromFormat(p->dwTo);
    return to > length ? MCIERR_OUTOFRANGE : 0;
}

// MCI_SET_ON or MCI_SET_OFF: `off` is set when one of them is given.
inline MCIERROR audioSwitch(DWORD flags, std::optional<bool>& off) {
    if ((flags & MCI_SET_ON) && (flags & MCI_SET_OFF))
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    if (flags & (MCI_SET_ON | MCI_SET_OFF))
        off = (flags & MCI_SET_OFF) != 0;
    return 0;
}

// The items every device reports; none for the device's own items. Length
// and position are in the current time format.
inline std::optional<DWORD_PTR> commonStatus(DWORD item, DWORD length, DWORD position, Mode mode,
                                             DWORD timeFormat) {
    switch (item) {
    case MCI_STATUS_LENGTH:
        return length;
    case MCI_STATUS_POSITION:
        return position;
    case MCI_STATUS_MODE:
        return mode == Mode::Playing ? MCI_MODE_PLAY : mode == Mode::Paused ? MCI_MODE_PAUSE : MCI_MODE_STOP;
    case MCI_STATUS_TIME_FORMAT:
        return timeFormat;
    case MCI_STATUS_READY:
    case MCI_STATUS_MEDIA_PRESENT:
        return TRUE;
    case MCI_STATUS_NUMBER_OF_TRACKS:
        return 1;
    default:
        return std::nullopt;
    }
}

} // namespace platform::media
