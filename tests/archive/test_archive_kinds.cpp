// The fast and good compressor kinds, and every kind's round trip.
#include "archive_test_util.h"
#include "test_archive_samples.h"

#include "archive/archive_common.h"
#include "archive/compressor.h"
#include "archive/compressor_fast.h"
#include "archive/compressor_good.h"
#include "archive/compressor_gzip.h"
#include "archive/lzhuf.h"
#include "archive/lzrw1kh.h"

#include <QtEndian>

#include <memory>
#include <tuple>
#include <vector>

namespace {

// Each call makes a new compressor, so no state passes from packing to unpacking. Any mode other
// than the first three gives the gzip kind.
std::unique_ptr<TCompressor> MakeCompressor(TCompressMode AMode)
{
    switch (AMode) {
    case cmStore:
        return std::make_unique<TCompressorNull>();
    case cmFast:
        return std::make_unique<TCompressorFast>();
    case cmGood:
        return std::make_unique<TCompressorGood>();
    default:
        return std::make_unique<TCompressorGZip>();
    }
}

// Uses the mode as an index, so the order of the names has to follow the values of TCompressMode,
// and a new mode needs a name here.
const char *KindName(TCompressMode AMode)
{
    static const char *const names[] = {"Store", "Fast", "Good", "GZip"};
    return names[AMode];
}

QByteArray Pack(TCompressMode AMode, const QByteArray &AData)
{
    TMemoryStream source(AData), dest;
    MakeCompressor(AMode)->CompressStream(source, dest, AData.size());
    // Every kind has to take in the whole source. As this check is not fatal, the packed bytes are
    // still returned and the caller's own checks run too.
    EXPECT_EQ(source.Position(), AData.size());
    return dest.Data();
}

QByteArray Unpack(TCompressMode AMode, const QByteArray &APacked)
{
    TMemoryStream source(APacked), dest;
    MakeCompressor(AMode)->DecompressStream(source, dest, APacked.size());
    return dest.Data();
}

// ---- round trip of the sample set through every kind ----

class KindRoundTrip : public ::testing::TestWithParam<std::tuple<TCompressMode, int>> {};

// Checks the bytes first, then the place where the source is left, since an archive reader may go
// on from there to the next entry.
TEST_P(KindRoundTrip, GivesBackEveryByte)
{
    const auto [mode, sampleIndex] = GetParam();
    const TArchiveSample sample = ArchiveRoundTripSamples()[sampleIndex];
    const QByteArray packed = Pack(mode, sample.Data);
    EXPECT_EQ(Unpack(mode, packed), sample.Data);

    // Followed by another entry's bytes, the source is left at the end of
    // this one's data (the good kind may read ahead by up to two bytes).
    TMemoryStream source(packed + QByteArray(64, '\x5A')), dest;
    MakeCompressor(mode)->DecompressStream(source, dest, packed.size());
    EXPECT_EQ(dest.Data(), sample.Data);
    // The good kind may stop up to two bytes before the end of its data, the others have to stop
    // exactly there. The upper bound means that none may take any of the 64 filler bytes.
    EXPECT_GE(source.Position(), packed.size() - (mode == cmGood ? 2 : 0));
    EXPECT_LE(source.Position(), packed.size());
}

// Every mode is paired with every sample; Range leaves out its upper end, so the indexes run from
// 0 to the last sample.
INSTANTIATE_TEST_SUITE_P(Kinds, KindRoundTrip,
                         ::testing::Combine(::testing::Values(cmStore, cmFast, cmGood, cmGZip),
                                            ::testing::Range(0, int(ArchiveRoundTripSamples().size()))),
                         [](const ::testing::TestParamInfo<std::tuple<TCompressMode, int>> &info) {
                             // Names the case after kind and sample. googletest accepts only
                             // letters, digits and underscores here and wants each name once,
                             // which a new sample's Name has to respect.
                             return std::string(KindName(std::get<0>(info.param))) + "_" +
                                    ArchiveRoundTripSamples()[std::get<1>(info.param)].Name.toStdString();
                         });

TEST(KindRoundTrip, CompressingKindsShrinkTextAndKeepNoiseNearItsSize)
{
    const QByteArray text = archive_samples::Text(50000);
    const QByteArray noise = archive_samples::Noise(40000);
    for (TCompressMode mode : {cmFast, cmGood, cmGZip}) {
        SCOPED_TRACE(KindName(mode));
        // Text has to fall below seven tenths, 35000 of 50000 bytes. Noise may grow by less than a
        // fiftieth, 800 bytes on 40000, which leaves room for headers and record lengths.
        EXPECT_LT(Pack(mode, text).size(), text.size() * 7 / 10);
        EXPECT_LT(Pack(mode, noise).size(), noise.size() + noise.size() / 50);
    }
}

TEST(KindRoundTrip, ProgressEndsWithTheWholeSizeWritten)
{
    const QByteArray data = archive_samples::Text(70000);
    for (TCompressMode mode : {cmStore, cmFast, cmGood, cmGZip}) {
        SCOPED_TRACE(KindName(mode));
        // Declared before the compressor, whose callback refers to it, so it outlives that
        // callback.
        std::vector<std::tuple<qint64, qint64, TIOAction>> calls;
        auto compressor = MakeCompressor(mode);
        compressor->OnProgress = [&](qint64 o, qint64 t, TIOAction a) { calls.emplace_back(o, t, a); };
        TMemoryStream source(data), dest;
        compressor->CompressStream(source, dest, data.size());
        ASSERT_FALSE(calls.empty());
        // Only the last call is fixed, done and total both at 70000; how many calls come before it
        // is left to each kind.
        EXPECT_EQ(calls.back(), std::make_tuple(qint64(data.size()), qint64(data.size()), IOWrite));
    }
}

// ---- the fast kind's framing ----

TEST(CompressorFast, TwentyEqualBytesAreOneRunItem)
{
    const QByteArray packed = Pack(cmFast, QByteArray(20, 'a'));
    // The header's 11 counts what follows its own 8 bytes: a four-byte record length and the 7
    // bytes of the record. The record's own length of 7 does not include the length field.
    EXPECT_EQ(packed, Bytes({0x64, 0, 1, 0, 11, 0, 0, 0, 7, 0, 0, 0, 0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 0x61}));
}

// The input is cut every 32768 bytes, so one byte more starts a second record, and an empty source
// gives a header with no record at all.
TEST(CompressorFast, ChunksOf32768BytesMakeOneRecordEach)
{
    struct Case {
        int Size;
        int Records;
    };
    for (const Case c : {Case{32768, 1}, Case{32769, 2}, Case{65536, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.Size);
        const QByteArray packed = Pack(cmFast, archive_samples::Noise(c.Size));
        TMemoryStream stream(packed);
        TCompressorHeaderFast header;
        header.LoadFromStream(stream);
        // PackedDataSize leaves out the 8 bytes of the header itself.
        EXPECT_EQ(header.PackedDataSize, packed.size() - 8);
        int records = 0;
        std::vector<qint32> lengths;
        // Walks the records as a reader would: take the four-byte length, then skip that many
        // bytes. Loading the header has left the stream at the first length.
        while (stream.Position() < stream.Size()) {
            uchar length[4];
            stream.ReadBuffer(length, 4);
            lengths.push_back(qFromLittleEndian<qint32>(length));
            stream.SetPosition(stream.Position() + lengths.back());
            ++records;
        }
        EXPECT_EQ(records, c.Records);
        if (c.Size == 32769) {
            EXPECT_EQ(lengths.back(), 2); // a copied block of one byte
        }
    }
}

// The size passed in is only 3, yet all 1000 bytes come out: the fast kind takes the amount to
// read from PackedDataSize. The good kind differs, as there the size passed in bounds the input.
TEST(CompressorFast, DecompressingFollowsTheHeaderNotTheGivenSize)
{
    const QByteArray data = archive_samples::Text(1000);
    const QByteArray packed = Pack(cmFast, data);
    TMemoryStream source(packed), dest;
    TCompressorFast fast;
    fast.DecompressStream(source, dest, 3);
    EXPECT_EQ(dest.Data(), data);
}

// What serves both as the printed text and, after cleaning, as the test's name, so it has to be
// different for each case.
struct DamageCase {
    const char *What;
    QByteArray Packed;
    std::string Message;
};

void PrintTo(const DamageCase &c, std::ostream *out)
{
    *out << c.What;
}

class FastDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FastDamage, RaisesTheKindsError)
{
    TMemoryStream source(GetParam().Packed), dest;
    TCompressorFast fast;
    EXPECT_EQ(FX_ERROR_MESSAGE(fast.DecompressStream(source, dest, GetParam().Packed.size())), GetParam().Message);
    // Holds for every case: even a damaged stream may put out at most 32783 bytes, one less than
    // the record length refused in the first case.
    EXPECT_LE(dest.Size(), 32783);
}

// Writes version 100, kind 1 and whatever packed size is asked for, so a case can state a size
// that does not match its records.
QByteArray FastHeader(qint32 APackedSize)
{
    return Bytes({0x64, 0, 1, 0}) + Int32LE(APackedSize);
}

// Each case breaks one rule and keeps the rest in order. The first states 32800 packed bytes, more
// than the 4 + 32784 it needs, so only the record length is at fault. In the case beyond the
// packed size the header says 8, but a record of 7 needs 4 + 7 = 11.
INSTANTIATE_TEST_SUITE_P(
    CompressorFast, FastDamage,
    ::testing::Values(DamageCase{"record above the work buffer",
                                 FastHeader(32800) + Int32LE(32784) + QByteArray(32784, 'a'), "Chunk size too large."},
                      DamageCase{"record cut off", FastHeader(20) + Int32LE(16) + Bytes({0x80, 1, 2}), "Read Error."},
                      DamageCase{"length cut off", FastHeader(20) + Bytes({5, 0}), "Read Error."},
                      DamageCase{"negative length", FastHeader(20) + Int32LE(-5) + QByteArray(16, 'a'), "Read Error."},
                      DamageCase{"record beyond the packed size",
                                 FastHeader(8) + Int32LE(7) + Bytes({0x80, 1, 2, 3, 4, 5, 6}), "Read Error."},
                      DamageCase{"copy before the block's start",
                                 FastHeader(9) + Int32LE(5) + Bytes({0x40, 0x80, 0x00, 0x01, 0x00}),
                                 "Decompress Error."},
                      DamageCase{"copy item cut off", FastHeader(8) + Int32LE(4) + Bytes({0x40, 0x80, 0x00, 0x01}),
                                 "Decompress Error."},
                      DamageCase{"wrong kind", Bytes({0x64, 0, 2, 0, 0, 0, 0, 0}), "Compressor type error."},
                      DamageCase{"wrong version", Bytes({0x65, 0, 1, 0, 0, 0, 0, 0}), "Version error."},
                      DamageCase{"short header", Bytes({0x64, 0, 1}), "Cannot read header"}),
    [](const ::testing::TestParamInfo<DamageCase> &info) {
        // Turns the description into a name googletest accepts, so "length cut off" becomes
        // length_cut_off. The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name = info.param.What;
        for (char &c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(CompressorFast, ErrorsAreOfTheirClasses)
{
    TCompressorFast fast;
    // No data follows the length of 40000. The error still has to be the compressor's, which shows
    // that the length is checked before the record is read; otherwise the stream would complain
    // first.
    TMemoryStream tooLarge(FastHeader(32800) + Int32LE(40000)), dest;
    EXPECT_THROW(fast.DecompressStream(tooLarge, dest, 0), ECompressorError);
    TMemoryStream cut(FastHeader(20) + Bytes({5, 0}));
    EXPECT_THROW(fast.DecompressStream(cut, dest, 0), EStreamError);
    // A source shorter than it was said to be.
    TMemoryStream shortSource(QByteArray(10, 'a')), out;
    // The size given is a promise: with 10 bytes in place of 40000, compressing raises an error
    // and does not settle for less.
    EXPECT_EQ(FX_ERROR_MESSAGE(fast.CompressStream(shortSource, out, 40000)), "Unexpected EOF.");
}

TEST(CompressorFast, BlockRecordsInMemory)
{
    const QByteArray data = archive_samples::Text(70000);
    TCompressorFast fast;
    // The bound gives the room the records may need at worst, which can be more than the data
    // itself when it does not pack.
    std::vector<char> packed(size_t(LZRW1KHBlockRecordsBound(int(data.size()))));
    const int packedSize = fast.CompressBlock(data.constData(), packed.data(), int(data.size()));
    ASSERT_GT(packedSize, 0);
    // 70000 bytes make three records, of 32768, 32768 and 4464 bytes, and there is room for three
    // full ones.
    std::vector<char> unpacked(3 * 32768);
    EXPECT_EQ(fast.DecompressBlock(packed.data(), unpacked.data(), packedSize), data.size());
    EXPECT_EQ(QByteArray(unpacked.data(), data.size()), data);
    // Too little room is refused, not overrun.
    EXPECT_EQ(fast.DecompressBlock(packed.data(), unpacked.data(), packedSize, 100), -1);
    // Has to come after the decompressing checks, because it uses the packed buffer as its
    // destination. A room of 100 bytes is too small and gives -1, while an empty input gives 0 and
    // is no error.
    EXPECT_EQ(fast.CompressBlock(data.constData(), packed.data(), int(data.size()), 100), -1);
    EXPECT_EQ(fast.CompressBlock(data.constData(), packed.data(), 0), 0);
}

// ---- the good kind's framing ----

TEST(CompressorGood, EmptySourceGivesTheHeaderAndOneFlushedCode)
{
    const QByteArray packed = Pack(cmGood, QByteArray());
    ASSERT_GT(packed.size(), 8);
    // The layout is that of the fast kind's header with kind 2, but the last four bytes hold the
    // unpacked size, not the packed one. More bytes follow even for an empty source.
    EXPECT_EQ(packed.left(8), Bytes({0x64, 0, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Unpack(cmGood, packed), QByteArray());
}

TEST(CompressorGood, HeaderCountsTheSourceBytesReadToTheEnd)
{
    const QByteArray data = archive_samples::Text(5000);
    TMemoryStream source(data), dest;
    TCompressorGood good;
    good.CompressStream(source, dest, 10); // the size given only scales progress
    // The count comes from reading to the end of the source, so it is 5000 and not the 10 passed
    // in. Unpacking depends on it.
    EXPECT_EQ(good.Header.OriginalDataSize, 5000);
    EXPECT_EQ(Unpack(cmGood, dest.Data()), data);
}

TEST(CompressorGood, DamagedStreamsAreCorruptArchives)
{
    const QByteArray data = archive_samples::Text(5000);
    const QByteArray packed = Pack(cmGood, data);
    const std::string corrupt = "Archive Corrupt, extracted file corrupt";

    // Cut off: the missing bits would be needed.
    QByteArray cut = packed.left(packed.size() / 2);
    // The header is intact and still asks for 5000 bytes, so the decoder runs out of input on the
    // way.
    TMemoryStream cutSource(cut), out1;
    TCompressorGood good;
    EXPECT_EQ(FX_ERROR_MESSAGE(good.DecompressStream(cutSource, out1, cut.size())), corrupt);

    // Told to make more bytes than were packed.
    QByteArray longer = packed;
    // Bytes 4 to 7 hold the unpacked size; raising it from 5000 to 6000 makes the decoder go on
    // after its codes have ended.
    longer.replace(4, 4, Int32LE(6000));
    TMemoryStream longerSource(longer), out2;
    EXPECT_EQ(FX_ERROR_MESSAGE(good.DecompressStream(longerSource, out2, longer.size())), corrupt);
    // Output may pass the stated size a little, since the last piece decoded can be longer than
    // what was still wanted, but by no more than 60 bytes.
    EXPECT_LE(out2.Size(), 6000 + 60);

    // A negative size.
    QByteArray negative = packed;
    negative.replace(4, 4, Int32LE(-1));
    TMemoryStream negativeSource(negative), out3;
    EXPECT_EQ(FX_ERROR_MESSAGE(good.DecompressStream(negativeSource, out3, negative.size())), corrupt);

    // The entry's size bounds the input even when more bytes follow.
    TMemoryStream bounded(packed + QByteArray(100, '\0')), out4;
    // The stream holds everything needed, but only half of it belongs to the entry by the size
    // passed in, so the decoder has to stop there and not read on.
    EXPECT_EQ(FX_ERROR_MESSAGE(good.DecompressStream(bounded, out4, packed.size() / 2)), corrupt);
}

// A progress display depends on the closing call, so it has to come even when an exception leaves
// DecompressStream.
TEST(CompressorGood, ProgressClosesAlsoAfterAnError)
{
    TCompressorGood good;
    std::vector<std::tuple<qint64, qint64, TIOAction>> calls;
    good.OnProgress = [&](qint64 o, qint64 t, TIOAction a) { calls.emplace_back(o, t, a); };
    // The header asks for 100 bytes but only two bytes of data follow, so decoding is bound to
    // fail. The whole source is 10 bytes, the total that the last call reports as done.
    TMemoryStream source(Bytes({0x64, 0, 2, 0, 100, 0, 0, 0, 1, 2})), dest;
    EXPECT_THROW(good.DecompressStream(source, dest, 10), ECompressorError);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_tuple(qint64(10), qint64(10), IOWrite));
}

// The good kind works on streams only; a caller that wants block calls has to pick the kind first,
// as the base's versions raise EAbstractError.
TEST(CompressorGood, HasNoBlockOperations)
{
    TCompressorGood good;
    char buffer[4] = {};
    EXPECT_THROW(good.CompressBlock(buffer, buffer, 4), EAbstractError);
    EXPECT_THROW(good.DecompressBlock(buffer, buffer, 4), EAbstractError);
}

// A handler for EFXError is enough to catch what the coders raise. The last line gets there
// through a real call, asking for 10 bytes from empty input.
TEST(CoderExceptions, DeriveFromTheProgramsBase)
{
    EXPECT_THROW(throw ELzrw1KHCompressor("LZRW1KH : no memory for HASH table"), EFXError);
    EXPECT_THROW(throw ElzhException("LZH : Cannot get memory for dictionary tables"), EFXError);
    EXPECT_THROW(LzhDecode(QByteArray(), 10), EFXError);
}

} // namespace
