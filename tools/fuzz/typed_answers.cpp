/*
 * Replays a whole key sequence through a line-editing buffer, then hands out one answer per call.
 * The constructor does all the editing up front and keeps the finished lines and the way typing
 * stopped. next() only moves forward through those lines, so the ending is reported once they run
 * out, and again on each later call.
 */
#include "tools/fuzz/typed_answers.hpp"

#include <array>

namespace {

// The InputLine's characters: the line typed now over the ones before it.
struct LineBuffer {
    std::array<unsigned char, 128> text{};
    std::size_t length = 0;

    void type(unsigned char c) {
        // The limit of 126 leaves the last two of the 128 cells for the CR and LF that enter()
        // writes.
        if (length < 126) {
            text[length++] = c;
        }
    }
    bool recall() {
        // Cells past the cursor still hold earlier typing: after "2000" and Enter, typing "1" and
        // recalling gives "10". The CR left by enter() is below 32 and stops the recall.
        if (length < 126 && text[length] >= 32) {
            type(text[length]);
            return true;
        }
        return false;
    }
    std::string enter() {
        std::string line(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
        text[length] = '\r';
        text[length + 1] = '\n';
        length = 0;
        return line;
    }
};

} // namespace

TypedAnswers::TypedAnswers(std::string_view keys, bool input_terminal) {
    LineBuffer buffer;
    bool after_cr = false;
    for (const char ch : keys) {
        auto c = static_cast<unsigned char>(ch);
        if (!input_terminal) {
            const bool skip = c == '\n' && after_cr;
            // Set before LF becomes CR, so two LFs in a row count as two Enters.
            after_cr = c == '\r';
            if (skip) {
                continue;
            }
            if (c == '\n') {
                c = '\r';
            }
        }
        if (c == 127) {
            c = 8;
        }
        if (c == 3) { // Ctrl-C: the program ends at once
            // Lines already entered are still answered first; the unfinished one is dropped.
            ending_ = TypedAnswer::broken;
            return;
        }
        if (c >= 32) {
            buffer.type(c);
        } else if (c == 8 || c == 19) {
            if (buffer.length > 0) {
                --buffer.length;
            }
        } else if (c == 1) {
            buffer.length = 0;
        } else if (c == 4) {
            buffer.recall();
        } else if (c == 6) {
            while (buffer.recall()) {
            }
        } else if (c == '\r') {
            lines_.push_back(buffer.enter());
        }
    }
    if (buffer.length > 0) { // a line cut off by the end of the input
        lines_.push_back(buffer.enter());
    }
}

TypedAnswer TypedAnswers::next(std::size_t counted) {
    while (next_line_ < lines_.size()) {
        const std::string& line = lines_[next_line_++];
        std::size_t start = 0;
        while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) {
            ++start;
        }
        if (start == line.size()) {
            continue; // an empty or blank line: the answer is awaited on the next one
        }
        std::size_t end = start;
        while (end < line.size() && static_cast<unsigned char>(line[end]) > 32) {
            ++end;
        }
        const std::size_t length = end - start < counted ? end - start : counted;
        return {TypedAnswer::token, line.substr(start, length)};
    }
    return {ending_, {}};
}
