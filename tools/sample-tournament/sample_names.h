#pragma once
// Fixed name tables of the sample builders: first names of men and women,
// last names (some with a prefix), towns with the district they lie in,
// and the words clubs are named with.

struct TSampleTown {
    const char *Name;
    // Index into SampleDistricts.
    int District;
};

struct TSampleDistrict {
    const char *Name;
    const char *Abbreviation;
};

struct TSampleLastName {
    const char *Prefix; // "" when none
    const char *Name;
};

extern const char *const SampleMenFirstNames[];
extern const int SampleMenFirstNameCount;
extern const char *const SampleWomenFirstNames[];
extern const int SampleWomenFirstNameCount;
extern const TSampleLastName SampleLastNames[];
extern const int SampleLastNameCount;
extern const TSampleDistrict SampleDistricts[];
extern const int SampleDistrictCount;
extern const TSampleTown SampleTowns[];
extern const int SampleTownCount;
// "Judo Club {town}", "{town} Judo Academy" ...: %1 is the town.
extern const char *const SampleJudoClubPatterns[];
extern const int SampleJudoClubPatternCount;
extern const char *const SampleBadmintonClubPatterns[];
extern const int SampleBadmintonClubPatternCount;
