/*
 * Lets the user choose the layout of the match cards and then shows the finished report. The
 * constructor fills the controls from the stored settings. On OK, accept writes them back, builds
 * a TqrMatchCards from them and previews it before the dialog closes. PrintMatchCards runs the
 * selection dialog first and lends its match list to this one, which keeps a bare pointer, so the
 * selection dialog has to outlive it.
 */
#include "reports/cards/match_cards_dialog.h"

#include "model/tournament/tournament.h"
#include "model/vocabulary/organisations.h"
#include "reports/cards/report_match_cards.h"
#include "reports/cards/select_matches.h"
#include "reports/core/report_preview.h"
#include "reports/printer_helpers.h"
#include "state/report_settings.h"
#include "views/common/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

} // namespace

TfrmMatchCards::TfrmMatchCards(TTournament &ATournament, QWidget *AParent) : QDialog(AParent), FTournament(ATournament)
{
    setWindowTitle(QStringLiteral("Match Cards"));
    auto *layout = new QVBoxLayout(this);
    auto *show = new QHBoxLayout;
    show->addWidget(new QLabel(QStringLiteral("Show:"), this));
    FShow = new QComboBox(this);
    show->addWidget(FShow, 1);
    layout->addLayout(show);
    FSix = new QRadioButton(QStringLiteral("6 per page"), this);
    FEight = new QRadioButton(QStringLiteral("8 per page"), this);
    FSix->setChecked(true);
    layout->addWidget(FSix);
    layout->addWidget(FEight);
    FShowMatchNr = new QCheckBox(QStringLiteral("Show matchnr"), this);
    layout->addWidget(FShowMatchNr);
    const TDialogButtons buttons = AddDialogButtons(this, layout, TDialogButtonSet::OkCancel);
    connect(buttons.Ok, &QPushButton::clicked, this, &TfrmMatchCards::accept);

    FShow->addItem(QStringLiteral("<None>"), 0);
    FShow->addItem(QStringLiteral("Country"), 1);
    if (FTournament.Organization == OrganisationCounties)
        FShow->addItem(QStringLiteral("County"), 2);
    else
        FShow->addItem(QStringLiteral("State"), 3);
    FShow->addItem(QStringLiteral("Club"), 4);
    // findData gives -1 when the stored code is not among the entries. With 3 (state) stored and a
    // counties tournament, which offers 2 instead, the box shows no entry, and accept then leaves
    // the setting and ScoreSheetInfo as they were.
    FShow->setCurrentIndex(FShow->findData(ReadIntegerSetting(QStringLiteral("ScoreSheetShow"), 0)));
    if (ReadIntegerSetting(QStringLiteral("NrMatchCards"), 6) == 8)
        FEight->setChecked(true);
    else
        FSix->setChecked(true);
    FShowMatchNr->setChecked(ReadBoolSetting(QStringLiteral("SettingMatchSignMatchNr"), false));
}

TfrmMatchCards::~TfrmMatchCards() = default;

void TfrmMatchCards::accept()
{
    WriteIntegerSetting(QStringLiteral("NrMatchCards"), FEight->isChecked() ? 8 : 6);
    if (FShow->currentIndex() >= 0) {
        const int code = FShow->currentData().toInt();
        WriteIntegerSetting(QStringLiteral("ScoreSheetShow"), code);
        FTournament.ScoreSheetInfo = code;
    }
    WriteBoolSetting(QStringLiteral("SettingMatchSignMatchNr"), FShowMatchNr->isChecked());

    auto report = std::make_unique<TqrMatchCards>();
    InitReportPrinter(report->Printer());
    report->ShowExtraInfo = FTournament.ScoreSheetInfo;
    report->GroupType = GroupType;
    report->NewPageAfterGroup = NewPageAfterGroup;
    // Six cards is the layout the report starts with, so eight alone needs a call. SetCardsPerPage
    // measures a quarter of the page body at the moment it is called, which is why the printer is
    // set up before it.
    if (FEight->isChecked())
        report->SetCardsPerPage(8);
    report->ShowMatchNr = FShowMatchNr->isChecked();
    if (MatchList)
        report->Init(*MatchList);
    if (OnPreview)
        OnPreview(*report);
    else
        PreviewReportModal(*report, this);
    // The report is destroyed here, so an OnPreview handler must not keep the reference it was
    // given.
    report.reset();
    QDialog::accept();
}

void PrintMatchCards(TTournament &ATournament, QWidget *AParent, const TImageList *AEventImages)
{
    TfrmSelectMatches selection(ATournament, AParent);
    selection.SetEventStatusImages(AEventImages);
    if (selection.exec() != QDialog::Accepted)
        return;
    // Stays alive until the function returns and so spans options.exec(), inside which accept
    // opens the preview.
    TPreviewExportsHidden hidden;
    TfrmMatchCards options(ATournament, AParent);
    options.GroupType = selection.SortOrder;
    options.NewPageAfterGroup = selection.NewPage;
    options.Init(selection.MatchList);
    options.exec();
}
