#pragma once
// Picture loaders: one .bmp file, or a numbered sequence of them, read into
// device bitmaps or device-independent bitmaps, optionally with transparency
// masks.
//
// A name whose part before its first '.' ends in a run of N '*' names the
// frames 0, 1, 2, ...: frame k puts k, padded with '0' to N digits, in place
// of the run ("anim**.bmp": anim00.bmp, anim01.bmp, ...). The frames are those
// that exist from frame 0 on, without a gap.
//
// A mask is an 8-bit picture of the frame's size with the default palette's
// colours: 255 (white, the background shows) where the frame is pure black,
// 0 (black, the frame covers) everywhere else. Drawn with AND before the
// frame is drawn with XOR.

#include "platform/owl/dib.h"
#include "platform/owl/gdiobject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where the loaders below report a picture they cannot use: by default a
// message box without owner (caption "Error", an OK button), which waits for
// the user. A caller that must not wait for a person (a command-line tool)
// installs its own reporter for the time of its run; it receives the box's
// text and must not throw. Main thread only; process-wide.
using PictureReporter = std::function<void(const std::string& text)>;
// Installs `reporter` (empty: the box again); returns the one it replaces.
PictureReporter setPictureReporter(PictureReporter reporter);

// One entry per frame; an entry may stay null. An empty array is no array.
using BitmapArray = std::vector<std::unique_ptr<TBitmap>>;
using DibArray = std::vector<std::unique_ptr<TDib>>;

// The name of frame k of a sequence name, or the name itself when it has no
// '*' run; empty when k has more digits than the run has characters.
std::string sequenceFrameName(const std::string& name, int k);

// Loads `name` into device bitmaps made on the screen through `palette`
// (selected in the background and realised, when given), and with
// `withMasks` the masks as device bitmaps. Returns 0 at once when `images`
// is not empty (already loaded) or the name is null or empty.
//
// Every frame must have the pixel-data size of `imageSize`; 0 on entry lets
// the first frame set it. `count` receives the number of frames found;
// `width` and `height`, when not null, the frames' size. A frame that
// cannot be read, or whose size differs, is reported (see above) and fails
// the load; the frames stored before stay in the arrays.
// Returns 1 on failure (also for a name without '.' and for no frame at all), else 0.
int loadBitmapSequence(const char* name, BitmapArray& images, BitmapArray& masks, std::uint32_t& imageSize,
                       std::int16_t& count, int* width, int* height, bool withMasks, const TPalette* palette);

// The same, keeping the pictures themselves (and the masks as pictures).
int loadDibSequence(const char* name, DibArray& images, DibArray& masks, std::uint32_t& imageSize,
                    std::int16_t& count, int* width, int* height, bool withMasks);

// The mask of one frame; null for a null or unreadable picture, and when the
// 8-bit picture cannot be made (reported, see above).
std::unique_ptr<TDib> makeMaskDib(const TDib* picture);
