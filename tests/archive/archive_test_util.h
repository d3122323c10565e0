// Helpers shared by the archive tests.
#pragma once

#include "archive/archive_errors.h"
#include "archive/streams.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>

// Readable failure output for Qt texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &AText, std::ostream *AOut)
{
    *AOut << '"' << AText.toStdString() << '"';
}
// GoogleTest finds PrintTo through argument-dependent lookup, so it must stand in the namespace of
// QString, which a Qt build may have renamed.
QT_END_NAMESPACE

inline QByteArray Bytes(std::initializer_list<int> AValues)
{
    QByteArray result;
    for (int v : AValues)
        result.append(static_cast<char>(v));
    return result;
}

// The shift works on the unsigned value, so negative numbers also give their two's-complement
// bytes. Int32LE(103) gives 67 00 00 00 in hex.
inline QByteArray Int32LE(qint32 AValue)
{
    QByteArray result(4, '\0');
    for (int i = 0; i < 4; ++i)
        result[i] = static_cast<char>((quint32(AValue) >> (8 * i)) & 0xFF);
    return result;
}

// A file that cannot be opened reads as an empty array, the same as an empty file; check for
// existence separately where the difference matters.
inline QByteArray ReadWholeFile(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A failed ASSERT here leaves this helper alone: the test is marked as failed, but its caller runs
// on.
inline void WriteWholeFile(const QString &AFileName, const QByteArray &AData)
{
    QFile file(AFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(AData), AData.size());
}

// A memory stream that takes only the first Capacity bytes written to it.
class TLimitedStream : public TMemoryStream {
public:
    explicit TLimitedStream(qint64 ACapacity) : Capacity(ACapacity) {}
    qint64 Write(const void *Buffer, qint64 Count) override
    {
        // The room depends on the position, not on the bytes written so far, so moving back gives
        // room again. With Capacity 10 at position 8, a write of 5 is cut to 2; past the capacity
        // it is cut to 0.
        const qint64 room = std::max<qint64>(Capacity - Position(), 0);
        return TMemoryStream::Write(Buffer, std::min(Count, room));
    }
    qint64 Capacity;
};

// The message of the EFXError that AStatement raises, or "(none)".
#define FX_ERROR_MESSAGE(AStatement)                                                                                   \
    ([&]() -> std::string {                                                                                            \
        try {                                                                                                          \
            AStatement;                                                                                                \
        } catch (const EFXError &e) {                                                                                  \
            return e.what();                                                                                           \
        }                                                                                                              \
        return "(none)";                                                                                               \
    }())
