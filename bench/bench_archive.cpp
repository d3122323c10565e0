// Packing and unpacking 10 MB of mixed data (text, bitmaps, metafiles,
// noise) with each kind of the archive, and with plain zlib for comparison.
#include "archive/test_archive_samples.h"

#include "archive/compressor.h"
#include "archive/compressor_fast.h"
#include "archive/compressor_good.h"
#include "archive/compressor_gzip.h"
#include "archive/streams.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>

namespace {

// Measures speed and packed size of the archive's compressors against plain zlib on one shared
// block of generated data. The archive benchmarks take a kind from 0 to 3, which picks both the
// compressor and its label, and run it from one memory stream to another. The zlib ones take a
// compression level and work on flat buffers. Inputs and buffers set up before a timing loop stay
// out of the measured time.
constexpr int MixedSize = 10 * 1024 * 1024;

const QByteArray &MixedData()
{
    // Built on the first call and kept until exit; each benchmark asks for it before its loop, so
    // generating it is not timed.
    static const QByteArray data = [] {
        using namespace archive_samples;
        QByteArray result;
        result.reserve(MixedSize);
        uint32_t seed = 1;
        // Each round uses two seeds (text 1 and noise 2, then 3 and 4), so no text or noise seed
        // repeats. The last round may overshoot the size, hence the cut below.
        while (result.size() < MixedSize) {
            result += Text(160 * 1024, seed++);
            result += BitmapLike(210, 140);
            result += MetafileLike(2000);
            result += Noise(48 * 1024, seed++);
        }
        result.truncate(MixedSize);
        return result;
    }();
    return data;
}

std::unique_ptr<TCompressor> MakeCompressor(int AKind)
{
    switch (AKind) {
    case 0:
        return std::make_unique<TCompressorNull>();
    case 1:
        return std::make_unique<TCompressorFast>();
    case 2:
        return std::make_unique<TCompressorGood>();
    default:
        return std::make_unique<TCompressorGZip>();
    }
}

// Indexed by the same kind as the switch in MakeCompressor, so the two orders must agree.
const char *const KindNames[] = {"store", "fast", "good", "gzip"};

QByteArray Pack(int AKind, const QByteArray &AData)
{
    TMemoryStream source(AData), dest;
    // A new compressor for every call, so its construction counts in the timing.
    MakeCompressor(AKind)->CompressStream(source, dest, AData.size());
    return dest.Data();
}

void BM_Pack(benchmark::State &AState)
{
    const int kind = int(AState.range(0));
    const QByteArray &data = MixedData();
    qint64 packedSize = 0;
    for (auto _ : AState) {
        const QByteArray packed = Pack(kind, data);
        packedSize = packed.size();
        benchmark::DoNotOptimize(packed.constData());
    }
    AState.SetLabel(KindNames[kind]);
    // Counts unpacked bytes, as BM_Unpack does, so the two throughputs compare directly.
    AState.SetBytesProcessed(AState.iterations() * data.size());
    // Packed size as a percentage of the input: 4 MB left of 10 MB gives 40, and lower is better.
    AState.counters["ratio_pct"] = 100.0 * double(packedSize) / double(data.size());
}

void BM_Unpack(benchmark::State &AState)
{
    const int kind = int(AState.range(0));
    const QByteArray &data = MixedData();
    const QByteArray packed = Pack(kind, data);
    for (auto _ : AState) {
        TMemoryStream source(packed), dest;
        // The length passed is that of the packed input, not of the expected output.
        MakeCompressor(kind)->DecompressStream(source, dest, packed.size());
        if (dest.Size() != data.size())
            AState.SkipWithError("size differs");
        benchmark::DoNotOptimize(dest.Data().constData());
    }
    AState.SetLabel(KindNames[kind]);
    AState.SetBytesProcessed(AState.iterations() * data.size());
}

// Plain zlib in memory at the given level, no stream classes in between.
void BM_ZlibPack(benchmark::State &AState)
{
    const int level = int(AState.range(0));
    const QByteArray &data = MixedData();
    // compressBound gives the worst-case size, so incompressible input fits too.
    std::vector<Bytef> out(compressBound(uLong(data.size())));
    uLongf packedSize = 0;
    for (auto _ : AState) {
        // compress2 reads this as the room available and overwrites it with the packed length, so
        // it is set again each time.
        packedSize = uLongf(out.size());
        compress2(out.data(), &packedSize, reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                  level);
        benchmark::DoNotOptimize(out.data());
    }
    AState.SetBytesProcessed(AState.iterations() * data.size());
    AState.counters["ratio_pct"] = 100.0 * double(packedSize) / double(data.size());
}

void BM_ZlibUnpack(benchmark::State &AState)
{
    const int level = int(AState.range(0));
    const QByteArray &data = MixedData();
    std::vector<Bytef> packed(compressBound(uLong(data.size())));
    uLongf packedSize = uLongf(packed.size());
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), level);
    std::vector<Bytef> out(size_t(data.size()));
    for (auto _ : AState) {
        uLongf outSize = uLongf(out.size());
        if (uncompress(out.data(), &outSize, packed.data(), packedSize) != Z_OK || outSize != uLongf(data.size()))
            AState.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.data());
    }
    AState.SetBytesProcessed(AState.iterations() * data.size());
}

} // namespace

// DenseRange includes both ends: kinds 0, 1, 2 and 3.
BENCHMARK(BM_Pack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unpack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibPack)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUnpack)->Arg(9)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
