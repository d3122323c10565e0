/*
 * Shows a few texts of one match in a small modal window and returns when it is closed; the match
 * is only read.
 */
#include "station/forms/match_dialog_stand_in.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/court.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void ShowMatchDialogStandIn(QWidget *AOwner, const TMatch &AMatch)
{
    QDialog dialog(AOwner);
    dialog.setWindowTitle(QString::fromLatin1(MatchDialogStandInTitle));
    auto *layout = new QVBoxLayout(&dialog);
    // All the texts go into one arg call, which replaces the markers in a single pass, so a "%1"
    // inside a name is not taken for a marker.
    const QString text =
        QStringLiteral("%1 %2 %3\n%4\n%5\n%6 %7")
            .arg(AMatch.Draw() ? AMatch.Draw()->DrawName() : QString(), AMatch.RoundName, AMatch.MatchNrStr(),
                 AMatch.Team1(false, false, true), AMatch.Team2(false, false, true), AMatch.PlayTimeAsString(),
                 AMatch.Court() ? AMatch.Court()->Name : QString());
    layout->addWidget(new QLabel(text, &dialog));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // Close has the reject role in a QDialogButtonBox, so rejected is the signal it sends.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}
