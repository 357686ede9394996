#pragma once
// The parser of the text descriptions from which stored classes build
// objects (the authoring tool's import), and small name helpers.
//
// Every parser function takes a NUL-terminated text and a position into it,
// passed by reference and advanced. A parameter is followed by a ',' that
// the parser passes over (it stops before a '}' or at the end). Faults are
// reported only through the error flag: 1 means the parameter was malformed.
//
// Texts returned as `const char*` live in buffers of this module and stay
// valid until the next call of the same family (getWord; getStrBefore;
// getParStr, getParInt, getParLong, getParCoord and replaceExt): callers copy
// what they keep. A word is limited to 3999 characters and a quoted string
// to 1023; longer input is malformed.

#include <cstdint>
#include <string>
#include <vector>

// Letters, digits, '_' and '-'.
bool isWordChar(char c);
// True when every character of the text is a word character.
bool isWord(const char* s);
// A word that the C rules for integer literals can convert: its characters
// after the first 'x' (else the first 'X', else the first '-') are hex
// digits; without those, hex digits only.
bool isNumberWord(const char* word);

// Moves past blanks (' ' and tab); returns the character reached (0 at the end).
char skipWhite(const char* text, int& pos);
void skipWordChars(const char* text, int& pos);
void skipLetters(const char* text, int& pos);
// Moves to the next `c` (or the end).
void skipToChar(const char* text, int& pos, char c);
// Moves to the next ',' (passed over), '}' (not passed) or the end.
void skipParam(const char* text, int& pos);

// The next word, or the single character there when it is not a word
// character; "" at the end. With skipBlanks, blanks are passed first.
const char* getWord(const char* text, int& pos, bool skipBlanks);
// The text from pos up to the next `c` (moving past it), or null when there is none.
const char* getStrBefore(const char* text, int& pos, char c);

// A string: a quoted text (no escapes), or a word beginning with '0' for
// none. Null for none, with the error flag set when malformed.
const char* getParStr(const char* text, int& pos, int& error);
// A number word, truncated to 16 bits; 0 with the flag set when malformed.
std::int16_t getParInt(const char* text, int& pos, int& error);
// A number word as an unsigned 32-bit value.
std::uint32_t getParLong(const char* text, int& pos, int& error);
// An angle "[-]degrees.minutes" (both decimal) as signed arc-minutes.
std::int16_t getParCoord(const char* text, int& pos, int& error);
// `keyword { "a", "b", ... }` (keyword in any letter case) or a word
// beginning with '0' for none. Empty when there is no list or no string.
std::vector<std::string> getParStringList(const char* text, int& pos, int& error, const char* keyword);

// Replaces every blank by '0', in place (topic keys made with "%2d" fields).
void setPTuNull(char* text);
// Drive, folder and name of `path` with `extension` (given with its dot).
const char* replaceExt(const char* path, const char* extension);
// True when the file status of the DOS path can be read.
bool fileExists(const char* path);
