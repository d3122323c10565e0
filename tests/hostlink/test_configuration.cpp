// The settings object, the daily log and the report-settings store, on a
// settings store and a data folder of the test's own.
#include "hostlink/log_files.h"
#include "state/configuration.h"
#include "state/report_settings.h"

#include "common/datetime.h"
#include "common/settings_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the user's settings store at a folder of the test's own.
class SettingsStore : public ::testing::Test {
protected:
    // QSettings::setPath works for the whole process and does not move objects that already exist,
    // so it has to run before a test creates its first store or calls Load. Both formats are
    // redirected because a store opened by organisation and application name uses the native one.
    // The folder is new for each test, so no test sees values another one saved.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Dir.path());
    }

    // Opens the application's store anew, to look at it beside the configuration object. QSettings
    // objects of one process that work on the same location share their values, so a change made
    // through one shows in the next.
    QSettings Store() { return QSettings(SettingsOrganisation(), SettingsApplication()); }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(SettingsStore, AnEmptyStoreLeavesTheDefaults)
{
    // With nothing stored, Load has nothing to assign, so the values checked below are those the
    // object was constructed with.
    TConfiguration c;
    c.Load();
    EXPECT_TRUE(c.FXServer.isEmpty());
    EXPECT_TRUE(c.ShowMatches);
    EXPECT_TRUE(c.ShowWeighIn);
    EXPECT_TRUE(c.WeightApprovedCheckbox);
    EXPECT_TRUE(c.JudoGoldenScore);
    EXPECT_FALSE(c.JudoShowCountry);
    EXPECT_FALSE(c.JudoShowDistrict);
    EXPECT_FALSE(c.JudoShowMatNr);
    EXPECT_EQ(c.JudoOpponentColor, 0);
    EXPECT_EQ(c.JudoSound, 0);
    EXPECT_EQ(c.JudoMatNr, 0);
    EXPECT_TRUE(c.JudoPauseScreen1.isEmpty());
    EXPECT_TRUE(c.JudoPauseScreen2.isEmpty());
    EXPECT_TRUE(c.JudoPauseText.isEmpty());
    // The run-only values and the fixed display defaults.
    EXPECT_EQ(c.NaamDisplay, 1);
    EXPECT_TRUE(c.ShowMatchFlags);
    EXPECT_TRUE(c.ShowMatchColors);
    EXPECT_EQ(c.ScoreSheetShading, 2);
    EXPECT_EQ(c.clWedstrijdBT, 0x0000FF);
}

TEST_F(SettingsStore, EveryValueRoundTripsUnderItsName)
{
    // Each stored value is set to something other than its default, so a value that Save or Load
    // left out would show up as the default after the round trip.
    TConfiguration saved;
    // The comma matters: in an INI file an unquoted comma separates the items of a list, and this
    // text must come back as one text. The backslashes, blanks and the dash in the texts below
    // test the escaping in the same way.
    saved.FXServer = QStringLiteral("host.example, hall 2");
    saved.ShowMatches = false;
    saved.ShowWeighIn = false;
    saved.WeightApprovedCheckbox = false;
    saved.JudoShowCountry = true;
    saved.JudoShowDistrict = true;
    saved.JudoOpponentColor = 1;
    saved.JudoPauseScreen1 = QStringLiteral("C:\\pics\\pause 1.jpg");
    saved.JudoPauseScreen2 = QStringLiteral("pause2.png");
    saved.JudoPauseText = QStringLiteral("Pause – back at 14:00");
    saved.JudoSound = 4;
    saved.JudoMatNr = 3;
    saved.JudoShowMatNr = true;
    saved.JudoGoldenScore = false;
    // Run-only values are never stored.
    saved.NaamDisplay = 3;
    saved.ShowMatchFlags = false;
    saved.ShowMatchColors = false;
    saved.Save();

    QSettings store = Store();
    // childKeys lists the keys at the top level only and promises no useful order, hence the
    // sorting on both sides. Comparing the whole list also proves that the three run-only values
    // were not written.
    QStringList keys = store.childKeys();
    keys.sort();
    QStringList expected{"FXServer",         "JudoGoldenScore",       "JudoMatNr",     "JudoOpponentColor",
                         "JudoPauseScreen1", "JudoPauseScreen2",      "JudoPauseText", "JudoShowCountry",
                         "JudoShowDistrict", "JudoShowMatNr",         "Judosound",     "ShowMatches",
                         "ShowWeighIn",      "WeightApprovedCheckbox"};
    expected.sort();
    EXPECT_EQ(keys, expected);
    // Booleans are the integers 1 and 0.
    EXPECT_EQ(store.value("ShowMatches").toString(), u"0");
    // The comparison is made on the text because a stored boolean would read back as "true", not
    // "1".
    EXPECT_EQ(store.value("JudoShowCountry").toString(), u"1");
    EXPECT_EQ(store.value("Judosound").toString(), u"4");

    TConfiguration loaded;
    loaded.Load();
    EXPECT_EQ(loaded.FXServer, saved.FXServer);
    EXPECT_FALSE(loaded.ShowMatches);
    EXPECT_FALSE(loaded.ShowWeighIn);
    EXPECT_FALSE(loaded.WeightApprovedCheckbox);
    EXPECT_TRUE(loaded.JudoShowCountry);
    EXPECT_TRUE(loaded.JudoShowDistrict);
    EXPECT_EQ(loaded.JudoOpponentColor, 1);
    EXPECT_EQ(loaded.JudoPauseScreen1, saved.JudoPauseScreen1);
    EXPECT_EQ(loaded.JudoPauseScreen2, saved.JudoPauseScreen2);
    EXPECT_EQ(loaded.JudoPauseText, saved.JudoPauseText);
    EXPECT_EQ(loaded.JudoSound, 4);
    EXPECT_EQ(loaded.JudoMatNr, 3);
    EXPECT_TRUE(loaded.JudoShowMatNr);
    EXPECT_FALSE(loaded.JudoGoldenScore);
    // The saved object had 3 here; the new one keeps its own 1, since nothing was stored to
    // replace it.
    EXPECT_EQ(loaded.NaamDisplay, 1);
    EXPECT_TRUE(loaded.ShowMatchFlags);
    EXPECT_TRUE(loaded.ShowMatchColors);
}

TEST_F(SettingsStore, TheSoundNumberIsReadAsJudoSoundAndRewrittenAsJudosound)
{
    {
        // The block ends this store object before Load runs, so the value has been handed on by
        // its destructor.
        QSettings store = Store();
        store.setValue("JudoSound", 5);
    }
    TConfiguration c;
    c.Load();
    EXPECT_EQ(c.JudoSound, 5);
    c.Save();
    QSettings store = Store();
    // Save has to remove the other spelling as well as write its own, or the store would hold two
    // sound numbers that could disagree. The second Load below shows that the spelling written by
    // Save is read too.
    EXPECT_FALSE(store.contains("JudoSound"));
    EXPECT_EQ(store.value("Judosound").toInt(), 5);
    TConfiguration again;
    again.Load();
    EXPECT_EQ(again.JudoSound, 5);
}

TEST_F(SettingsStore, AValueOfTheWrongKindIsSkippedAndTheRestIsRead)
{
    {
        QSettings store = Store();
        store.setValue("FXServer", QStringList{"a", "b"}); // a list, not a text
        store.setValue("ShowMatches", "yes");              // not an integer
        store.setValue("JudoSound", "loud");
        // Digits stored as text do count as an integer, so this gives 7, while "loud" and "yes"
        // leave the defaults in place.
        store.setValue("JudoMatNr", "7");
        store.setValue("JudoShowMatNr", 2); // any integer but 0 is true
        store.setValue("JudoGoldenScore", 0);
        // The number must be rejected, not cut down: its low 32 bits would give 1215752191,
        // whereas the expected value is the default 0.
        store.setValue("JudoOpponentColor", "99999999999"); // beyond 32 bits
    }
    TConfiguration c;
    c.Load();
    EXPECT_TRUE(c.FXServer.isEmpty());
    EXPECT_TRUE(c.ShowMatches);
    EXPECT_EQ(c.JudoSound, 0);
    EXPECT_EQ(c.JudoOpponentColor, 0);
    EXPECT_EQ(c.JudoMatNr, 7);
    EXPECT_TRUE(c.JudoShowMatNr);
    EXPECT_FALSE(c.JudoGoldenScore);
}

TEST_F(SettingsStore, LoadKeepsWhatIsNotStored)
{
    {
        QSettings store = Store();
        store.setValue("JudoMatNr", 2);
    }
    TConfiguration c;
    // Neither value is in the store, so Load must leave both alone. Load does not first reset the
    // object to its defaults.
    c.FXServer = QStringLiteral("set before");
    c.NaamDisplay = 4;
    c.Load();
    EXPECT_EQ(c.JudoMatNr, 2);
    EXPECT_EQ(c.FXServer, u"set before");
    EXPECT_EQ(c.NaamDisplay, 4);
}

TEST(Configuration, DefaultValuesResetsSevenJudoSettings)
{
    TConfiguration c;
    c.ShowMatches = c.ShowWeighIn = false;
    c.JudoShowDistrict = true;
    c.JudoOpponentColor = 1;
    c.JudoPauseScreen1 = c.JudoPauseScreen2 = QStringLiteral("x");
    c.JudoMatNr = 6;
    // This is not the same as a newly constructed object: DefaultValues turns JudoShowCountry on
    // and sets JudoSound to 1, where a new object has false and 0. The mat number is left as it
    // was, here 6.
    c.DefaultValues();
    EXPECT_TRUE(c.ShowMatches);
    EXPECT_TRUE(c.ShowWeighIn);
    EXPECT_TRUE(c.JudoShowCountry);
    EXPECT_FALSE(c.JudoShowDistrict);
    EXPECT_EQ(c.JudoOpponentColor, 0);
    EXPECT_TRUE(c.JudoPauseScreen1.isEmpty());
    EXPECT_TRUE(c.JudoPauseScreen2.isEmpty());
    EXPECT_EQ(c.JudoSound, 1);
    EXPECT_EQ(c.JudoMatNr, 6);
}

// ---------------------------------------------------------------------------
// The report-settings store

TEST_F(SettingsStore, ReportSettingsReadBackWhatWasStored)
{
    // Nothing is stored yet, so each read returns the default passed by its caller.
    EXPECT_EQ(ReadIntegerSetting(QStringLiteral("NrMatchCards"), 6), 6);
    EXPECT_FALSE(ReadBoolSetting(QStringLiteral("SettingMatchSignMatchNr"), false));
    EXPECT_EQ(ReadDateTimeSetting(QStringLiteral("ScoresheetTime2"), EncodeTime(23, 59)), EncodeTime(23, 59));

    WriteIntegerSetting(QStringLiteral("NrMatchCards"), 8);
    WriteBoolSetting(QStringLiteral("SettingMatchSignMatchNr"), true);
    WriteBoolSetting(QStringLiteral("ScoreSheetSkipPrinted"), false);
    const TDateTime time = EncodeTime(13, 45, 10, 5);
    WriteDateTimeSetting(QStringLiteral("ScoresheetTime1"), time);

    // Every default passed here differs from the value stored, so a read that fell back on it
    // would fail.
    EXPECT_EQ(ReadIntegerSetting(QStringLiteral("NrMatchCards"), 6), 8);
    EXPECT_TRUE(ReadBoolSetting(QStringLiteral("SettingMatchSignMatchNr"), false));
    EXPECT_FALSE(ReadBoolSetting(QStringLiteral("ScoreSheetSkipPrinted"), true));
    EXPECT_EQ(ReadDateTimeSetting(QStringLiteral("ScoresheetTime1"), 0), time);
    // A value of another kind gives the default.
    EXPECT_EQ(ReadIntegerSetting(QStringLiteral("ScoresheetTime1"), 6), 6);

    // They lie beside the fourteen values, not among them.
    QSettings store = Store();
    // childKeys would list a report setting written at the top level, where the configuration's
    // own values lie. The group keeps the two sets of names apart.
    EXPECT_TRUE(store.childKeys().isEmpty());
    EXPECT_EQ(store.childGroups(), QStringList{QStringLiteral("ReportSettings")});
}

// ---------------------------------------------------------------------------
// Log files

TEST(LogFiles, LineFormat)
{
    // One-digit parts and 42 milliseconds show the padding: the stamp has 09:05:03.042, so stamps
    // have a fixed width.
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 3, 42));
    EXPECT_EQ(LogStamp(when), u"2024/03/07 09:05:03.042");
    EXPECT_EQ(LogLine(when, QStringLiteral("Login OK")), u"2024/03/07 09:05:03.042: Login OK");
    EXPECT_EQ(LogLine(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)), QString()), u"2024/12/31 23:59:59.999: ");
}

TEST(LogFiles, LinesAreAppendedInUtf8AndKeepEveryLetter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("day.log"));
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 3, 42));
    const QString names = QStringLiteral("Set match on court Court 1 Müller – Åberg, Łukasz Węgrzyn");
    AppendLogLine(file, QStringLiteral("Fixtra Network Started"), when);
    AppendLogLine(file, names, when);
    AppendLogLine(file, QString(), when);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // The whole file is compared, which also proves that there is no byte-order mark, that each
    // line ends in CR LF, and that an empty message still gets a stamped line.
    EXPECT_EQ(bytes, QByteArray("2024/03/07 09:05:03.042: Fixtra Network Started\r\n") +
                         QStringLiteral("2024/03/07 09:05:03.042: ").toUtf8() + names.toUtf8() +
                         "\r\n2024/03/07 09:05:03.042: \r\n");
    // Read back, the names are whole.
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(names));
}

TEST(LogFiles, AMissingFolderLosesTheLineQuietly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // AppendLogLine does not create the folder. It has to return without an exception, here and
    // for the empty file name below.
    const QString file = dir.filePath(QStringLiteral("missing/day.log"));
    AppendLogLine(file, QStringLiteral("lost"));
    EXPECT_FALSE(QFileInfo::exists(file));
    AppendLogLine(QString(), QStringLiteral("lost"));
}

#ifdef Q_OS_UNIX
TEST(LogFiles, TheDailyLogLiesInTheCommonDataFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The end of the test relies on that to restore exactly what was there.
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QString expectedFolder = dir.path() + QStringLiteral("/Pelmora/Fixtra Network/");
    EXPECT_EQ(GetAppDataFolder(), expectedFolder);
    const TDailyLog log(QDate(2024, 3, 7));
    EXPECT_EQ(log.FileName(), expectedFolder + QStringLiteral("Log/20240307.log"));
    // Nothing has been written so far, so the Log folder exists before the first line needs it.
    EXPECT_TRUE(QFileInfo(expectedFolder + QStringLiteral("Log")).isDir());
    log.Write(ApplicationTitle() + QStringLiteral(" Started"));
    log.Write(ApplicationTitle() + QStringLiteral(" Stopped"));
    QFile in(log.FileName());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = in.readAll().split('\n');
    // Two lines that each end in a line feed split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(": Fixtra Network Started\r"));
    EXPECT_TRUE(lines[1].endsWith(": Fixtra Network Stopped\r"));
    // The time is that of the run, so only the length can be checked: 23 characters of stamp, 2 of
    // separator, 22 of message and the carriage return make 48.
    EXPECT_EQ(lines[0].size(), int(qstrlen("yyyy/mm/dd hh:nn:ss.zzz: Fixtra Network Started\r")));
    if (old.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old);
}
#endif
