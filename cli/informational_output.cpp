#include "cli/informational_output.hpp"

#include <cstdio>

bool output_delivered(std::string_view program) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    std::fprintf(stderr, "%.*s: eroare la scrierea iesirii\n", static_cast<int>(program.size()),
                 program.data());
    return false;
}

int write_informational(std::string_view program, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return output_delivered(program) ? 0 : 1;
}
