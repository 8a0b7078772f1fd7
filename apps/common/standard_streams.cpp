#include "apps/common/standard_streams.hpp"

#ifdef _WIN32

#include <cstdio>
#include <initializer_list>

#include <fcntl.h>
#include <io.h>

void use_binary_standard_streams() {
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        // Typed at a console, Ctrl-Z and Enter still end the input.
        if (stream != stdin || _isatty(_fileno(stdin)) == 0) {
            _setmode(_fileno(stream), _O_BINARY);
        }
    }
}

#else

void use_binary_standard_streams() {}

#endif
