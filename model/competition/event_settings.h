#pragma once
// TEventSettings: the planned draw structure of one event (main draw,
// consolation and play-offs, qualifying and pre-qualifying draws, links
// between the stages, a few layout values). A plain object of whoever plans
// the event, not a record of the tournament; the event's match estimate
// reads it (TEvent::CalculateMatches) and its main values travel as a short
// comma text (CommaText). Values that no rule of the model reads are
// carried for the code that fills them.

#include <QString>

#include <memory>

class TDrawSettings;
class TStage;
class TTournament;

class TEventSettings {
public:
    explicit TEventSettings(TTournament *tournament = nullptr);
    ~TEventSettings();
    TEventSettings(const TEventSettings &) = delete;
    TEventSettings &operator=(const TEventSettings &) = delete;

    // Consolation kind: 0 none, 1 first round, 2 first match, 3 full
    // feed-in, 4 custom, 5 triple plate, 6 repechage of the semi-finalists,
    // 7 repechage of all rounds.
    int Consolation = 0;
    // Kind of qualifying draw: the estimate counts 1 as a knock-out per
    // group, 2 as a pool per group and 6 as a draw played down to
    // QualificationEndSize.
    int QualificationType = 0;
    // Players per qualifying group, and the number of groups.
    int QualificationSize = 8;
    int NumQualifications = 0;
    int MainDrawType = 1;
    int MainDrawSize = 32;
    int Columns = 0;
    int Header = 0;
    QString MainDrawName;
    QString QualificationName;
    bool Numbers = false;
    int ConsolationPlayOffSize = 0;
    int MainDrawEndSize = 0;
    bool LinkBestNr3 = false;
    bool LinkBestNr2 = false;
    int PreQualificationType = 0;
    int PreQualificationSize = 4;
    int NumPreQualifications = 0;
    int LastFeedInRound = 0;
    int PlayOffSize = 0;
    // Number of main draws (pools).
    int NumMainDraws = 1;
    int Footer = 0;
    // Break between two matches, in seconds.
    int MatchBreak = 0;
    int SelectedMainDrawSize = 0;
    int SelectedDrawStructure = 0;
    // Number of qualifiers.
    int QualificationEndSize = 0;
    int MainDrawRounds = 0;
    TStage *PreQualificationStage = nullptr;
    TStage *QualificationStage = nullptr;
    TStage *MainDrawStage = nullptr;
    // 1 or 2; set when the comma text is written.
    int NumLinks = 1;
    int MainDrawPosition = 1;
    bool SetupLinks = true;
    bool ExtraPlayoffs = false;
    bool ExtraPlayoffsOtherStage = false;

    // The per-draw settings; owned.
    TDrawSettings &Draws() const { return *FDraws; }

    // MainDrawType, MainDrawSize, Consolation, PlayOffSize,
    // ConsolationPlayOffSize, QualificationType, NumQualifications and
    // QualificationSize as decimal numbers joined by commas ("1,32,0,0,0,0,0,8").
    QString CommaText() const;
    // Reads the eight values back by position (items separated by commas or
    // blanks outside double quotes); a missing, empty or non-numeric item
    // gives its default (1, 32, then 0). Then NumLinks is 1 when twice
    // NumQualifications exceeds MainDrawSize, else 2. Nothing else changes.
    void SetCommaText(const QString &text);

private:
    std::unique_ptr<TDrawSettings> FDraws;
};
