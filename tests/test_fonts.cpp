// The bundled icon font: registered under a name of its own, so an installed copy of the same
// font is never matched in its place, and its ligatures still draw one icon a name.

#include "main.h"
#include "utils/assets.h"
#include "utils/font_family.h"
#include "utils/font_warm_up.h"
#include "utils/icon_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>
#include <QtEndian>

using namespace elvane;

namespace {

// An asset that cannot be read gives an empty array, so a caller has to rule that out before it
// draws conclusions from the bytes.
QByteArray bundledFont()
{
    return ResourceAssets()
        .read(QStringLiteral("assets/fonts/MaterialIcons-Regular.ttf"))
        .value_or(QByteArray());
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once ahead of the other slots, so both calls are done before
    // iconFontFamily() is first asked.
    void initTestCase()
    {
        startReadingFontConfiguration(); // as the program does, before anything else
        prepareToolkit();
    }

    void iconFontIsRegisteredUnderItsOwnName()
    {
        const QString family = iconFontFamily();
        QVERIFY(QFontDatabase::families().contains(family));
        QFont font(family);
        font.setPixelSize(24);
        // QFontInfo tells which font was really matched, while QFont::family() would only repeat
        // the request. A silent fallback would therefore show up here.
        QCOMPARE(QFontInfo(font).family(), family);
        // A ligature is one icon, one em wide, however long its name.
        QCOMPARE(QFontMetricsF(font).horizontalAdvance(QStringLiteral("auto_awesome")), 24.0);
        // Five letters here against twelve characters above, yet the same 24 pixels: the width
        // cannot come from separate glyphs.
        QCOMPARE(QFontMetricsF(font).horizontalAdvance(QStringLiteral("check")), 24.0);
    }

    void renamingChangesOnlyTheFamilyName()
    {
        const QByteArray original = bundledFont();
        QVERIFY(!original.isEmpty());
        // Both names are 14 characters long, so the new one fits exactly where the old one was and
        // the size stays the same.
        const QByteArray renamed = withFamilyRenamed(original, "Material Icons", "Renamed Icons!");
        QCOMPARE(renamed.size(), original.size());
        QVERIFY(renamed != original);
        // Registering returns -1 for data Qt cannot load, so a valid id shows that the edited font
        // still parses.
        const int id = QFontDatabase::addApplicationFontFromData(renamed);
        QVERIFY(id >= 0);
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList { "Renamed Icons!" });
        QVERIFY(QFontDatabase::removeApplicationFont(id));
    }

    void bytesThatAreNoSoundFontComeBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("to");
        const QByteArray font = bundledFont();
        QByteArray hugeTableCount = font;
        // The table count is the big-endian 16-bit number at byte 4. A count of 65,535 claims a
        // directory of 65,535 * 16 = 1,048,560 bytes.
        qToBigEndian<quint16>(0xFFFF, hugeTableCount.data() + 4);
        QByteArray nameTableOutside = font;
        const char* bytes = font.constData();
        // Table records start at byte 12 and take 16 bytes each, with the tag first and the
        // table's offset 8 bytes in. The loop reads the untouched font and writes to the copy.
        for (int table = 0; table < qFromBigEndian<quint16>(bytes + 4); ++table) {
            if (QByteArrayView(bytes + 12 + table * 16, 4) == "name")
                qToBigEndian<quint32>(quint32(font.size()), nameTableOutside.data() + 12 + table * 16 + 8);
        }
        QTest::newRow("empty") << QByteArray() << QByteArray("Elvane Symbols");
        // The explicit length keeps the bytes after the embedded zero; without it the array would
        // end after "OTTO".
        QTest::newRow("shorter than a header") << QByteArray("OTTO\0\1", 6) << QByteArray("Elvane Symbols");
        QTest::newRow("more tables than bytes") << hugeTableCount << QByteArray("Elvane Symbols");
        QTest::newRow("name table past the end") << nameTableOutside << QByteArray("Elvane Symbols");
        // Here the font is intact and only the name is at fault, 5 characters for 14. The other
        // rows use a 14-character name, so their bytes alone must cause the refusal.
        QTest::newRow("new name of another length") << font << QByteArray("Icons");
    }

    void bytesThatAreNoSoundFontComeBackUnchanged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, to);
        QCOMPARE(withFamilyRenamed(bytes, "Material Icons", to), bytes);
    }
};

QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
