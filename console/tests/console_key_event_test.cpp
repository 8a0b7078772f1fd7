// Key events of the Windows console: what each gives the console layer, and the keys
// and lines that the console makes of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_key_event.hpp"
#include "console/key_decoder.hpp"
#include "console/tests/scripted_device.hpp"

namespace {

// Virtual key codes of winuser.h.
constexpr std::uint16_t vk_back = 0x08, vk_tab = 0x09, vk_return = 0x0D, vk_shift = 0x10,
                        vk_control = 0x11, vk_alt = 0x12, vk_escape = 0x1B, vk_left = 0x25,
                        vk_home = 0x24, vk_delete = 0x2E, vk_numpad1 = 0x61, vk_f1 = 0x70,
                        vk_f10 = 0x79, vk_f11 = 0x7A, vk_f12 = 0x7B, vk_oem_comma = 0xBC;

ConsoleKeyEvent down(std::uint16_t vk, char16_t unit, bool alt = false, bool ctrl = false,
                     bool shift = false) {
    return ConsoleKeyEvent{true, vk, unit, alt, ctrl, shift};
}

struct EventCase {
    const char* what;
    ConsoleKeyEvent event;
    std::vector<int> values;
};

const EventCase event_cases[] = {
    {"letter", down('A', u'a'), {'a'}},
    {"shifted letter", down('A', u'A', false, false, true), {'A'}},
    {"Enter", down(vk_return, u'\r'), {13}},
    {"Backspace", down(vk_back, 8), {8}},
    {"Tab", down(vk_tab, u'\t'), {9}},
    {"Ctrl-F", down('F', 6, false, true), {6}},
    {"Esc starts no sequence", down(vk_escape, 27), {device_key(27, scan_none)}},
    {"Left", down(vk_left, 0), {device_key(0, scan_left)}},
    {"Home with Ctrl", down(vk_home, 0, false, true), {device_key(0, scan_home)}},
    {"Delete", down(vk_delete, 0), {device_key(0, scan_delete)}},
    {"F1", down(vk_f1, 0), {device_key(0, scan_f1)}},
    {"F10", down(vk_f10, 0), {device_key(0, scan_f10)}},
    {"F11", down(vk_f11, 0), {device_key(0, 133)}},
    {"F12", down(vk_f12, 0), {device_key(0, 134)}},
    {"Shift-Tab", down(vk_tab, u'\t', false, false, true), {device_key(0, scan_shift_tab)}},
    {"Alt-X by its virtual key", down('X', u'x', true), {device_key(0, 45)}},
    {"Alt-X on a layout that types another letter",
     down('X', u'\u0447', true),
     {device_key(0, 45)}},
    {"Alt-5", down('5', u'5', true), {device_key(0, 124)}},
    {"Alt with a comma", down(vk_oem_comma, u',', true), {device_key(0, scan_none)}},
    {"AltGr types its letter", down('E', u'\u20ac', true, true), {0xE2, 0x82, 0xAC}},
    {"two-byte letter", down('S', u'\u0219'), {0xC8, 0x99}},
    {"Shift alone", down(vk_shift, 0, false, false, true), {}},
    {"Ctrl alone", down(vk_control, 0, false, true), {}},
    {"a keypad digit of an Alt+numpad code", down(vk_numpad1, 0, true), {}},
    {"a key release", ConsoleKeyEvent{false, 'A', u'a', false, false, false}, {}},
    {"the release of Alt that ends an Alt+numpad code",
     ConsoleKeyEvent{false, vk_alt, u'\u00e9', false, false, false},
     {0xC3, 0xA9}},
};

std::vector<int> values_of(const ConsoleKeyInput& input) {
    return std::vector<int>(input.values, input.values + input.count);
}

TEST(ConsoleKeyEvent, EachEventGivesItsBytesOrKey) {
    for (const EventCase& c : event_cases) {
        char16_t pending_high = 0;
        EXPECT_EQ(values_of(console_key_input(c.event, pending_high)), c.values) << c.what;
        EXPECT_EQ(pending_high, 0) << c.what;
    }
}

TEST(ConsoleKeyEvent, ALetterOfTwoSurrogatesComesWhole) {
    char16_t pending_high = 0;
    // U+1F600 is D83D DE00 in UTF-16.
    EXPECT_EQ(values_of(console_key_input(down(0, 0xD83D), pending_high)), std::vector<int>{});
    EXPECT_EQ(values_of(console_key_input(down(0, 0xDE00), pending_high)),
              (std::vector<int>{0xF0, 0x9F, 0x98, 0x80}));
    // A low half alone, and a high half followed by a letter, type only the letter.
    EXPECT_EQ(values_of(console_key_input(down(0, 0xDE00), pending_high)), std::vector<int>{});
    console_key_input(down(0, 0xD83D), pending_high);
    EXPECT_EQ(values_of(console_key_input(down('A', u'a'), pending_high)), std::vector<int>{'a'});
    EXPECT_EQ(pending_high, 0);
}

// The values of a series of key events, as the Windows device hands them on.
std::vector<int> device_values(const std::vector<ConsoleKeyEvent>& events) {
    std::vector<int> values;
    char16_t pending_high = 0;
    for (const ConsoleKeyEvent& event : events) {
        const std::vector<int> more = values_of(console_key_input(event, pending_high));
        values.insert(values.end(), more.begin(), more.end());
    }
    return values;
}

TEST(ConsoleKeyEvent, TheConsoleReadsTheKeysOfEvents) {
    // An Esc from the console is a key at once: no wait tells it from a sequence, and
    // an Enter at once after it is a key of its own.
    ScriptedDevice device({});
    device.keys = device_values({down(vk_escape, 27), down(vk_return, u'\r'), down(vk_f11, 0),
                                 down('Q', u'q', true), down('S', u'\u0219')});
    device.utf8 = true;
    std::vector<int> keys;
    const int code = run_console(device, [&] {
        for (int i = 0; i < 7; ++i) {
            keys.push_back(console_read_key());
        }
    });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(keys, (std::vector<int>{27, 13, 0, 133, 0, 16, 0xC8}));
    EXPECT_EQ(device.reads, 6) << "the letter's second byte is read with its first";
}

TEST(ConsoleKeyEvent, TheLineEditorTakesEventsAsKeys) {
    // 1 9 x, Backspace, Left (ignored), 9 9, Esc (erases all), 2 0 0 0, Enter.
    ScriptedDevice device({});
    device.keys = device_values(
        {down('1', u'1'), down('9', u'9'), down('X', u'x'), down(vk_back, 8), down(vk_left, 0),
         down('9', u'9'), down('9', u'9'), down(vk_escape, 27), down('2', u'2'), down('0', u'0'),
         down('0', u'0'), down('0', u'0'), down(vk_return, u'\r')});
    int year = 0;
    EXPECT_EQ(run_console(device, [&] { year = console_read_integer(); }), -1);
    EXPECT_EQ(year, 2000);
    EXPECT_EQ(device.output, "19x\b \b99\b \b\b \b\b \b\b \b2000\r\n");
}

} // namespace
