// What the two reader targets share: typing the fuzz input at a console on a
// scripted device, reading answers until the program ends, and comparing each
// answer, or the way the program ended, with what the target expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Stops the fuzzer with a message (a finding).
[[noreturn]] void finding(const char* what, std::string_view detail);

template <class T> struct ReaderUnderTest {
    T (*read)();                                   // console_read_integer or _real
    std::size_t counted;                           // characters of a token that count
    std::optional<T> (*meaning)(std::string_view); // the value, nothing if malformed
    bool (*same)(T, T);                            // whether two values agree
    std::string_view report;                       // the report of a malformed answer
};

// The fuzz input is a settings byte (fuzz_input.hpp; no pauses, no SIGINT) and keys,
// Esc left out. Reads answers with the reader, each followed by
// console_skip_line as the dialogue does, until the program ends, and checks each
// against the token that TypedAnswers says the reader takes: the value of a well
// formed token; for a malformed one error 106, its report and nothing after it; exit
// 255 once the typing has ended or was broken before a token.
template <class T>
void check_answers(const std::uint8_t* data, std::size_t size, const ReaderUnderTest<T>& reader);
