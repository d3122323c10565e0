#pragma once
// TParaClass: a para-sport class, and its collection TParaClasses.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TParaClass, TParaClasses, -1)
