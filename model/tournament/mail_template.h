#pragma once
// TMailTemplate: a mail template, and its collection TMailTemplates.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TMailTemplate, TMailTemplates, -1)
