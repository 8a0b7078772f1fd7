// Standard input, output and error as both programs use them.
#pragma once

// The three streams carry the bytes as they are: on Windows no CR LF translation
// and no Ctrl-Z as the end of a file or pipe, so that each program writes the same
// bytes everywhere and reads its input with either line end. Standard input typed
// at a Windows console keeps its text mode, where Ctrl-Z and Enter end it. Call
// first in main.
void use_binary_standard_streams();
