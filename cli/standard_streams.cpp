#include "cli/standard_streams.hpp"

#ifdef _WIN32

#include <cstdio>
#include <initializer_list>

#include <fcntl.h>
#include <io.h>

void use_binary_standard_streams() {
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
}

#else

void use_binary_standard_streams() {}

#endif
