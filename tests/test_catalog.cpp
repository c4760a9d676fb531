// Every text the app translates has a translation in every language of the catalogue:
// the literal texts the C++ and QML code hands to t(), the texts marked for it, and the
// values of the divination data that the screens translate.

#include "i18n/i18n.h"
#include "link/nimb_link_text.h"
#include "utils/json_text.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace elvane;

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// The value of one or more adjacent C++ or QML string literals.
QString literalValue(const QString& literals)
{
    static const QRegularExpression piece(R"re("((?:[^"\\]|\\.)*)")re");
    QString value;
    auto it = piece.globalMatch(literals);
    while (it.hasNext()) {
        const QString raw = it.next().captured(1);
        for (int i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const QChar next = raw[++i];
            if (next == 'u' && i + 4 < raw.size()) {
                value += QChar(raw.mid(i + 1, 4).toUShort(nullptr, 16));
                i += 4;
            } else if (next == 'n') {
                value += '\n';
            } else {
                value += next; // \" \\ \'
            }
        }
    }
    return value;
}

// The literal texts handed to the functions `names` matches, in the app's sources.
QMap<QString, QString> textsCalledWith(const QString& names)
{
    const QRegularExpression call(
        names + R"re(\(\s*(?:QStringLiteral\(\s*)?((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re");
    QMap<QString, QString> texts; // text -> where it was found
    QDirIterator files(QStringLiteral(ELVANE_SOURCE_DIR "/app"), { "*.cpp", "*.h", "*.qml" }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        auto it = call.globalMatch(readText(path));
        while (it.hasNext()) {
            const QString text = literalValue(it.next().captured(1));
            if (!text.isEmpty())
                texts.insert(text, QDir(ELVANE_SOURCE_DIR).relativeFilePath(path));
        }
    }
    return texts;
}

// Source texts passed literally to t() (C++: t, QML: Tr.t or I18n.t) or marked ELVANE_TR_NOOP.
QMap<QString, QString> sourceTexts()
{
    return textsCalledWith(R"re((?:\bt|\bTr\.t|\bI18n\.t|\bELVANE_TR_NOOP))re");
}

// Family texts passed literally to rt() (C++: rt or ELVANE_RT_NOOP, QML: Tr.rt).
QMap<QString, QString> familyTexts()
{
    return textsCalledWith(R"re((?:\brt|\bTr\.rt|\bELVANE_RT_NOOP))re");
}

// The values of the data file that the screens pass through t().
QMap<QString, QString> dataTexts()
{
    const Json data = Json::parse(
        readText(QStringLiteral(ELVANE_SOURCE_DIR "/app/assets/data/elvane.json")).toStdString());
    QMap<QString, QString> texts;
    auto add = [&](const Json& value, const char* where) {
        if (!value.is_null())
            texts.insert(textOf(value), where);
    };
    for (const auto& figure : data["ramal"]["figures"]) {
        for (const char* key : { "name", "en", "planet", "element", "reading", "verdict", "yesno", "advice" })
            add(figure[key], "figure value");
    }
    for (const auto& card : data["tarot"]["cards"]) {
        for (const char* key : { "name", "upright", "reversed" })
            add(card[key], "card value");
    }
    for (const auto& position : data["tarot"]["positions"])
        add(position, "position");
    for (const char* section : { "ramal", "tarot" }) {
        for (const auto& topic : data[section]["topics"])
            add(topic, "topic");
        for (const auto& item : data[section]["lens"].items())
            add(item.value(), "lens phrase");
    }
    return texts;
}

QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression placeholder(R"(\{[a-z0-9]+\})");
    QSet<QString> found;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured());
    return found;
}

} // namespace

class TestCatalog : public QObject {
    Q_OBJECT

    Catalog _catalog;
    QMap<QString, QString> _texts;
    QMap<QString, QString> _familyTexts;

    // What is wrong with `translation` of `source`; empty when nothing is.
    static QString problemWith(
        const QString& source, const std::optional<QString>& translation, const QString& where)
    {
        if (!translation)
            return QStringLiteral("missing (%1): %2").arg(where, source);
        if (translation->trimmed().isEmpty())
            return "empty: " + source;
        if (*translation == source)
            return "left in English: " + source;
        if (placeholders(*translation) != placeholders(source))
            return "placeholders differ: " + source;
        return {};
    }

private slots:
    void initTestCase()
    {
        QFile file(QStringLiteral(ELVANE_SOURCE_DIR "/app/assets/i18n.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        _catalog = parseCatalog(file.readAll());
        QVERIFY2(!_catalog.isEmpty(), "the catalogue does not parse");
        _texts = sourceTexts();
        const auto data = dataTexts();
        for (auto it = data.begin(); it != data.end(); ++it)
            _texts.insert(it.key(), it.value());
        _familyTexts = familyTexts();
        for (auto it = _familyTexts.begin(); it != _familyTexts.end(); ++it)
            _texts.remove(it.key()); // a family text is checked as one below
        // The scan must find what it is meant to find, or the check below proves nothing.
        for (const char* known : { "Cast the figures", "Copied", "Mother", "Jan", "Balanced", "reversed",
                 "Tap a card to turn it over.", "General" })
            QVERIFY2(_texts.contains(known), known);
        QVERIFY(std::any_of(_texts.keyBegin(), _texts.keyEnd(),
            [](const QString& t) { return t.startsWith("The Judge is {name}"); }));
    }

    void everyLanguageTranslatesEveryText_data()
    {
        QTest::addColumn<QString>("code");
        for (const auto& language : languages()) {
            if (QString(language.code) != "en")
                QTest::newRow(language.code) << QString(language.code);
        }
    }

    void everyLanguageTranslatesEveryText()
    {
        QFETCH(QString, code);
        QVERIFY2(_catalog.contains(code), qPrintable("no table for " + code));
        const auto& table = _catalog[code];
        QStringList problems;
        for (auto it = _texts.begin(); it != _texts.end(); ++it) {
            const auto found = table.constFind(it.key());
            const QString problem = problemWith(
                it.key(), found == table.constEnd() ? std::nullopt : std::optional(*found), it.value());
            if (!problem.isEmpty())
                problems << problem;
        }
        // A family text comes from the family's own table where the language has a column and
        // the text a row, else from the catalogue.
        const auto columns = nimbTextLanguages();
        const bool hasColumn
            = std::any_of(columns.begin(), columns.end(), [&](const char* c) { return code == c; });
        for (auto it = _familyTexts.begin(); it != _familyTexts.end(); ++it) {
            if (hasColumn && nimbTexts().contains(it.key()))
                continue;
            const auto found = table.constFind(it.key());
            const QString problem = problemWith(
                it.key(), found == table.constEnd() ? std::nullopt : std::optional(*found), it.value());
            if (!problem.isEmpty())
                problems << problem;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(code + ":\n  " + problems.join("\n  ")));
    }
};

QTEST_GUILESS_MAIN(TestCatalog)
#include "test_catalog.moc"
