// planete: the geocentric places of the planets, the Sun and the Moon for one instant.
// The program takes no arguments; any given are ignored.
#include "dialogue/console.hpp"
#include "dialogue/run_dialogue.hpp"
#include "dialogue/terminal.hpp"

int main() {
    terminal_setup();
    console_setup(terminal_console_device());
    run_dialogue();
}
