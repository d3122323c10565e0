#pragma once
// TMailTemplate: a mail template, and its collection TMailTemplates.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TMailTemplate, TMailTemplates, -1)
