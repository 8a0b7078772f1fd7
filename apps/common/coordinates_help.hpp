// Which coordinates both programs print, per body, as their --help says it.
#pragma once

inline constexpr const char* coordinates_help =
    "Ascensia dreapta si declinatia, pe fiecare corp:\n"
    "  Soarele    locul aparent: longitudinea cu aberatia si nutatia, oblicitatea\n"
    "             eclipticii cu termenul ei de nutatie;\n"
    "  planetele  locul geometric, fara timpul de propagare a luminii, fara\n"
    "             aberatie si fara nutatie, cu oblicitatea medie a datei;\n"
    "  Luna       din seriile ei de longitudine si latitudine, cu oblicitatea\n"
    "             medie a datei.\n"
    "Timpul universal dat este folosit ca timp dinamic (Delta T nu se adauga).\n";
