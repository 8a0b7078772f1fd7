// What planete-tabel asks of the operating system, one small function each, in a POSIX
// and a Windows form.
#pragma once

// Standard input, output and error carry the bytes as they are: on Windows no CR LF
// translation and no Ctrl-Z as the end of the input, so that the output is the same
// bytes everywhere and instants are read with either line end.
void use_binary_standard_streams();

// Whether standard input is a terminal (on Windows a console).
bool standard_input_is_terminal();
