#pragma once
// The flat document as tests, the fuzzer and the benchmarks use it: the
// program's readers and, besides them, the ways of reading that only they
// choose (a content between known bounds, in chunks, cut in two at a
// given place) and what they compare (the elements entry for entry, how
// the last read went, the elements' names and links).

#include "xml/dravo_flat.h"

class TDravoFlatTestDoc : public TDravoFlatDoc {
public:
    // Float items use the number format of the Windows locale alcid.
    explicit TDravoFlatTestDoc(int alcid = 127, TFlatRunner runner = {})
        : TDravoFlatDoc(TFormatSettings::FromLCID(alcid), std::move(runner))
    {
    }

    using TDravoFlatDoc::MaxDepth;
    using TDravoFlatDoc::SplitSize;

    using TDravoFlatDoc::Clear;
    using TDravoFlatDoc::Parse;
    using TDravoFlatDoc::ParseContentInChunks;
    using TDravoFlatDoc::ParseInTwo;

    using TDravoFlatDoc::ReadInParts;
    using TDravoFlatDoc::SameElements;

    using TDravoFlatDoc::Count;
    using TDravoFlatDoc::FirstChild;
    using TDravoFlatDoc::Name;
    using TDravoFlatDoc::NextSibling;
    using TDravoFlatDoc::RawId;

    // The same on a document the program made.
    static bool ReadInPartsOf(const TDravoFlatDoc &doc) { return doc.ReadInParts(); }
    static int CountOf(const TDravoFlatDoc &doc) { return doc.Count(); }
};
