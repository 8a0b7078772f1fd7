// The program's dialogue: title screen, the Esc/Enter gate, six prompts, the
// computations, the result table and the closing Enter.
#pragma once

#include <planete/ephemeris.hpp>

// The whole run of the program, on a console that has been set up. Every way out ends
// the program: end_program(0) after Esc on the title screen or after the closing
// Enter, stop_with_error for a malformed answer (106) or a floating fault of the
// computations (200, 205, 207), exit code 255 after Ctrl-Break.
[[noreturn]] void run_dialogue();

// The computation of the instant that the dialogue calls: compute_instant,
// whose record tells of the Moon's pole case and which writes no text itself.
using InstantComputation = planete::Status (*)(planete::JulianDate, planete::InstantRecord&);

// The same run with compute in place of compute_instant (for a test: the
// Moon's pole case and a fault after it are reached by no typed date).
[[noreturn]] void run_dialogue(InstantComputation compute);
