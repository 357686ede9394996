#pragma once
// The program's entry behind the process entry: makes the application, sets
// the program folder from the program's path (argv[0], a DOS path), runs the
// message loop and returns its result.

#include <string>
#include <string_view>

int OwlMain(int argc, char* argv[]);

// The folder of a DOS program path with a trailing backslash; without a
// folder in the path, the current drive's current folder.
std::string programFolder(std::string_view programPath);
