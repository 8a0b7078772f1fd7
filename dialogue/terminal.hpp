// The program's contact with a POSIX terminal: raw mode, the signals that end the
// program, reading a byte with a timeout and writing bytes. Everything above it works
// on a ConsoleDevice.
#pragma once

#include "dialogue/console_device.hpp"

// Arms the signal handlers and the handler of an uncaught exception, and puts the
// input terminal (if standard input is one) into raw mode: no echo, no line
// buffering, no signals from keys (Ctrl-C arrives as a byte), no flow control, no
// CR/LF translation, no extended input processing, output post-processing off. The
// input already typed is kept. Call once at program start.
void terminal_setup();

// Gives the terminal back its settings from before terminal_setup. Idempotent and
// async-signal-safe.
void terminal_restore();

// The console device on standard input and standard output.
ConsoleDevice& terminal_console_device();
