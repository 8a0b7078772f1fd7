// tabel_option_listing: writes planete-tabel's options for a shell's
// completion, in the form option_table.hpp gives for option_listing(), so
// that a generator of a completion script reads them from the table itself.
#include <cstdio>
#include <string>

#include "apps/planete-tabel/option_table.hpp"

int main() {
    const std::string listing = option_listing();
    const bool written = std::fwrite(listing.data(), 1, listing.size(), stdout) == listing.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
