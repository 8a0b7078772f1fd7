/*
 * Splits a fuzz input into settings and keys and builds the scripted device from them; an empty
 * input means every setting off and no keys.
 */
#include "tools/fuzz/fuzz_input.hpp"

#include <string>
#include <vector>

FuzzSettings settings_of(const std::uint8_t* data, std::size_t size) {
    const unsigned bits = size > 0 ? data[0] : 0U;
    return FuzzSettings{(bits & 1U) != 0, (bits & 2U) != 0, (bits & 4U) != 0, (bits & 8U) != 0,
                        (bits & 32U) != 0};
}

std::string_view keys_of(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return {};
    }
    return std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
}

ScriptedDevice device_for(const FuzzSettings& settings, std::string_view keys) {
    // Starts with one chunk so that back() is valid; with pauses on, "a", pause_byte, "b" becomes
    // the chunks "a" and "b".
    std::vector<std::string> chunks(1);
    for (const char c : keys) {
        // Without the cast, a signed char holding 0xFE would be negative and never match.
        if (settings.pauses && static_cast<unsigned char>(c) == pause_byte) {
            chunks.emplace_back();
        } else {
            chunks.back() += c;
        }
    }
    ScriptedDevice device(std::move(chunks), settings.input_terminal, settings.output_terminal);
    device.interrupt_when_done = settings.interrupt_when_done;
    device.utf8 = settings.utf8;
    return device;
}
