#pragma once
// The station's one road to the operator for messages and questions: the
// message dialog with its icon and buttons. Tests (and anything that must
// not block) install their own handlers; unset, Qt's message boxes are
// shown with the application's title as caption.

#include <QString>
#include <functional>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

struct TStationMessages {
    // A message with one OK button.
    std::function<void(TMsgDlgType type, const QString &text)> ShowMessage;
    // A question with Yes and No; true for Yes.
    std::function<bool(TMsgDlgType type, const QString &text)> AskYesNo;
};

TStationMessages &StationMessages();
void ShowStationMessage(TMsgDlgType type, const QString &text);
bool AskStationQuestion(TMsgDlgType type, const QString &text);
