/*
 * Tells whether standard input is interactive, through the console API on Windows and isatty
 * elsewhere.
 */
#include "tabel/system.hpp"

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

bool standard_input_is_terminal() {
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which gives false; the mode itself is not used.
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

#else

#include <unistd.h>

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

#endif
