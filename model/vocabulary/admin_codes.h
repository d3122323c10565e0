#pragma once
// Codes of the administration records: how an entry-form question is
// answered (TEntryFormItem::FieldType) and which kind of offence a code
// violation records (TCodeViolation::OffenceType).

// A quantity; the fee is charged per unit.
constexpr int efQuantity = 1;
// A text; no fee.
constexpr int efText = 2;
// Yes or no (a quantity above 0 is yes); the fee once.
constexpr int efYesNo = 3;

// An entry offence; any other OffenceType is an offence during a match.
constexpr int cvoEntryOffence = 1;
