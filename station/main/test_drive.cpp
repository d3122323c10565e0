/*
 * Turns bytes arriving on standard input into actions on the program's live widgets. A socket
 * notifier wakes the reader, which collects bytes until a line is complete and posts that line to
 * the event loop as a command of its own. The command then looks up its target by name among the
 * widgets existing at that moment, acts on it and prints its answer. Nothing is remembered between
 * commands except the bytes of an unfinished line.
 */
#include "station/main/test_drive.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// A button's or action's text as a name: without its accelerator mark
// and a trailing ellipsis.
QString PlainText(QString AText)
{
    // Marks go first, then the dots: "&Open..." becomes "Open".
    AText.remove(QLatin1Char('&'));
    if (AText.endsWith(QLatin1String("...")))
        AText.chop(3);
    return AText;
}

bool Named(const QObject *AObject, const QString &AText, const QString &AName)
{
    // The object name must match exactly, while the text is compared in its plain form. A widget
    // without text can be found by object name only.
    return AObject->objectName() == AName || (!AText.isEmpty() && PlainText(AText) == AName);
}

template <typename T>
T *VisibleWidget(const QString &AName)
{
    // Hidden widgets of the same name are passed over, so a name may recur in windows that are not
    // showing.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *typed = qobject_cast<T *>(widget); typed && typed->isVisible() && typed->objectName() == AName)
            return typed;
    return nullptr;
}

} // namespace

bool TTestDrive::Enabled()
{
    // Only the exact value "1" counts; "true" or "yes" leave the drive off.
    return qgetenv("FXNETWORK_TEST_DRIVE") == "1";
}

TTestDrive::TTestDrive(QMainWindow &AMainWindow, std::function<int()> AListeningPort)
    : FMainWindow(AMainWindow), FListeningPort(std::move(AListeningPort))
{
    // Owned by this object, so the watching ends when the drive is destroyed.
    FNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { ReadInput(); });
}

TTestDrive::~TTestDrive() = default;

void TTestDrive::ReadInput()
{
    char buffer[4096];
    // One read per activation: the notifier fires again while input remains, and a second read
    // here could block the main thread.
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // At the end of input the descriptor stays readable, so an enabled notifier would fire without
    // pause.
    if (count <= 0) {
        // The end of the input (or an error): nothing more to read.
        FNotifier->setEnabled(false);
        return;
    }
    FPending.append(buffer, count);
    // A read may end mid-line or hold several lines. After "port\nclo" the command "port" is
    // posted and "clo" waits for its rest. Decoding whole lines only keeps a UTF-8 character split
    // between two reads intact.
    for (qsizetype end = FPending.indexOf('\n'); end >= 0; end = FPending.indexOf('\n')) {
        const QString line = QString::fromUtf8(FPending.left(end)).trimmed();
        FPending.remove(0, end + 1);
        if (line.isEmpty())
            continue;
        // Outside the notifier's call: a command that opens a modal dialog
        // runs its loop there, and the next commands are read inside it.
        QTimer::singleShot(0, this, [this, line] { Run(line); });
    }
}

void TTestDrive::Answer(const QString &AText)
{
    std::fprintf(stdout, "%s\n", AText.toUtf8().constData());
    // Output to a pipe is buffered in blocks, so without the flush the test program could wait for
    // an answer still held here.
    std::fflush(stdout);
}

void TTestDrive::Run(const QString &ALine)
{
    const QString command = ALine.section(QLatin1Char(' '), 0, 0);
    // Everything after the first space, so names and texts may contain spaces themselves.
    const QString rest = ALine.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("click")) {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *button = qobject_cast<QAbstractButton *>(widget);
            if (button && button->isVisible() && button->isEnabled() && Named(button, button->text(), rest)) {
                // Answered before the click, because a click that opens a modal dialog returns
                // only when that dialog closes.
                Answer(QStringLiteral("ok click ") + rest);
                button->click();
                return;
            }
        }
        // Reached only when no button matched. Actions need to be enabled but not visible, so a
        // closed menu's entry can be triggered.
        for (QWidget *widget : QApplication::topLevelWidgets())
            for (QAction *action : widget->findChildren<QAction *>())
                if (action->isEnabled() && Named(action, action->text(), rest)) {
                    Answer(QStringLiteral("ok click ") + rest);
                    action->trigger();
                    return;
                }
        Answer(QStringLiteral("error no button or action ") + rest);
    } else if (command == QLatin1String("type")) {
        const QString name = rest.section(QLatin1Char(' '), 0, 0);
        QLineEdit *edit = VisibleWidget<QLineEdit>(name);
        if (!edit) {
            Answer(QStringLiteral("error no line edit ") + name);
            return;
        }
        // "type NAME" without a text clears the edit.
        edit->setText(rest.section(QLatin1Char(' '), 1));
        Answer(QStringLiteral("ok type ") + name);
    } else if (command == QLatin1String("select")) {
        const QString name = rest.section(QLatin1Char(' '), 0, 0);
        bool isRow = false;
        const int row = rest.section(QLatin1Char(' '), 1, 1).toInt(&isRow);
        QAbstractItemView *view = VisibleWidget<QAbstractItemView>(name);
        // A missing or non-numeric row leaves isRow false. With 3 rows, 0 to 2 pass and 3 is
        // refused.
        if (!view || !view->model() || !isRow || row < 0 || row >= view->model()->rowCount()) {
            Answer(QStringLiteral("error no row ") + rest);
            return;
        }
        const QModelIndex index = view->model()->index(row, 0);
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Answer(QStringLiteral("ok select ") + rest);
    } else if (command == QLatin1String("numbers")) {
        // A half as the C library writes it (what goes into files) and as
        // the toolkit's locale shows it (what the screen shows).
        char half[16];
        std::snprintf(half, sizeof half, "%.1f", 0.5);
        Answer(QStringLiteral("ok numbers %1 %2").arg(QString::fromLatin1(half), QLocale().toString(0.5, 'f', 1)));
    } else if (command == QLatin1String("port")) {
        Answer(QStringLiteral("ok port %1").arg(FListeningPort ? FListeningPort() : 0));
    } else if (command == QLatin1String("close")) {
        Answer(QStringLiteral("ok close"));
        // Innermost first: each reject ends its dialog's loop.
        QList<QPointer<QDialog>> dialogs;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialogs.append(dialog);
        for (const QPointer<QDialog> &dialog : std::as_const(dialogs))
            if (dialog)
                dialog->reject();
        // Posted, so that the close runs in a later turn of the event loop, after this command has
        // returned.
        QTimer::singleShot(0, &FMainWindow, [this] { FMainWindow.close(); });
    } else {
        Answer(QStringLiteral("error unknown command ") + command);
    }
}
