#include "console/console_key_event.hpp"

#include <array>

#include "console/console_device.hpp"
#include "console/key_decoder.hpp"

namespace {

// Virtual key codes (winuser.h), named here so that this file needs no Windows header.
constexpr std::uint16_t vk_tab = 0x09;
constexpr std::uint16_t vk_alt = 0x12; // VK_MENU
constexpr std::uint16_t vk_escape = 0x1B;

struct VirtualKey {
    std::uint16_t code;
    unsigned char scan;
};

// clang-format off
constexpr std::array<VirtualKey, 22> keys_without_character = {{
    {0x21, scan_page_up}, {0x22, scan_page_down}, {0x23, scan_end},   {0x24, scan_home},
    {0x25, scan_left},    {0x26, scan_up},        {0x27, scan_right}, {0x28, scan_down},
    {0x2D, scan_insert},  {0x2E, scan_delete},
    {0x70, scan_f1},      {0x71, scan_f2},        {0x72, scan_f3},    {0x73, scan_f4},
    {0x74, scan_f5},      {0x75, scan_f6},        {0x76, scan_f7},    {0x77, scan_f8},
    {0x78, scan_f9},      {0x79, scan_f10},       {0x7A, scan_f11},   {0x7B, scan_f12},
}};
// clang-format on

bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void add(ConsoleKeyInput& input, int value) { input.values[input.count++] = value; }

void add_utf8(ConsoleKeyInput& input, char32_t c) {
    if (c < 0x80) {
        add(input, static_cast<int>(c));
    } else if (c < 0x800) {
        add(input, static_cast<int>(0xC0 | (c >> 6)));
        add(input, static_cast<int>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        add(input, static_cast<int>(0xE0 | (c >> 12)));
        add(input, static_cast<int>(0x80 | ((c >> 6) & 0x3F)));
        add(input, static_cast<int>(0x80 | (c & 0x3F)));
    } else {
        add(input, static_cast<int>(0xF0 | (c >> 18)));
        add(input, static_cast<int>(0x80 | ((c >> 12) & 0x3F)));
        add(input, static_cast<int>(0x80 | ((c >> 6) & 0x3F)));
        add(input, static_cast<int>(0x80 | (c & 0x3F)));
    }
}

ConsoleKeyInput letter(char16_t unit, char16_t& pending_high) {
    ConsoleKeyInput input{};
    const char32_t u = unit;
    if (is_high_surrogate(u)) {
        pending_high = unit;
        return input;
    }
    const char32_t high = pending_high;
    pending_high = 0;
    if (is_low_surrogate(u)) {
        if (high != 0) {
            add_utf8(input, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
        }
        return input; // a low half alone is no letter
    }
    add_utf8(input, u);
    return input;
}

ConsoleKeyInput one(int value) {
    ConsoleKeyInput input{};
    add(input, value);
    return input;
}

} // namespace

ConsoleKeyInput console_key_input(const ConsoleKeyEvent& event, char16_t& pending_high) {
    if (!event.key_down) {
        if (event.virtual_key == vk_alt && event.unit != 0) {
            return letter(event.unit, pending_high);
        }
        return ConsoleKeyInput{};
    }
    if (event.virtual_key == vk_escape) {
        return one(device_key(27, scan_none));
    }
    for (const VirtualKey& k : keys_without_character) {
        if (k.code == event.virtual_key) {
            return one(device_key(0, k.scan));
        }
    }
    if (event.virtual_key == vk_tab && event.shift) {
        return one(device_key(0, scan_shift_tab));
    }
    if (event.alt && !event.ctrl) {
        // The virtual keys of letters and digits are their upper-case ASCII codes; the
        // keypad's digits (Alt+numpad codes) are not among them.
        const std::uint16_t vk = event.virtual_key;
        const bool letter_or_digit = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
        if (letter_or_digit) {
            const Key key = alt_key(static_cast<unsigned char>(vk));
            return one(device_key(key.code, key.scan));
        }
        return event.unit != 0 ? one(device_key(0, scan_none)) : ConsoleKeyInput{};
    }
    if (event.unit == 0) {
        return ConsoleKeyInput{};
    }
    return letter(event.unit, pending_high);
}
