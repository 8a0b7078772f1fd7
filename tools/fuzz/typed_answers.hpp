// The answers that the number readers meet when keys are typed at them, worked out
// here independently of the console layer: the line editor's keys for every byte but
// Esc (the fuzz targets leave Esc out, so no escape sequence and no timing comes in),
// the 126-character limit, the previous-line recall, the line ends of a pipe, and the
// readers' steps 1 and 2 (skip characters of code 32 or less, take the token).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TypedAnswer {
    enum Kind { token, input_ended, broken } kind;
    std::string text; // the token's characters that count
};

class TypedAnswers {
public:
    // keys: the bytes typed (no Esc); input_terminal: whether they come from a
    // terminal (else LF is Enter too and CR LF counts once).
    TypedAnswers(std::string_view keys, bool input_terminal);

    // The token of the next answer, its first `counted` characters, after which the
    // rest of its line is discarded; or how the typing ended before a token came.
    TypedAnswer next(std::size_t counted);

private:
    std::vector<std::string> lines_;
    TypedAnswer::Kind ending_ = TypedAnswer::input_ended;
    std::size_t next_line_ = 0;
};
