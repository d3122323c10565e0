// zlib-format (RFC 1950) stream routines of the archive's gzip kind.
#pragma once

#include <QtGlobal>

class TStream;

// Returns a zlib result code of 0 or more unchanged; a negative code raises
// EZCompressionError with zlib's message for it ("data error" ...).
int ZLibCheck(int ACode);

// Deflates Source from its position to its end into one zlib stream at
// Dest's position, level 9.
void ZLibCompressStream(TStream &Source, TStream &Dest);

// Inflates one zlib stream from Source's position into Dest and leaves
// Source just after the compressed data. With AOutputLimit of 0 or more, at
// most that many bytes are written: the result is false when the stream
// would have produced more (inflating stops there), else true.
bool ZLibDecompressStream(TStream &Source, TStream &Dest, qint64 AOutputLimit = -1);
