// Escape sequences of xterm, VT220, rxvt and the Linux console, and key reading.
#include <gtest/gtest.h>

#include <string>

#include "console/key_decoder.hpp"
#include "console/tests/scripted_device.hpp"

namespace {

struct SequenceCase {
    const char* what;
    std::string after_escape;
    unsigned char scan;
};

// clang-format off
const SequenceCase sequence_cases[] = {
    {"xterm Up",              "[A",     scan_up},
    {"xterm Down",            "[B",     scan_down},
    {"xterm Right",           "[C",     scan_right},
    {"xterm Left",            "[D",     scan_left},
    {"xterm Home",            "[H",     scan_home},
    {"xterm End",             "[F",     scan_end},
    {"xterm Ctrl-Up",         "[1;5A",  scan_up},
    {"application Up",        "OA",     scan_up},
    {"application Left",      "OD",     scan_left},
    {"application Home",      "OH",     scan_home},
    {"application End",       "OF",     scan_end},
    {"xterm F1",              "OP",     scan_f1},
    {"xterm F2",              "OQ",     scan_f2},
    {"xterm F3",              "OR",     scan_f3},
    {"xterm F4",              "OS",     scan_f4},
    {"xterm Shift-F1",        "[1;2P",  scan_f1},
    {"VT220 Home",            "[1~",    scan_home},
    {"VT220 Insert",          "[2~",    scan_insert},
    {"VT220 Delete",          "[3~",    scan_delete},
    {"VT220 End",             "[4~",    scan_end},
    {"VT220 Page Up",         "[5~",    scan_page_up},
    {"VT220 Page Down",       "[6~",    scan_page_down},
    {"VT220 F1",              "[11~",   scan_f1},
    {"VT220 F4",              "[14~",   scan_f4},
    {"F5",                    "[15~",   scan_f5},
    {"F6",                    "[17~",   scan_f6},
    {"F7",                    "[18~",   scan_f7},
    {"F8",                    "[19~",   scan_f8},
    {"F9",                    "[20~",   scan_f9},
    {"F10",                   "[21~",   scan_f10},
    {"F11",                   "[23~",   scan_f11},
    {"F12",                   "[24~",   scan_f12},
    {"xterm Ctrl-Delete",     "[3;5~",  scan_delete},
    {"rxvt Home",             "[7~",    scan_home},
    {"rxvt End",              "[8~",    scan_end},
    {"rxvt Shift-Insert",     "[2$",    scan_insert},
    {"rxvt Ctrl-Delete",      "[3^",    scan_delete},
    {"rxvt Ctrl-Shift-PgUp",  "[5@",    scan_page_up},
    {"rxvt Shift-Up",         "[a",     scan_up},
    {"rxvt Ctrl-Left",        "Od",     scan_left},
    {"Linux console F1",      "[[A",    scan_f1},
    {"Linux console F2",      "[[B",    scan_f2},
    {"Linux console F5",      "[[E",    scan_f5},
    {"Alt-a",                 "a",      30},
    {"Alt-Z",                 "Z",      44},
    {"Alt-q",                 "q",      16},
    {"Alt-m",                 "m",      50},
    {"Alt-1",                 "1",      120},
    {"Alt-0",                 "0",      129},
    {"Alt-O, nothing after",  "O",      24},
    {"unknown ~ number",      "[99~",   scan_none},
    {"unknown final",         "[5z",    scan_none},
    {"private parameters",    "[?1;2c", scan_none},
    {"Alt-comma",             ",",      scan_none},
    {"Alt-[, nothing after",  "[",      scan_none},
    {"Linux console [[x",     "[[Z",    scan_none},
};
// clang-format on

TEST(KeyDecoder, SequencesGiveZeroAndTheScanCode) {
    for (const SequenceCase& c : sequence_cases) {
        const Key key = decode_escape_sequence(c.after_escape);
        EXPECT_EQ(key.code, 0) << c.what;
        EXPECT_EQ(key.scan, c.scan) << c.what;
    }
}

TEST(KeyDecoder, EveryKnownSequenceIsCompleteAtItsLastByteOnly) {
    for (const SequenceCase& c : sequence_cases) {
        const std::string& s = c.after_escape;
        if (s == "O" || s == "[") {
            continue; // complete only by the wait
        }
        for (std::size_t n = 1; n < s.size(); ++n) {
            EXPECT_EQ(escape_sequence_state(s.substr(0, n)), SequenceState::incomplete)
                << c.what << " after " << n << " bytes";
        }
        EXPECT_EQ(escape_sequence_state(s), SequenceState::complete) << c.what;
    }
}

TEST(KeyDecoder, ControlBytesEndASequenceBeforeThemselves) {
    const std::string cases[] = {"\x1b", "\r", "\x7f", "[\r", "[1;\x1b", "O\x03", "\xc3"};
    for (const std::string& s : cases) {
        EXPECT_EQ(escape_sequence_state(s), SequenceState::complete_before_last) << s.size();
    }
    EXPECT_EQ(decode_escape_sequence("").code, 27);
}

// Reads keys with console_read_key until the program ends or count keys are read.
std::vector<int> read_keys(ScriptedDevice& device, int count) {
    std::vector<int> keys;
    run_console(device, [&] {
        for (int i = 0; i < count; ++i) {
            keys.push_back(console_read_key());
        }
    });
    return keys;
}

TEST(ConsoleReadKey, KeysWithoutCharacterGiveZeroThenTheirScanCode) {
    ScriptedDevice device({"\x1b[A", "\x1bOP", "\x1b[24~x"});
    EXPECT_EQ(read_keys(device, 7), (std::vector<int>{0, 72, 0, 59, 0, 134, 'x'}));
    EXPECT_EQ(device.output, "") << "keys are not echoed";
}

TEST(ConsoleReadKey, TranslatedBytes) {
    // DEL and Ctrl-H are Backspace, CR is Enter, bytes of 128 and more are characters.
    ScriptedDevice device({std::string("\x7f\x08\r\xe9\xff", 5)});
    EXPECT_EQ(read_keys(device, 5), (std::vector<int>{8, 8, 13, 0xe9, 0xff}));
}

TEST(ConsoleReadKey, LoneEscapeActsAfterAPause) {
    // Esc alone, then Esc followed at once by Enter (two keys), then Esc Esc [ A.
    ScriptedDevice device({"\x1b", "\x1b\r", "\x1b\x1b[A"});
    EXPECT_EQ(read_keys(device, 6), (std::vector<int>{27, 27, 13, 27, 0, 72}));
}

TEST(ConsoleReadKey, UnknownSequenceIsConsumedWhole) {
    const std::string long_sequence = "\x1b[" + std::string(100000, '1') + "~";
    ScriptedDevice device({"\x1b[99~", long_sequence, "a"});
    EXPECT_EQ(read_keys(device, 3), (std::vector<int>{0, 0, 'a'}));
}

TEST(ConsoleReadKey, LineFeedIsEnterOnlyWhenInputIsNotATerminal) {
    ScriptedDevice pipe({"\r\n\n\r\r\na"}, false, false);
    EXPECT_EQ(read_keys(pipe, 5), (std::vector<int>{13, 13, 13, 13, 'a'}));
    ScriptedDevice terminal({"\r\na"});
    EXPECT_EQ(read_keys(terminal, 3), (std::vector<int>{13, 10, 'a'}));
}

TEST(ConsoleReadKey, CtrlCEndsWithCaretCAndExitCode255) {
    ScriptedDevice device({"\x03", "ignored"});
    const int code = run_console(device, [] { console_read_key(); });
    EXPECT_EQ(code, 255);
    EXPECT_EQ(device.output, "^C\r\n");
    EXPECT_EQ(device.discards, 1) << "keys still waiting are discarded";
}

TEST(ConsoleReadKey, InterruptWhileWaitingEndsAtOnce) {
    ScriptedDevice device({});
    device.interrupt_when_done = true;
    EXPECT_EQ(run_console(device, [] { console_read_key(); }), 255);
    EXPECT_EQ(device.output, "^C\r\n");
}

TEST(ConsoleReadKey, InterruptDuringTheEscapeWait) {
    ScriptedDevice device({"\x1b["});
    device.interrupt_when_done = true;
    EXPECT_EQ(run_console(device, [] { console_read_key(); }), 255);
    EXPECT_EQ(device.output, "^C\r\n");
}

TEST(ConsoleReadKey, EndOfInputEndsAsCtrlBreak) {
    ScriptedDevice device({}, false, false);
    EXPECT_EQ(run_console(device, [] { console_read_key(); }), 255);
    EXPECT_EQ(device.output, "^C\r\n");
}

} // namespace
