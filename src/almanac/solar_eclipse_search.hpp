// The steps of the eclipses of the Sun that the almanac's search shares with
// <planete/solar_eclipse.hpp>.
#pragma once

#include <planete/solar_eclipse.hpp>

namespace planete {

// The elements at jd (UT) by the precise theory with the choice's ΔT.
// Faults: FloatingFault; an instant the precise theory refuses throws 201 at
// 0711:0001 (the callers check the span first).
void elements_at(double jd, const TheoryChoice& choice, BesselianElements& elements);

// The eclipse near a new moon, if there is one (steps 2 and 3 of
// solar_eclipses): eclipse written in full, the greatest eclipse rounded to
// the second. Faults: FloatingFault.
bool solar_eclipse_near(double new_moon, const TheoryChoice& choice, SolarEclipse& eclipse);

// Whether the precise theory computes the instants from first to last (UT)
// with the choice's ΔT.
bool precise_span(double first, double last, const TheoryChoice& choice) noexcept;

// The precise theory with the choice's ΔT (its theory and frame aside).
TheoryChoice precise_choice(const TheoryChoice& choice) noexcept;

// A solar eclipse's record with every number NaN.
SolarEclipse no_solar_eclipse() noexcept;

} // namespace planete
