#pragma once
// The figures of the sample data set. Each writer throws std::runtime_error
// when a file cannot be written. Pictures go to the DOS folder "G:\data\img"
// (the caller maps drive G).

#include <cstdio>
#include <string>

namespace demo {

void writePictures();
// The chart glyphs and the pictures of the wheel and the personal table
// (drawn from the DejaVu Sans fonts of the system).
void writeGlyphs();
// Background music into `discFolder`/data/sound, button and menu sounds into
// `programFolder`/data/sound (Linux folders that exist).
void writeSounds(const std::string& discFolder, const std::string& programFolder);
// The sound track of a video clip as a wave file.
void writeClipSound(const std::string& clip, const std::string& file);

// Video clips: 320 x 240 pixels at 15 frames per second.
constexpr int kClipWidth = 320, kClipHeight = 240, kClipRate = 15;
struct ClipSize {
    int width, height;
};
// The frame size of a clip: kClipWidth x kClipHeight unless it is smaller.
ClipSize clipSize(const std::string& clip);
// Writes the clip's frames as raw 24-bit RGB, rows top down; false for an
// unknown clip.
bool writeClipFrames(const std::string& clip, std::FILE* out);

// The atlas's sources: the countries' outlines (TopoJSON), the ISO 3166-1
// list of iso-codes with its Portuguese catalogue, and the time-zone table.
struct AtlasSources {
    std::string outlines;
    std::string isoCodes = "/usr/share/iso-codes/json/iso_3166-1.json";
    std::string isoCodesPt = "/usr/share/locale/pt/LC_MESSAGES/iso_3166-1.mo";
    std::string zoneTable = "/usr/share/zoneinfo/zone1970.tab";
};
struct AtlasCounts {
    std::size_t lands, countries, cities, cityNames;
};
// Draws the world map and the regional map into "G:\data\img" (mundo.bmp,
// mape.bmp) and writes the lands, cities and their names as a description.
AtlasCounts writeAtlas(const AtlasSources& src, const std::string& descriptionFile);

// The interpretation topics of the compatibility page as a description: one
// per pair of Sun signs "HCSxxSyy" (the smaller first) and one per aspect
// "HCPaaAkkPbb" (first person's planet, aspect, partner's planet); the number
// of topics written.
std::size_t writeCompatTopics(const std::string& descriptionFile);
// The interpretation topics of the prediction page as a description: one
// per key "HAPttAaaPnn" the page can form (transit planet, aspect, natal
// point) and "HAP000"; the number of topics written.
std::size_t writePredictionTopics(const std::string& descriptionFile);

// The interpretation topics of the personal page as a description: one per
// key it can form ("HGPppSss", "HGPppHhh", "HPPppAaaPqq"); the number of
// topics written.
std::size_t writePersonalTopics(const std::string& descriptionFile);

} // namespace demo
