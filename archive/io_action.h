// What a compressor's or codec's progress report is about: reading its
// source or writing its result.
#pragma once

enum TIOAction : int { IOIdle = 0, IORead = 1, IOWrite = 2 };
