// How a fuzz input becomes a console: its first byte is the settings (bit 0 input on
// a terminal, bit 1 output on a terminal, bit 2 pauses on, bit 3 a SIGINT arrives
// while waiting once the keys are used up, bit 5 the terminal sends UTF-8), the rest
// the keys. With pauses on, each
// byte pause_byte stands for a pause longer than the wait after Esc; elsewhere it is
// an ordinary byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/tests/scripted_device.hpp"

inline constexpr unsigned char pause_byte = 0xFE;

struct FuzzSettings {
    bool input_terminal;
    bool output_terminal;
    bool pauses;
    bool interrupt_when_done;
    bool utf8;
};

FuzzSettings settings_of(const std::uint8_t* data, std::size_t size);

// The keys of the input (everything after the settings byte).
std::string_view keys_of(const std::uint8_t* data, std::size_t size);

// A scripted device that types the keys.
ScriptedDevice device_for(const FuzzSettings& settings, std::string_view keys);
