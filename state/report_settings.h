#pragma once
// The named store through which the print dialogs keep their choices
// (cards per page, time ranges ...): Boolean, integer and date-time values
// kept in the user's settings store beside the station's settings, in the
// group "ReportSettings", so that a dialog reads back what it stored. A
// read returns the caller's default when the value is missing or of
// another kind. Main thread only.

#include "common/datetime.h"

#include <QString>

bool ReadBoolSetting(const QString &name, bool def);
int ReadIntegerSetting(const QString &name, int def);
TDateTime ReadDateTimeSetting(const QString &name, TDateTime def);
void WriteBoolSetting(const QString &name, bool value);
void WriteIntegerSetting(const QString &name, int value);
void WriteDateTimeSetting(const QString &name, TDateTime value);
