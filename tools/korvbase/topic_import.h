#pragma once
// The text form of a rich-text topic, read with the description parser:
// items separated by commas, each a keyword and its values in braces.
//
//   FONT  { number, "face", family, charSet, pitch }    master only
//   COLOR { red, green, blue }                           master only, at most 16
//   STYLE { "name", number, font, size, color, bold, italic }   master only
//   TEXTS { "first", "second" }                          the two stored texts
//   IMAGE { "file.bmp" }     picture n (from 1), relative to the description
//   TABS  { x, ... }         tab stops, rising
//   LINE  { width, height, "text", ... }   a laid-out line (shown without layout)
//   HEADER { "text", ... }   header paragraph
//   PAR   { "text", ... }    a paragraph; its strings are joined
//
// Paragraph texts hold markup that becomes the inline codes:
//   {b} {/b} {i} {/i}        bold and italic on and off
//   {color N}                colour N of the table (from 0)
//   {font N} {size N}        font number (1..127), size in half-points
//   {tab}                    next tab stop
//   {jump KEY} {popup NAME}  hot spot up to {end}; adds the cross-reference
//   {end}                    end of the hot spot
//   {pic N}                  picture N (from 1)
//   {lb} {q}                 a '{' and a '"'
//   {code C A}               any code C with argument A (1..255)

#include "screenlib/base/helptopic.h"

#include <memory>
#include <string>
#include <string_view>

namespace korvbase {

struct TopicImportError {
    int pos = 0;      // position in the text where it went wrong
    std::string what; // what was expected
};

// Builds a topic from its text form. `pictureFolder` is the Linux folder that
// picture names are relative to. The master topic "AAAAAA" is marked as such;
// only it may hold fonts, colours and styles.
std::unique_ptr<HelpTopic> importTopic(const std::string& name, const char* text, int& pos,
                                       const std::string& pictureFolder, TopicImportError& err);

// Converts paragraph markup to text with inline codes, adding the hot spots'
// cross-references to the topic. False with `what` set on a bad mark.
bool convertMarkup(std::string_view in, HelpTopic& topic, std::string& out, std::string& what);

} // namespace korvbase
