#include "tabel/system.hpp"

#ifdef _WIN32

#include <cstdio>
#include <initializer_list>

#include <fcntl.h>
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void use_binary_standard_streams() {
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
}

bool standard_input_is_terminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

#else

#include <unistd.h>

void use_binary_standard_streams() {}

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

#endif
