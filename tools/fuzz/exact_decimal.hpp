// Whether a double is the correctly rounded value of a decimal number, decided in
// exact integer arithmetic (no floating-point conversion involved).
#pragma once

#include <string_view>

// digits: the decimal digits of the number without sign or point, value
// digits·10^exponent; x: a finite double, its sign ignored. True when x is the double
// nearest to that value, halfway cases going to the even one. For magnitudes in
// the normal range of double (every value the real reader can produce).
bool is_correctly_rounded(std::string_view digits, int exponent, double x);
