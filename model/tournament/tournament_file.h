#pragma once
// TTournamentFile: a file stored with the tournament, its content held in
// memory; and its collection TTournamentFiles.

#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>
#include <memory>

class QBuffer;

class TTournamentFile : public TRecord {
public:
    TTournamentFile();
    ~TTournamentFile();

    int ID = -1;
    QString FileName;
    TDateTime FileDate = 0;
    int FileType = 0;
    // In bytes.
    int FileSize = 0;
    int Tag = 0;
    // The file's content, or null; owned by the record.
    std::unique_ptr<QBuffer> Stream;

    // Fires OnSaveTournamentFile.
    void Save();
    // Fires OnDeleteTournamentFile and frees the record with its content.
    void Delete();
};

class TTournamentFiles : public TRecordCollection<TTournamentFile> {
public:
    using TRecordCollection<TTournamentFile>::TRecordCollection;
};
