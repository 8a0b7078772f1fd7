// The planete library: geocentric places of the planets, the Sun and the Moon
// and the planets' magnitudes, from closed-form formulas.
#pragma once

#include <planete/almanac.hpp>
#include <planete/bodies.hpp>
#include <planete/calendar.hpp>
#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>
#include <planete/observer.hpp>
#include <planete/occultations.hpp>
#include <planete/solar_eclipse.hpp>
#include <planete/theory.hpp>
#include <planete/transits.hpp>
