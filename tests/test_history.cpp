/*
 * Exercises the saved list of readings against a preferences store, through adding, loading,
 * removing, clearing and restoring, and then the display of a reading's time in India. Most tests
 * give History an in-memory store, whose raw contents they compare with the list and whose writes
 * they can make fail; the restart test reopens a JSON file instead. The operations are
 * asynchronous, so each is waited for before its outcome is checked. Newest first is the order
 * throughout, both in memory and in the stored text.
 */
#include "i18n/i18n.h"
#include "store/history.h"
#include "test_app.h"
#include "utils/preferences.h"

#include "json_compare.h"
#include <algorithm>
#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <limits>

#include <QTest>

using namespace elvane;
using namespace elvane::testing;

namespace {

// The number goes into both the question and "zeta", so a test can recognise a reading in the list
// as well as in the stored text. Two calls with one number give equal content in separate casts.
CastPtr castNumber(int n)
{
    // Keys deliberately out of alphabetical order: the stored form must keep them as they are.
    return Cast::ramal(Json {
        { "question", "Q" + std::to_string(n) }, { "topic", "General" }, { "zeta", n }, { "alpha", true } });
}

QString stored(const PreferencesStore& preferences)
{
    return preferences.text(History::kKey).value_or("<none>");
}

// The texts kept aside under backup keys.
QStringList backups(const MemoryPreferences& preferences)
{
    QStringList found;
    for (const auto& key : preferences.keys()) {
        // The dereference below relies on a backup being kept as text, even when the value set
        // aside was not one.
        if (key.startsWith(History::kBackupKeyPrefix))
            found << *preferences.text(key);
    }
    return found;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void keepsTheNewestSixty()
    {
        MemoryPreferences preferences;
        History history(&preferences);
        QSignalSpy changed(&history, &History::changed);
        SavedReadingPtr first;
        for (int i = 1; i <= 61; ++i) {
            auto entry = QCoro::waitFor(history.add("ramal", castNumber(i)));
            if (i == 1)
                first = entry;
        }
        // One signal for each add, including the 61st, which also pushes out the oldest entry.
        QCOMPARE(changed.count(), 61);
        QCOMPARE(history.count(), 60);
        QCOMPARE_JSON(history.readings().front()->cast->json()["zeta"], Json(61));
        // Sixty entries from 61 down to 2 remain, so reading 1 is the one dropped.
        QCOMPARE_JSON(history.readings().back()->cast->json()["zeta"], Json(2));
        QVERIFY(!history.readings().contains(first));
        // The limit holds for the saved text too, not just for the list in memory.
        QCOMPARE(Json::parse(stored(preferences).toStdString()).size(), size_t(60));
    }

    void restartRestoresOrderTimesAndKeyOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        QList<SavedReadingPtr> before;
        {
            // The inner block ends the first store and history before the file is opened again, so
            // what the second pair shows can only have come from disk.
            JsonFilePreferences preferences(path);
            History history(&preferences);
            QCoro::waitFor(history.add("ramal", castNumber(1)));
            QCoro::waitFor(history.add("tarot", Cast::tarot(castNumber(2)->json())));
            // The list is copied out because its History is gone by the time the entries are
            // compared.
            before = history.readings();
        }
        JsonFilePreferences preferences(path);
        History history(&preferences);
        QSignalSpy changed(&history, &History::changed);
        QCoro::waitFor(history.load());
        // Loading announces the whole list once, not entry by entry.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(history.count(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(history.readings()[i]->kind, before[i]->kind);
            QCOMPARE(history.readings()[i]->at, before[i]->at);
            // Comparing the dumped text makes the order of the keys count as well as their values.
            QCOMPARE(history.readings()[i]->cast->json().dump(), before[i]->cast->json().dump());
        }
        const QString storedEntry = QString::fromStdString(history.readings()[0]->toJson().dump());
        // The tarot reading was added last, so it is at index 0; its own fields must also keep
        // their order, kind before at.
        QVERIFY2(storedEntry.startsWith(R"({"kind":"tarot","at":)"), qPrintable(storedEntry));
    }

    // A stored value that cannot be read, wholly or in part, is kept under a backup key at load
    // (so the notice can say where) and never overwritten before; what could be read loads.
    void unreadableStoreIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("value"); // the stored value as JSON
        QTest::addColumn<int>("loaded");
        // Wraps the raw text as a JSON string, quotes and escapes included, because the test
        // parses the column and a store normally holds the list as text.
        auto text = [](const char* stored) { return QByteArray::fromStdString(Json(stored).dump()); };
        QTest::newRow("not json") << text("[{\"kind\":") << 0;
        QTest::newRow("not a list") << text(R"({"kind": "ramal"})") << 0;
        // There are 100,001 opening brackets and no closing one. Loading must turn this down
        // without exhausting the stack on the nesting.
        QTest::newRow("nested 100,000 deep") << text(std::string(100001, '[').c_str()) << 0;
        // A time has to be a number: "1" in quotes is not converted, and the entry is refused.
        QTest::newRow("only entry has a text at")
            << text(R"([{"kind": "ramal", "at": "1", "cast": {}}])") << 0;
        // The first and last entries load. The second has a list for its cast and the third is a
        // bare 7, so two of four are left, and the loss of the others still calls for a backup.
        QTest::newRow("one broken among sound ones")
            << text(R"([{"kind": "ramal", "at": 5, "cast": {"q": 1}}, {"kind": "tarot", "at": 4, "cast": []},
                  7, {"kind": "tarot", "at": 3, "cast": {"q": 3}}])")
            << 2;
        // The first time is the largest signed 64-bit integer, far past the last one allowed. The
        // second entry lacks a kind but still loads, giving 1.
        QTest::newRow("at past the year 9999")
            << text(R"([{"kind": "ramal", "at": 9223372036854775807, "cast": {}}, {"at": 1, "cast": {}}])")
            << 1;
        QTest::newRow("at before 1970") << text(R"([{"kind": "ramal", "at": -1, "cast": {}}])") << 0;
        // Such a number is held as a floating-point value, and converting it to an integer it
        // doesn't fit is undefined in C++, so the range has to be checked first.
        QTest::newRow("at far beyond any integer")
            << text(R"([{"kind": "ramal", "at": 1e300, "cast": {}}])") << 0;
        // This is 2^64 - 1, which fits an unsigned integer only; forced into a signed one it would
        // turn into -1.
        QTest::newRow("at beyond any signed integer")
            << text(R"([{"kind": "ramal", "at": 18446744073709551615, "cast": {}}])") << 0;
        // The list itself would be sound, but it is stored as JSON rather than as text holding
        // JSON, so nothing is loaded from it.
        QTest::newRow("a list instead of a text")
            << QByteArray(R"([{"kind": "ramal", "at": 1, "cast": {}}])") << 0;
        QTest::newRow("a number instead of a text") << QByteArray("12") << 0;
    }

    void unreadableStoreIsKeptAside()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, loaded);
        const Json storedValue = Json::parse(value.toStdString());
        // What the backup holds: a text as it is, any other value as its JSON.
        const QString kept
            = storedValue.is_string() ? qtext(storedValue.get<std::string>()) : qtext(storedValue.dump());
        MemoryPreferences preferences;
        // The value is in place before the history is built, as it would be at a program start.
        preferences.setJson(History::kKey, storedValue);
        History history(&preferences);
        QSignalSpy keptAside(&history, &History::keptAside);
        QCoro::waitFor(history.load());
        QCOMPARE(history.count(), loaded);
        // Loading only copies the bad value aside; the original stays until the next save replaces
        // it.
        QCOMPARE(preferences.json(History::kKey), std::optional(storedValue.dump())); // itself unchanged
        QCOMPARE(backups(preferences), QStringList { kept });
        QCOMPARE(keptAside.count(), 1);
        QVERIFY(keptAside.front().front().toString().startsWith(History::kBackupKeyPrefix));
        // The key stays available after the signal, for anyone who was not connected during the
        // load.
        QCOMPARE(history.keptAsideKey(), keptAside.front().front().toString());

        QCoro::waitFor(history.add("ramal", castNumber(9)));
        const Json now = Json::parse(stored(preferences).toStdString());
        // With the backup made, the add may write over the old value: the entries that loaded plus
        // the new one, which comes first.
        QCOMPARE(int(now.size()), loaded + 1);
        QCOMPARE_JSON(now[0]["cast"]["zeta"], Json(9));
        QCOMPARE(backups(preferences), QStringList { kept }); // set aside once only
    }

    // A store that refuses the backup refuses the overwrite too: the unreadable value stays.
    void noSaveWithoutTheBackup()
    {
        MemoryPreferences preferences;
        preferences.setText(History::kKey, "[broken");
        // Set only after the broken text is in, since the seeding is itself a write.
        preferences.failWrites = true;
        History history(&preferences);
        QSignalSpy keptAside(&history, &History::keptAside);
        QCoro::waitFor(history.load());
        QCoro::waitFor(history.add("ramal", castNumber(1)));
        // The reading still joins the list in memory, although neither the backup nor the save
        // went through.
        QCOMPARE(history.count(), 1);
        QCOMPARE(keptAside.count(), 0);
        QCOMPARE(stored(preferences), QString("[broken"));
        preferences.failWrites = false;
        // This add tries the backup again. Now it succeeds, so the save follows and carries both
        // readings, including the one that could not be saved before.
        QCoro::waitFor(history.add("ramal", castNumber(2)));
        QCOMPARE(backups(preferences), QStringList { "[broken" });
        QCOMPARE(Json::parse(stored(preferences).toStdString()).size(), size_t(2));
    }

    void soundStoreMakesNoBackup()
    {
        MemoryPreferences preferences;
        // Odd but acceptable values: a number as kind, a fractional time, a missing kind, and
        // times at both ends of the allowed range. None of them counts as damage.
        preferences.setText(History::kKey,
            R"([{"kind": 7, "at": 1.9, "cast": {"q": 1}}, {"at": 0, "cast": {}},
                {"kind": "tarot", "at": 253402280999999, "cast": {}}])");
        History history(&preferences);
        QSignalSpy keptAside(&history, &History::keptAside);
        QCoro::waitFor(history.load());
        QCOMPARE(history.count(), 3);
        // A kind that is not text is taken as its JSON form, so 7 becomes "7" and a missing one,
        // below, becomes "null".
        QCOMPARE(history.readings()[0]->kind, QString("7"));
        // The fraction is cut off, not rounded: 1.9 becomes 1.
        QCOMPARE(history.readings()[0]->at, qint64(1));
        QCOMPARE(history.readings()[1]->at, qint64(0));
        QCOMPARE(history.readings()[1]->kind, QString("null"));
        // The last millisecond of 9999 by Indian time, 5 h 30 min ahead of UTC: 253402300799999 -
        // 19800000 = 253402280999999.
        QCOMPARE(history.readings()[2]->at, kLatestReadingAt);
        QCOMPARE(keptAside.count(), 0);
        QCoro::waitFor(history.clear());
        QVERIFY(backups(preferences).isEmpty());
        // Clearing saves an empty list and leaves the key in place.
        QCOMPARE(stored(preferences), QString("[]"));
    }

    void removeGoesByIdentity()
    {
        MemoryPreferences preferences;
        History history(&preferences);
        // Both readings have the same content, so a removal that compared values could take the
        // wrong one.
        auto older = QCoro::waitFor(history.add("ramal", castNumber(1)));
        auto newer = QCoro::waitFor(history.add("ramal", castNumber(1)));
        QSignalSpy changed(&history, &History::changed);
        QCoro::waitFor(history.remove(older));
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.readings().front(), newer);

        // Removing an entry that is not there still notifies and saves.
        const int writes = preferences.writes;
        QCoro::waitFor(history.remove(older));
        // One signal came from the real removal and one from the repeat; the spy was set up after
        // the two adds.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(preferences.writes, writes + 1);
        QCOMPARE(history.count(), 1);
    }

    // Undo of a delete or a clear: the same entries, with their own times, back in their places.
    void restorePutsEntriesBackInTheirPlaces()
    {
        MemoryPreferences preferences;
        History history(&preferences);
        // Each new entry is put in front, so this list mirrors the expected order: index 0 is Q4
        // and index 3 is Q1.
        QList<SavedReadingPtr> made;
        for (int i = 1; i <= 4; ++i)
            made.prepend(QCoro::waitFor(history.add("ramal", castNumber(i))));
        // Times to tell them apart whatever the clock did: 4 is the newest.
        for (int i = 0; i < 4; ++i)
            const_cast<SavedReading&>(*made[i]).at = 1000 - i;

        QCoro::waitFor(history.remove(made[2]));
        QCoro::waitFor(history.remove(made[0]));
        // Q3 and Q1 are left, with times 999 and 997. Q2 at 998 must go between them and Q4 at
        // 1000 ahead of them, whatever order they are handed over in.
        QCoro::waitFor(history.restore({ made[2], made[0] }));
        QCOMPARE(history.readings(), made);
        // ...and stored again in that order.
        const QString storedNow = stored(preferences);
        // A question that is not found gives -1. As the first place must be at least 0 and the
        // places must rise, a missing one fails the check too.
        QList<qsizetype> places;
        for (const char* question : { "\"Q4\"", "\"Q3\"", "\"Q2\"", "\"Q1\"" })
            places.append(storedNow.indexOf(QLatin1String(question)));
        QVERIFY2(places[0] >= 0 && std::is_sorted(places.cbegin(), places.cend()), qPrintable(storedNow));

        // A clear undone after a new reading: the new one stays first, the old ones follow it.
        QCoro::waitFor(history.clear());
        auto newest = QCoro::waitFor(history.add("tarot", Cast::tarot(castNumber(9)->json())));
        // 2000 is later than the 1000 of Q4, so the times alone decide that this reading stays in
        // front.
        const_cast<SavedReading&>(*newest).at = 2000;
        QCoro::waitFor(history.restore(made));
        QCOMPARE(history.readings(), QList<SavedReadingPtr> { newest } + made);
        // Restoring what is there already changes nothing.
        QCoro::waitFor(history.restore(made));
        // Four old readings and one new one: the second restore added no duplicates.
        QCOMPARE(history.count(), 5);
    }

    void restoreKeepsTheNewestSixty()
    {
        MemoryPreferences preferences;
        History history(&preferences);
        QList<SavedReadingPtr> old;
        for (int i = 0; i < 3; ++i)
            old << QCoro::waitFor(history.add("ramal", castNumber(i)));
        for (int i = 0; i < 3; ++i)
            const_cast<SavedReading&>(*old[i]).at = i; // older than anything added below
        QCoro::waitFor(history.clear());
        // With 59 new readings there is room for just one of the three old ones, whose times are
        // 0, 1 and 2.
        for (int i = 0; i < 59; ++i)
            QCoro::waitFor(history.add("ramal", castNumber(100 + i)));
        QCoro::waitFor(history.restore(old));
        QCOMPARE(history.count(), 60);
        QCOMPARE(history.readings().back(), old[2]); // the newest of the old ones fits, the others go
    }

    void failedSaveKeepsTheListInMemory()
    {
        MemoryPreferences preferences;
        preferences.failWrites = true;
        History history(&preferences);
        QCoro::waitFor(history.add("tarot", Cast::tarot(castNumber(1)->json())));
        QCOMPARE(history.count(), 1);
        // The refused save leaves no value at all under the key, not an empty list.
        QCOMPARE(preferences.text(History::kKey), std::nullopt);
    }

    void addStampsTheCurrentTime()
    {
        MemoryPreferences preferences;
        History history(&preferences);
        // The clock is read before and after the add, so the stamp is tested against a range and
        // not an exact moment.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        auto entry = QCoro::waitFor(history.add("tarot", Cast::tarot(castNumber(1)->json())));
        QVERIFY(entry->at >= before && entry->at <= QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(entry->kind, QString("tarot"));
    }

    void fmtIstShowsIndiaTime_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QString>("text");
        // India is 5 hours 30 minutes ahead of UTC, so time zero already reads 05:30.
        QTest::newRow("epoch") << qint64(0) << "1 Jan 1970, 05:30";
        // 18:40 plus 5:30 is 00:10 the next day, which here moves the day, the month and the year
        // together.
        QTest::newRow("18:40 UTC on 31 December")
            << QDateTime(QDate(2025, 12, 31), QTime(18, 40), Qt::UTC).toMSecsSinceEpoch()
            << "1 Jan 2026, 00:10";
        // 03:35:59 UTC is 09:05:59 in India. The seconds are dropped, not rounded up, and the hour
        // gets a leading zero while the day does not.
        QTest::newRow("09:05 in India")
            << QDateTime(QDate(2026, 3, 9), QTime(3, 35, 59), Qt::UTC).toMSecsSinceEpoch()
            << "9 Mar 2026, 09:05";
        QTest::newRow("the last moment of 9999") << kLatestReadingAt << "31 Dec 9999, 23:59";
        // Times no loaded reading has are held to the same years, without overflow.
        QTest::newRow("largest integer") << std::numeric_limits<qint64>::max() << "31 Dec 9999, 23:59";
        // Held to time zero, the smallest integer reads the same as the epoch row. The largest
        // must be limited before the 5:30 is added, or the sum would overflow.
        QTest::newRow("smallest integer") << std::numeric_limits<qint64>::min() << "1 Jan 1970, 05:30";
    }

    void fmtIstShowsIndiaTime()
    {
        QFETCH(qint64, at);
        QFETCH(QString, text);
        TestApp app({ .loadData = false }); // English
        QCOMPARE(fmtIst(at), text);
    }
};

// Nothing is drawn here, so a core application without a display is enough; waiting on the
// asynchronous calls still needs its event loop.
QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
