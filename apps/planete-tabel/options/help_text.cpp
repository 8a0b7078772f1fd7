#include "apps/planete-tabel/options/help_text.hpp"

#include "apps/common/coordinates_help.hpp"
#include "apps/planete-tabel/options/option_docs.hpp"

namespace {

// Before the option list.
constexpr const char* help_head =
    "Coordonatele ecuatoriale geocentrice ale planetelor, Soarelui si Lunii si\n"
    "magnitudinile planetelor, calculate ca in programul planete, pentru mai multe\n"
    "momente, ca tabel CSV (implicit) sau text aliniat.\n"
    "\n"
    "MOMENT: AAAA-LL-ZZTHH:MM[:SS[.ffffff]] in timp universal (de exemplu\n"
    "        2026-12-22T18:30:00; fara ora: 0h; anul cu semn pentru anii\n"
    "        astronomici negativi, -0044-03-15T12:00), sau JD<numar>: semn\n"
    "        optional, cifre si cel mult un punct (de exemplu JD2461397.25;\n"
    "        JD-5 este cu 5 zile inainte de JD 0). Pentru anii 0 si mai vechi\n"
    "        datele urmeaza numaratoarea zilelor a programului planete (partile\n"
    "        intregi spre zero), nu calendarul iulian proleptic: -0001-12-31 este\n"
    "        JD 1721057.5, iar 29 februarie exista in anii -3, -7, ...\n"
    "        (-0003-02-29 da, -0004-02-29 nu). Intre data si ora poate sta\n"
    "        un spatiu in loc de T (\"2026-12-25 18:00\"); Z la sfarsit: UT.\n"
    "        Cu --utc-offset sau --time-zone o data si ora fara Z este ora\n"
    "        locala, aratata langa UT.\n"
    "        now sau acum: momentul de acum al ceasului sistemului, in UT (citit\n"
    "        o data pentru argumente si capetele intervalului, la fiecare linie\n"
    "        din intrarea standard), in text la secunda. today sau azi: ora 0\n"
    "        a zilei locale de azi, in fiecare mod (--events --from azi).\n"
    "PAS:    N urmat de d, h, m sau s (1d, 6h, 30m, 7.3d); --to este inclus.\n"
    "Fara momente si fara interval, momentele se citesc din intrarea standard.\n"
    "In CSV fiecare numar are cea mai scurta forma zecimala care se citeste\n"
    "inapoi la exact aceeasi valoare double (de exemplu 0.1, 1e-05, 2451545).\n"
    "\n"
    "Optiuni:\n";

// After the option list.
constexpr const char* help_tail =
    "\n"
    "Cod de iesire: 0 totul calculat; 1 cel putin un moment (cu --evenimente o\n"
    "zi) oprit de o eroare de calcul (205, 207; cu --precise 201, in afara anilor\n"
    "teoriei), iesirea nu a putut fi scrisa sau intrarea nu a putut fi citita; 2\n"
    "argumente sau linii de intrare nevalide (o linie de peste 1024 de octeti\n"
    "este nevalida).\n";

// The observer's sky, after the exit codes.
constexpr const char* observer_help =
    "Cerul observatorului: altitudinea (cu refractie, daca nu e oprita) si\n"
    "azimutul (de la nord spre est), in grade, topocentrice (cu paralaxa).\n"
    "Refractia: formula lui Saemundsson pana la altitudinea geometrica de -1 grd\n"
    "(0.48 grd la orizont); mai jos scade liniar pana la 0 la -6 grd si ramane 0\n"
    "(sub orizont nu mai are sens). La -6, -12, -18 grd altitudinea este deci cea\n"
    "geometrica a evenimentelor: la amurgul astronomic Soarele este la -18. Cu\n"
    "--faze: elongatia fata de Soare, E (la est: seara; Luna in crestere) sau V\n"
    "(la vest: dimineata; Luna in descrestere), partea luminata (0 la 1), unghiul\n"
    "de faza al Lunii si diametrul aparent in secunde de arc; geocentrice.\n"
    "Evenimente (CSV: data,corp,eveniment,ut,ora_locala,azimut_grd,alt_grd):\n"
    "rasarit si apus (marginea de sus, la planete centrul, la -0 grd 34'\n"
    "geometric), culminatie (cu altitudinea corpului, aparenta ca in tabel; in\n"
    "text in coloana alt), zori si amurg civil, nautic si astronomic (centrul\n"
    "Soarelui la -6, -12, -18 grade); fara trecere a pragului intr-o zi:\n"
    "mereu deasupra sau mereu sub. Pragurile sunt geometrice: refractia nu muta\n"
    "evenimentele. O ora poate fi gresita cu pana la 1-2 minute (Soarele, Luna,\n"
    "Mercur, Venus, Marte), 2-3 (Jupiter, Saturn), 8 (Neptun), 14 (Uranus);\n"
    "langa un prag atins abia (zi razanta sau circumpolara), mai mult (teoria\n"
    "programului; cu --precise vezi ACCURACY.md).\n"
    "Cu --altitude -8,6 si trecerile prin aceste altitudini: urcare_-8.0,\n"
    "coborare_-8.0 (in text urcare -8.0), fara trecere mereu_deasupra_-8.0_grd\n"
    "sau mereu_sub_-8.0_grd; altitudinea este cea aparenta a centrului (si la\n"
    "Luna), cu refractia din --pressure si --temperature, geometrica cu\n"
    "--pressure 0 si de la -6 grd in jos. --next MOMENT: primul rasarit,\n"
    "culminatie si apus al fiecarui corp dupa moment, aceleasi praguri. --fus\n"
    "este un decalaj fix fata de UT, fara ora de vara; --time-zone Europe/Bucharest\n"
    "urmeaza ora de vara a zonei: zilele locale de 23 si 25 de ore, orele locale\n"
    "cu prescurtarea zonei (EET, EEST; in CSV coloana fus).\n";

// The almanac, after the observer's sky.
constexpr const char* almanac_help =
    "Almanahul: un rand pe eveniment, in ordinea timpului. Un eveniment tine de\n"
    "ziua locala a momentului sau rotunjit la secunda (de la 00:00:00 din --from\n"
    "la 23:59:59 din --to, ora locala = UT + --utc-offset). CSV: data (ziua\n"
    "locala),ut (data si ora UT),ora_locala,corp,corp2,eveniment,valoare,unitate,\n"
    "magnitudine_umbrala,magnitudine_penumbrala,p1_ut,u1_ut,u2_ut,u3_ut,u4_ut,\n"
    "p4_ut. Evenimentele si valoarea lor:\n"
    "  luna_noua, primul_patrar, luna_plina, ultimul_patrar: longitudinea Lunii;\n"
    "  echinoctiu_primavara, solstitiu_vara, echinoctiu_toamna, solstitiu_iarna:\n"
    "    declinatia Soarelui;\n"
    "  conjunctie (Marte-Neptun cu Soarele), conjunctie_inferioara,\n"
    "    conjunctie_superioara (Mercur, Venus): unghiul fata de Soare;\n"
    "  opozitie (Marte-Neptun): distanta de la Pamant, ua;\n"
    "  elongatie_maxima_est (seara), elongatie_maxima_vest (dimineata): unghiul;\n"
    "  statie_retrograda (incepe mersul retrograd), statie_directa: longitudinea;\n"
    "  periheliu_mediu, afeliu_mediu (ale elementelor medii; nu cu --precise):\n"
    "    distanta de la Soare, ua;\n"
    "  periheliu, afeliu (doar cu --precise): fiecare extrem local al distantei\n"
    "    adevarate de la Soare (raza VSOP87), ua; unde distanta e aproape\n"
    "    constanta ani la rand, si micile ei intoarceri (Neptun: 13 in 1800-2200,\n"
    "    unde orbita singura da 5);\n"
    "  perigeu, apogeu: distanta Lunii, km; nod_ascendent, nod_descendent:\n"
    "    longitudinea Lunii;\n"
    "  conjunctie_luna (Luna si planeta din corp2), conjunctie_planete (doua\n"
    "    planete): unghiul dintre ele;\n"
    "  eclipsa_penumbrala_luna, eclipsa_partiala_luna, eclipsa_totala_luna, la\n"
    "    maximul eclipsei: magnitudinea penumbrala, respectiv umbrala (mag), apoi\n"
    "    ambele magnitudini si contactele P1, U1, U2, U3, U4, P4 in UT (goale\n"
    "    cele pe care eclipsa nu le are; pe celelalte randuri coloanele eclipsei\n"
    "    sunt goale); in text pe doua randuri sub eveniment, un contact din alta\n"
    "    zi decat a randului cu data lui inainte. In text, cu --utc-offset sau\n"
    "    --time-zone, UT se scrie intreg, data si ora, caci data randului e cea\n"
    "    locala;\n"
    "  tranzit (Mercur, Venus pe discul Soarelui, vazut din centrul Pamantului),\n"
    "    la maximul tranzitului, cu teoria precisa oricum: distanta cea mai mica\n"
    "    dintre centre (arcsec), contactele I, II, III, IV in UT in coloanele\n"
    "    p1_ut, u1_ut, u4_ut, p4_ut (II si III goale la un tranzit razant); in\n"
    "    text pe doua randuri sub eveniment. Raza Soarelui 959.63\" la 1 ua,\n"
    "    Mercur 2440.53 km, Venus 6051.8 km;\n"
    "  eclipsa_partiala_soare, eclipsa_inelara_soare, eclipsa_totala_soare,\n"
    "    eclipsa_hibrida_soare (corp soare, corp2 luna), la maximul eclipsei:\n"
    "    magnitudinea (mag); in text sub eveniment gamma, locul maximului si\n"
    "    altitudinea Soarelui acolo, la cele centrale durata fazei centrale\n"
    "    acolo si latimea drumului. Eclipsele de Soare se calculeaza mereu cu\n"
    "    teoria precisa (Delta T al bibliotecii, sau --delta-t cu --precise),\n"
    "    pentru anii 1000-3000; vezi ACCURACY.md. Cu --location se adauga ce se\n"
    "    vede din loc: felul, magnitudinea si acoperirea, contactele C1-C4 si\n"
    "    maximul cu altitudinea si azimutul Soarelui, rasaritul sau apusul in\n"
    "    timpul eclipsei (in CSV coloanele loc_eclipsa, loc_vazuta,\n"
    "    loc_magnitudine, loc_acoperire, c1_ut, c2_ut, maxim_ut, c3_ut, c4_ut,\n"
    "    soare_alt_c1_grd, soare_alt_maxim_grd, soare_alt_c4_grd, rasarit_ut,\n"
    "    apus_ut, dupa celelalte).\n"
    "Cu --location almanahul adauga ce se vede din acel loc (restul ramane\n"
    "geocentric), mereu cu teoria precisa, in anii ei (1000-3000):\n"
    "  tranzit_local: tranzitul vazut din loc, ca tranzit (in text si inaltimea\n"
    "    Soarelui la fiecare contact);\n"
    "  ocultatie (Luna si planeta din corp2): Luna ascunde planeta, la distanta\n"
    "    cea mai mica dintre centre (arcsec), cu Luna deasupra orizontului la\n"
    "    primul contact, la maxim sau la ultimul; in CSV primul contact al\n"
    "    discului in p1_ut, disparitia centrului in u1_ut, discul ascuns in u2_ut,\n"
    "    iesirea lui in u3_ut, reaparitia centrului in u4_ut, ultimul contact in\n"
    "    p4_ut; in text si marginea (intunecata sau luminata), unghiul de\n"
    "    pozitie UP (de la nord spre est), inaltimea planetei si a Soarelui (grd,\n"
    "    geometrice) la disparitie si la reaparitie, faza Lunii; o ocultatie\n"
    "    razanta (discul nu e ascuns de tot) este spusa. Raza Lunii 1737.4 km.\n"
    "Unghiurile in grade (grd); longitudinile sunt ecliptice, geocentrice, ale\n"
    "echinoctiului adevarat al datei. Eroarea cea mai mare a unui moment, fata de\n"
    "python3-ephem in 1900-2100, pentru fiecare fel si corp este in ACCURACY.md\n"
    "(in docs/ in sursele programului, instalat in share/doc/planete/): minute\n"
    "pentru faze, anotimpuri si eclipse, ore sau zile pentru evenimentele\n"
    "planetelor si conjunctiile lor. Fara --precise, ca toate cifrele teoriei\n"
    "programului, momentele iau UT drept timp dinamic: azi sunt cu aproximativ un\n"
    "minut tarzii (Delta T); departe de 1900-2100 erorile cresc. Cu --precise\n"
    "maximul eclipselor este la cel mult 19 s de cel al DE431 (1900-2100); pentru\n"
    "celelalte feluri vezi ACCURACY.md.\n"
    "Cu --jobs zilele se cauta in parti de cate 64 de zile, pe fire diferite;\n"
    "iesirea este aceeasi pentru orice numar de fire.\n";

// The precise theory, after which coordinates the program's theory gives.
constexpr const char* theory_help =
    "Cu --precise, teoria precisa: Soarele, planetele si Luna la locul aparent,\n"
    "al ecuatorului si echinoctiului adevarat al datei (timpul luminii, devierea\n"
    "ei de catre Soare, aberatia, precesia IAU 2006, nutatia IAU 2000B; cu\n"
    "--frame icrs locul astrometric, in ICRS), in timp dinamic TT = UT + Delta T\n"
    "(UT citit ca UT1; UTC difera de el cu cel mult 0.9 s). Delta T este al\n"
    "bibliotecii (valorile observate ale IERS din 1962 pana in 2022, inainte\n"
    "modelul Stephenson, Morrison si Hohenkerk 2016, dupa o extrapolare) sau cel\n"
    "din --delta-t. Calculeaza anii 1000-3000 (TT de la J1000.0 la J3000.0).\n"
    "Altitudinea, azimutul, fazele si evenimentele (--events) sunt ale locurilor\n"
    "aparente, cu timpul sideral aparent; almanahul cauta longitudinile aparente,\n"
    "momentele in UT.\n"
    "Care teorie: cea a programului da cifrele programului planete; cea precisa\n"
    "arata unde este un corp pe cer, la cateva secunde de arc (Luna la cel mult\n"
    "20), unde cea a programului greseste cu minute de arc, pana la un grad la\n"
    "Uranus si Neptun. Erorile masurate ale ambelor sunt in ACCURACY.md.\n";

} // namespace

// The keys that end a terminal's input: Ctrl-D on POSIX, Ctrl-Z and Enter in the
// Windows console.
#ifdef _WIN32
const char* const stdin_hint =
    "planete-tabel: citesc momentele din intrarea standard, cate unul pe linie;\n"
    "sfarsit cu Ctrl-Z si Enter.\n";
#else
const char* const stdin_hint =
    "planete-tabel: citesc momentele din intrarea standard, cate unul pe linie;\n"
    "sfarsit cu Ctrl-D.\n";
#endif

std::string help_text() {
    return usage_lines() + "\n" + help_head + option_help() + help_tail + "\n" + observer_help +
           "\n" + almanac_help + "\n" + coordinates_help + "\n" + theory_help;
}
