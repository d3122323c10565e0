/*
 * Holds the word lists the sample builders turn into people, clubs and districts. Names are picked
 * by a random number's remainder by the list's count, while districts and towns are walked in
 * order, so adding, removing or moving entries can change the sample a seed gives. The include is
 * needed for more than the types: its extern declarations give these constants external linkage,
 * which const objects at namespace scope lack by default.
 */
#include "sample_names.h"

#include <iterator>

// Person and Officials pick with Below(count): of these 90 names, remainder 0 gives Aaron and 89
// Yannick.
const char *const SampleMenFirstNames[] = {
    "Aaron",   "Adam",   "Adrian", "Albert",  "Alex",   "Anton",   "Arjen",   "Arno",   "Bart",   "Bas",
    "Bastian", "Ben",    "Benno",  "Bram",    "Casper", "Cees",    "Chris",   "Daan",   "Daniel", "David",
    "Dennis",  "Dirk",   "Edwin",  "Elias",   "Emil",   "Erik",    "Evert",   "Felix",  "Finn",   "Floris",
    "Frank",   "Gerrit", "Gijs",   "Hannes",  "Hugo",   "Ivo",     "Jan",     "Jasper", "Jelle",  "Jeroen",
    "Joost",   "Jonas",  "Julian", "Kees",    "Koen",   "Lars",    "Lennart", "Levi",   "Luca",   "Lukas",
    "Maarten", "Marco",  "Mark",   "Martijn", "Mats",   "Max",     "Milan",   "Nick",   "Niels",  "Noah",
    "Olaf",    "Oscar",  "Pascal", "Patrick", "Paul",   "Pieter",  "Quinten", "Remco",  "Rik",    "Robin",
    "Ruben",   "Rutger", "Sander", "Sem",     "Simon",  "Stefan",  "Stijn",   "Sven",   "Teun",   "Thijs",
    "Thomas",  "Tim",    "Tobias", "Tom",     "Viktor", "Vincent", "Wessel",  "Willem", "Wout",   "Yannick",
};
// Counted here because the header declares the array without a length, so std::size cannot work
// from the header alone.
const int SampleMenFirstNameCount = static_cast<int>(std::size(SampleMenFirstNames));

const char *const SampleWomenFirstNames[] = {
    "Anna",  "Anouk",   "Astrid", "Bente", "Britt",  "Carla",   "Charlotte", "Daphne", "Demi",  "Eline",
    "Elise", "Emma",    "Esther", "Eva",   "Fay",    "Femke",   "Fleur",     "Floor",  "Hanna", "Ilse",
    "Inge",  "Iris",    "Isa",    "Jana",  "Janne",  "Jasmijn", "Julia",     "Karin",  "Kim",   "Laura",
    "Lea",   "Lieke",   "Linda",  "Lisa",  "Lotte",  "Luna",    "Lynn",      "Maaike", "Manon", "Maria",
    "Marit", "Marleen", "Maud",   "Merel", "Mila",   "Mirthe",  "Nadia",     "Naomi",  "Nina",  "Noor",
    "Olga",  "Paula",   "Petra",  "Puck",  "Renske", "Rosa",    "Roos",      "Sanne",  "Sara",  "Saskia",
    "Selma", "Sofie",   "Sterre", "Suzan", "Tess",   "Tamara",  "Tirza",     "Vera",   "Wendy", "Yara",
    "Zoe",   "Ada",     "Bo",     "Cato",  "Dina",   "Elin",    "Frida",     "Greta",  "Hedda", "Ines",
};
const int SampleWomenFirstNameCount = static_cast<int>(std::size(SampleWomenFirstNames));

// A player's prefix is stored as the middle name, while an official gets the last name alone:
// {"de", "Vries"} makes an official "Vries".
const TSampleLastName SampleLastNames[] = {
    {"", "Aalbers"},     {"", "Bakker"},    {"", "Beekman"},   {"van", "Beek"},     {"", "Bosman"},   {"", "Brandsma"},
    {"van den", "Berg"}, {"", "Claassen"},  {"", "Dekker"},    {"de", "Groot"},     {"", "Dijkstra"}, {"", "Eggink"},
    {"", "Evers"},       {"", "Feenstra"},  {"", "Geerts"},    {"", "Gerritsen"},   {"de", "Haan"},   {"", "Hendriks"},
    {"", "Hoekstra"},    {"van", "Houten"}, {"", "Jacobs"},    {"", "Jansen"},      {"de", "Jong"},   {"", "Kamphuis"},
    {"", "Kok"},         {"", "Koster"},    {"", "Kramer"},    {"van der", "Laan"}, {"", "Lammers"},  {"", "Meijer"},
    {"", "Mulder"},      {"", "Nijhuis"},   {"", "Oosterhof"}, {"", "Peeters"},     {"", "Postma"},   {"", "Prins"},
    {"", "Reinders"},    {"", "Roelofs"},   {"", "Schouten"},  {"", "Smit"},        {"", "Smeets"},   {"", "Terpstra"},
    {"", "Timmermans"},  {"", "Veenstra"},  {"van", "Vliet"},  {"", "Visser"},      {"de", "Vries"},  {"", "Wagenaar"},
    {"van der", "Wal"},  {"", "Willems"},   {"", "Wolters"},   {"", "Zwart"},       {"", "Ahmadi"},   {"", "Bennani"},
    {"", "Costa"},       {"", "Dimitrov"},  {"", "Fischer"},   {"", "Garcia"},      {"", "Horvath"},  {"", "Ivanova"},
    {"", "Kowalski"},    {"", "Lindqvist"}, {"", "Moreau"},    {"", "Novak"},       {"", "Okafor"},   {"", "Petrescu"},
    {"", "Rossi"},       {"", "Schmidt"},   {"", "Tanaka"},    {"", "Yilmaz"},
};
const int SampleLastNameCount = static_cast<int>(std::size(SampleLastNames));

// The builder adds the districts in this order and a town finds its own by index, 0 for North to 5
// for Coast. Moving one means renumbering the towns; one added at the end does not.
const TSampleDistrict SampleDistricts[] = {
    {"North", "NO"}, {"East", "OO"}, {"South", "ZU"}, {"West", "WE"}, {"Central", "MI"}, {"Coast", "KU"},
};
const int SampleDistrictCount = static_cast<int>(std::size(SampleDistricts));

// Clubs take the towns in turn from the front, so 12 clubs reach just North, East and two towns of
// South. Club 30, counted from 0, is back at Aldeburg, with the abbreviation ALD2 instead of ALD1.
const TSampleTown SampleTowns[] = {
    {"Aldeburg", 0},     {"Brakeveld", 0},     {"Dokkerveen", 0},   {"Havelte Oost", 0},    {"Stavermeer", 0},
    {"Eldermark", 1},    {"Grevenhaar", 1},    {"Kastelhout", 1},   {"Rijsveld", 1},        {"Wendelo", 1},
    {"Bergenrode", 2},   {"Maaskamp", 2},      {"Olmendaal", 2},    {"Sittervoort", 2},     {"Veldhoven Zuid", 2},
    {"Duinwijk", 3},     {"Leiderdam", 3},     {"Noordhage", 3},    {"Westerzand", 3},      {"Zeegraven", 3},
    {"Amersveld", 4},    {"Bunschoterhof", 4}, {"Leusdenhorst", 4}, {"Soestbergen", 4},     {"Woudrichem", 4},
    {"Harlingerdam", 5}, {"Kustermeer", 5},    {"Scheveloord", 5},  {"Vlissingerhaven", 5}, {"Zandvoorde", 5},
};
const int SampleTownCount = static_cast<int>(std::size(SampleTowns));

// Club i uses pattern (i / 30 + i) % 5. As the 30 towns are a multiple of the 5 patterns, the
// added i / 30 is what gives a town a new name on the next round: club 0 is "Judo Club Aldeburg",
// club 30 "Aldeburg Judo Academy".
const char *const SampleJudoClubPatterns[] = {
    "Judo Club %1", "%1 Judo Academy", "Judo Vereniging %1", "Sportschool Kano %1", "Dojo %1",
};
const int SampleJudoClubPatternCount = static_cast<int>(std::size(SampleJudoClubPatterns));

// Each pattern needs its %1, or clubs of different towns would share a name.
const char *const SampleBadmintonClubPatterns[] = {
    "BC %1", "Shuttle %1", "Badminton Club %1", "%1 Smashers", "BV De Pluim %1",
};
const int SampleBadmintonClubPatternCount = static_cast<int>(std::size(SampleBadmintonClubPatterns));
