#pragma once
// Reading a weight typed at the weigh-in desk.

class QString;

// The trimmed text as a weight in kilograms, in the locale's number format
// (or with a full stop). A number above 0 is taken; an empty text is taken
// as 0 (no weight) when `emptyClears`; anything else (no number, 0,
// negative, not finite) is refused: false, and *value is left alone.
bool ParseWeight(const QString &text, bool emptyClears, double *value);
