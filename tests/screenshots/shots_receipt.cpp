// The sample receipt of docs/reports/: the receipts of the receipt
// sample's four players, exported through the preview's "Export PDF".

#include "screenshots/shots.h"

#include "reports/receipt/report_receipt.h"
#include "reports/receipt_sample.h"

#include "common/datetime.h"
#include "hostlink/log_files.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "platform/program_helpers.h"

#include <QDir>

bool ReceiptReports(const QDir &AReports)
{
    TReceiptSample sample;
    TTournament *previous = CurrentTournament;
    CurrentTournament = &sample.Tournament;
    // The station's own title, as the station sets it.
    const QString title = GetApplicationTitle();
    SetApplicationTitle(ApplicationTitle());
    TqrReceipt report(&sample.Tournament);
    // Printed at the desk on the first morning, the same on every run.
    if (sample.Tournament.TournamentDays->Count() > 0)
        report.PrintTime = ToQDateTime(sample.Tournament.TournamentDays->Items(0)->Date + EncodeTime(9, 41, 27));
    report.Init(&sample.Players);
    const bool ok = ExportThroughPreview(report, AReports, "receipt.pdf");
    SetApplicationTitle(title);
    CurrentTournament = previous;
    return ok;
}
