// The libm calls of a run of computations, recorded with their arguments in
// the order they were made (record_libm_calls), and read back by the floor
// benchmark, which makes the same calls again.
//
// The file: a header (magic, instant count, call count), the index of each
// instant's first call (instant count + 1 entries, the last the call count),
// then the calls, one LibmCall each.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace planete_bench {

// Every libm (and <cfenv>) function the library calls; `nm -u` on
// libplanete.a lists them. The names, in this order, for the counts.
enum class LibmFunction : std::uint8_t {
    sin,
    cos,
    sincos,
    tan,
    asin,
    atan,
    atan2,
    sqrt,
    hypot,
    fmod,
    exp,
    log,
    log10,
    round,
    llround,
    nextafter,
    fetestexcept,
    feclearexcept,
};
inline constexpr const char* libm_function_names[] = {
    "sin",   "cos",   "sincos",  "tan",       "asin",         "atan",
    "atan2", "sqrt",  "hypot",   "fmod",      "exp",          "log",
    "log10", "round", "llround", "nextafter", "fetestexcept", "feclearexcept",
};
inline constexpr int libm_function_count = static_cast<int>(LibmFunction::feclearexcept) + 1;

struct LibmCall {
    LibmFunction function;
    double first;  // the argument (an int argument of fetestexcept/feclearexcept as a double)
    double second; // the second argument of atan2, hypot, fmod, nextafter; else 0
};

struct LibmTape {
    std::vector<std::uint64_t> instant_first_call; // instants + 1
    std::vector<LibmCall> calls;
};

inline constexpr std::uint64_t libm_tape_magic = 0x706c6e746c69626dULL;

inline bool write_libm_tape(const char* path, const LibmTape& tape) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const std::uint64_t header[3] = {libm_tape_magic, tape.instant_first_call.size() - 1,
                                     tape.calls.size()};
    bool ok = std::fwrite(header, sizeof header, 1, file) == 1 &&
              std::fwrite(tape.instant_first_call.data(), sizeof(std::uint64_t),
                          tape.instant_first_call.size(), file) == tape.instant_first_call.size() &&
              std::fwrite(tape.calls.data(), sizeof(LibmCall), tape.calls.size(), file) ==
                  tape.calls.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

inline bool read_libm_tape(const char* path, LibmTape& tape) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::uint64_t header[3] = {};
    bool ok = std::fread(header, sizeof header, 1, file) == 1 && header[0] == libm_tape_magic &&
              header[1] < (1u << 24) && header[2] < (1u << 28);
    if (ok) {
        tape.instant_first_call.resize(header[1] + 1);
        tape.calls.resize(header[2]);
        ok = std::fread(tape.instant_first_call.data(), sizeof(std::uint64_t),
                        tape.instant_first_call.size(), file) == tape.instant_first_call.size() &&
             std::fread(tape.calls.data(), sizeof(LibmCall), tape.calls.size(), file) ==
                 tape.calls.size() &&
             tape.instant_first_call.back() == tape.calls.size();
    }
    std::fclose(file);
    return ok;
}

} // namespace planete_bench
