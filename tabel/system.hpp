// What planete-tabel asks of the operating system, one small function each, in a POSIX
// and a Windows form.
#pragma once

// Whether standard input is a terminal (on Windows a console).
bool standard_input_is_terminal();
