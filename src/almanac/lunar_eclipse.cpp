#include "almanac/lunar_eclipse.hpp"

#include <cmath>
#include <limits>

#include "common/angles.hpp"
#include "common/distances.hpp"
#include "common/root_search.hpp"

namespace planete {

namespace {

// Danjon's enlargement of the Earth's radius, 1/85, on the mean radius at
// latitude 45° (0.998340 of the equatorial one): 1.0100 in all.
constexpr double shadow_enlargement = 1.01;

// The half-width of the search for greatest eclipse around the full moon,
// and of the search for each contact around greatest eclipse, days.
constexpr double greatest_window = 0.25;
constexpr double contact_window = 0.3;

double arcsine_degrees(double ratio) { return degrees(std::asin(ratio)); }

constexpr PlaceNeeds moon_only{true, {}, false};

double no_contact() { return std::numeric_limits<double>::quiet_NaN(); }

} // namespace

double round_to_second(double jd) { return std::round((jd + 0.5) * 86400.0) / 86400.0 - 0.5; }

void shadow_geometry(const AlmanacPlaces& places, ShadowGeometry& shadow) {
    const double sun_km = places.sun.distance * astronomical_unit_km;
    const double sun_parallax = arcsine_degrees(earth_radius_km / sun_km);
    const double sun_semidiameter =
        arcsine_degrees(body_facts(Body::sun).equatorial_radius_km / sun_km);
    const double moon_km = places.moon.distance * astronomical_unit_km;
    // Opposite the Sun's apparent place, as the catalogues take it (the
    // program theory's Sun has latitude 0).
    const EclipticPlace axis{places.sun.longitude + 180.0, -places.sun.latitude, 0.0};
    shadow.gamma = separation(places.moon, axis);
    shadow.umbra = shadow_enlargement * places.moon_parallax + sun_parallax - sun_semidiameter;
    shadow.penumbra = shadow_enlargement * places.moon_parallax + sun_parallax + sun_semidiameter;
    shadow.moon_semidiameter =
        arcsine_degrees(body_facts(Body::moon).equatorial_radius_km / moon_km);
}

void shadow_at(double jd, const TheoryChoice& choice, ShadowGeometry& shadow) {
    AlmanacPlaces places{};
    almanac_places(jd, moon_only, choice, places);
    shadow_geometry(places, shadow);
}

bool lunar_eclipse(double full_moon, const TheoryChoice& choice, double& greatest,
                   AlmanacKind& kind, LunarEclipse& eclipse) {
    const auto gamma = [&choice](double jd) {
        ShadowGeometry shadow{};
        shadow_at(jd, choice, shadow);
        return shadow.gamma;
    };
    // 1.
    double least = 0.0;
    greatest = golden_section_extreme(gamma, full_moon - greatest_window,
                                      full_moon + greatest_window, -1.0, almanac_precision, least);
    // 2.
    ShadowGeometry at{};
    shadow_at(greatest, choice, at);
    const double diameter = 2.0 * at.moon_semidiameter;
    eclipse.gamma = at.gamma;
    eclipse.umbral_magnitude = (at.umbra + at.moon_semidiameter - at.gamma) / diameter;
    eclipse.penumbral_magnitude = (at.penumbra + at.moon_semidiameter - at.gamma) / diameter;
    if (!(eclipse.penumbral_magnitude > 0.0)) {
        return false;
    }
    kind = eclipse.umbral_magnitude >= 1.0  ? AlmanacKind::total_eclipse
           : eclipse.umbral_magnitude > 0.0 ? AlmanacKind::partial_eclipse
                                            : AlmanacKind::penumbral_eclipse;
    // 3. The contact of the level (ρ ± sm) of `edge`: side > 0 for the outer
    // edge of the shadow, < 0 for the inner (totality).
    const auto contacts = [greatest, &choice](bool umbra, double side, JulianDate& begin,
                                              JulianDate& end) {
        const auto outside = [umbra, side, &choice](double jd) {
            ShadowGeometry shadow{};
            shadow_at(jd, choice, shadow);
            const double radius = umbra ? shadow.umbra : shadow.penumbra;
            return shadow.gamma - (radius + side * shadow.moon_semidiameter);
        };
        begin.days = round_to_second(bisect_crossing(outside, 0.0, greatest - contact_window,
                                                     greatest, true, almanac_precision));
        end.days = round_to_second(bisect_crossing(
            outside, 0.0, greatest, greatest + contact_window, false, almanac_precision));
    };
    eclipse.partial_begin.days = no_contact();
    eclipse.partial_end.days = no_contact();
    eclipse.total_begin.days = no_contact();
    eclipse.total_end.days = no_contact();
    contacts(false, 1.0, eclipse.penumbral_begin, eclipse.penumbral_end);
    if (kind != AlmanacKind::penumbral_eclipse) {
        contacts(true, 1.0, eclipse.partial_begin, eclipse.partial_end);
    }
    if (kind == AlmanacKind::total_eclipse) {
        contacts(true, -1.0, eclipse.total_begin, eclipse.total_end);
    }
    return true;
}

} // namespace planete
