// The library's eclipses of the Sun for their comparison with the reference
// (solar_eclipse_reference_probe) and the benchmark, from the public header.
//   solar_eclipse_probe global FIRST LAST
//     every eclipse of [FIRST, LAST) with the library's ΔT, one line each:
//     "kind greatest dt lat lon magnitude gamma width duration" (width and
//     duration 0 for an eclipse that is not central), as the reference's.
//   solar_eclipse_probe near < lines "JD DT"
//     the eclipse within half a day of JD with ΔT = DT seconds, a line as
//     above, or "none".
//   solar_eclipse_probe local < lines "JD DT LAT LON HEIGHT"
//     the local circumstances of the eclipse near JD with ΔT = DT:
//     "kind c1 c2 max c3 c4 magnitude obscuration seen" (instants 0 where
//     there are none), or "none".
//   solar_eclipse_probe path < lines "JD DT STEP"
//     the path of the eclipse within half a day of JD with ΔT = DT, a point
//     every STEP minutes: "jd clat clon nlat nlon slat slon" a line (nan
//     where there is none), then "end".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <planete/solar_eclipse.hpp>

namespace {

const char* kind_name(planete::SolarEclipseKind kind) {
    switch (kind) {
    case planete::SolarEclipseKind::partial:
        return "partial";
    case planete::SolarEclipseKind::annular:
        return "annular";
    case planete::SolarEclipseKind::total:
        return "total";
    case planete::SolarEclipseKind::hybrid:
        return "hybrid";
    }
    return "?";
}

double or_zero(double x) { return std::isnan(x) ? 0.0 : x; }

void print(const planete::SolarEclipse& e) {
    std::printf("%s %.12f %.6f %.6f %.6f %.6f %.6f %.3f %.2f\n", kind_name(e.kind), e.greatest.days,
                e.delta_t, e.latitude, e.longitude, e.magnitude, e.gamma, or_zero(e.width),
                or_zero(e.duration));
}

int global(double first, double last) {
    std::vector<planete::SolarEclipse> buffer(64);
    planete::JulianDate from{first};
    while (true) {
        planete::AlmanacChunk chunk{};
        const planete::Status status = planete::solar_eclipses(
            from, planete::JulianDate{last}, planete::TheoryChoice{}, buffer, chunk);
        if (!status.ok()) {
            std::fprintf(stderr, "solar_eclipse_probe: fault %d\n", static_cast<int>(status.fault));
            return 1;
        }
        for (std::size_t k = 0; k < chunk.count; ++k) {
            print(buffer[k]);
        }
        if (chunk.complete) {
            return 0;
        }
        from = chunk.resume;
    }
}

planete::TheoryChoice with_delta_t(double dt) {
    planete::TheoryChoice choice{};
    choice.theory = planete::Theory::precise;
    choice.delta_t = dt;
    return choice;
}

int near() {
    char line[512];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        double jd = 0.0;
        double dt = 0.0;
        if (std::sscanf(line, "%lf %lf", &jd, &dt) != 2) {
            std::printf("?\n");
            continue;
        }
        planete::SolarEclipse e{};
        planete::AlmanacChunk chunk{};
        const planete::Status status = planete::solar_eclipses(
            planete::JulianDate{jd - 0.5}, planete::JulianDate{jd + 0.5}, with_delta_t(dt),
            std::span<planete::SolarEclipse>(&e, 1), chunk);
        if (!status.ok() || chunk.count == 0) {
            std::printf("none\n");
        } else {
            print(e);
        }
    }
    return 0;
}

int local() {
    char line[512];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        double jd = 0.0;
        double dt = 0.0;
        planete::ObserverPlace place{};
        if (std::sscanf(line, "%lf %lf %lf %lf %lf", &jd, &dt, &place.latitude, &place.longitude,
                        &place.height) != 5) {
            std::printf("?\n");
            continue;
        }
        planete::LocalSolarEclipse e{};
        const planete::Status status =
            planete::local_solar_eclipse(planete::JulianDate{jd}, place, with_delta_t(dt), e);
        if (!status.ok() || e.kind == planete::LocalEclipseKind::none) {
            std::printf("none\n");
            continue;
        }
        static const char* const kinds[] = {"none", "partial", "annular", "total"};
        std::printf("%s", kinds[static_cast<int>(e.kind)]);
        for (const planete::JulianDate t : e.times) {
            std::printf(" %.12f", or_zero(t.days));
        }
        std::printf(" %.6f %.6f %d\n", e.magnitude, e.obscuration, e.seen ? 1 : 0);
    }
    return 0;
}

int path() {
    char line[512];
    std::vector<planete::EclipsePathPoint> buffer(16);
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        double jd = 0.0;
        double dt = 0.0;
        double step = 0.0;
        if (std::sscanf(line, "%lf %lf %lf", &jd, &dt, &step) != 3) {
            std::printf("?\n");
            continue;
        }
        planete::SolarEclipse e{};
        planete::AlmanacChunk found{};
        if (planete::solar_eclipses(planete::JulianDate{jd - 0.5}, planete::JulianDate{jd + 0.5},
                                    with_delta_t(dt), std::span<planete::SolarEclipse>(&e, 1),
                                    found)
                .ok() &&
            found.count == 1) {
            planete::AlmanacChunk chunk{0, planete::JulianDate{-INFINITY}, false};
            while (!chunk.complete) {
                if (!planete::solar_eclipse_path(e, step / 1440.0, chunk.resume, with_delta_t(dt),
                                                 buffer, chunk)
                         .ok()) {
                    break;
                }
                for (std::size_t k = 0; k < chunk.count; ++k) {
                    const planete::EclipsePathPoint& p = buffer[k];
                    std::printf("%.12f %.6f %.6f %.6f %.6f %.6f %.6f\n", p.time.days,
                                p.central_latitude, p.central_longitude, p.north_latitude,
                                p.north_longitude, p.south_latitude, p.south_longitude);
                }
            }
        }
        std::printf("end\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "global") == 0) {
        return global(std::atof(argv[2]), std::atof(argv[3]));
    }
    if (argc == 2 && std::strcmp(argv[1], "near") == 0) {
        return near();
    }
    if (argc == 2 && std::strcmp(argv[1], "local") == 0) {
        return local();
    }
    if (argc == 2 && std::strcmp(argv[1], "path") == 0) {
        return path();
    }
    std::fprintf(stderr, "usage: solar_eclipse_probe global FIRST LAST | near | local | path\n");
    return 2;
}
