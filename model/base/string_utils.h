#pragma once
// Name helpers: proper case and accent removal, with Unicode-aware letter
// tests and case mapping.

#include <QStringList>

class QChar;
class QString;

// Each character that follows a letter becomes lower case, every other one
// (the first, and one after a blank, digit, hyphen, apostrophe ...) upper
// case: "o'neil-smith" becomes "O'Neil-Smith".
QString ProperCase(const QString &s);

// The text without accents: decomposed, stripped of its non-spacing marks
// and composed again ("Åström" becomes "Astrom"); letters that do not
// decompose (Æ, Ø) stay. When the text cannot be normalised it is returned
// unchanged.
QString RemoveDiacritics(const QString &s);

// Unicode normalisation forms by their Windows numbers.
constexpr int NormalizationC = 1;
constexpr int NormalizationD = 2;
constexpr int NormalizationKC = 5;
constexpr int NormalizationKD = 6;

// Normalises sourceLength characters of source to the given form into
// target (room for targetSize characters) and returns the number of
// characters written. With a targetSize of 0 nothing is written and the
// size needed is returned. 0 on failure: an unknown form, an empty or
// missing source, or a target that is too small.
int NormalizeText(int form, const QChar *source, int sourceLength, QChar *target, int targetSize);

// The items of a string list's comma text: separated by commas, or by
// blanks and control characters outside double quotes; a quoted item may
// hold a doubled quote for one quote. Blanks around a separator do not
// start an item of their own.
QStringList CommaTextItems(const QString &text);
