// The judge of one whole dialogue on any keys, shared by the fuzz target and its unit
// test. It looks only at what the program itself wrote, never at the echo of what was
// typed: the output is cut where the program read a byte, and each check asks that
// one whole stretch between two reads (or after the last one) be exactly what the
// program writes there. An echo stretch holds what at most two keys typed, a few
// hundred bytes, so no typed text can pass for a table, a report or a prompt.
//
// What the program must have written:
// - before its first read, the title screen;
// - after the title key, the cleared screen and "ANUL = ", or "^C" (Ctrl-Break);
// - exit 0: nothing after the title (Esc), or exactly one stretch that is the echo of
//   the sixth answer's Enter, the Moon's warning line if any and the whole table,
//   and after the last read at most the echo of the closing line's Enter;
// - exit 106: after the last read, the Enter's echo and one report of error 106 from
//   a number reader;
// - exit 200, 205, 207: after the last read, the Enter's echo, the Moon's warning
//   line if any and one report with that number from a computing routine; no table;
// - exit 255: after the last read, "^C" and a line end (after the echo of a line cut
//   by the end of the input, and a prompt, where that is what came before); at most
//   one table, before it.
// No other exit code. An Esc that ends an answer's editing before a byte read with it
// (a line end, Ctrl-C) leaves the erasing of the line in front of what follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DialogueRun {
    bool output_terminal;                    // whether the program wrote to a terminal
    std::string output;                      // every byte written
    std::vector<std::size_t> output_at_read; // the output's length at each read
    int exit_code;                           // -1 when the dialogue returned
};

// Runs the dialogue on a fuzz input (fuzz_input.hpp: settings byte, then the keys).
DialogueRun run_dialogue_on(const std::uint8_t* data, std::size_t size);

// What is wrong with the run, or nothing.
std::optional<std::string> dialogue_finding(const DialogueRun& run);

// What the program wrote after its last read: its answer to the last key.
std::string_view output_after_last_read(const std::string& output,
                                        const std::vector<std::size_t>& output_at_read);

// Whether the program's last words are those of Ctrl-Break: "^C" and a line end, after
// the erasing of an Esc or the line end of a line cut off by the end of the input.
bool ends_by_break(std::string_view last_stretch);
