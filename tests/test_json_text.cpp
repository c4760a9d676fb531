/*
 * Feeds parseJson a table of byte strings under a size limit of 1024 and checks only whether a
 * value comes back. Some rows lie just inside or outside the size and nesting limits, and others
 * are malformed or empty.
 */
#include "utils/json_text.h"

#include <QTest>

using namespace elvane;

class TestJsonText : public QObject {
    Q_OBJECT

private slots:
    void documentsPastTheLimitsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        // Depth 65 makes only 130 bytes, far below the size limit, so that row is refused for its
        // nesting alone.
        const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
        QTest::newRow("an object") << QByteArray(R"({"a": [1, {"b": null}], "c": "ü"})") << true;
        QTest::newRow("64 levels") << nested(64) << true;
        QTest::newRow("65 levels") << nested(65) << false;
        QTest::newRow("objects count as levels")
            << QByteArray(R"({"a":)").repeated(65) + "1" + QByteArray(65, '}') << false;
        QTest::newRow("100,000 open lists") << QByteArray(R"({"x":)") + QByteArray(100000, '[') << false;
        // The quotes count too: 1021 + 2 gives 1023 bytes, one under the limit, and the next row's
        // 1023 + 2 gives 1025, one over.
        QTest::newRow("just under the size") << QByteArray("\"") + QByteArray(1021, 'a') + "\"" << true;
        QTest::newRow("over the size") << QByteArray("\"") + QByteArray(1023, 'a') + "\"" << false;
        QTest::newRow("invalid UTF-8") << QByteArray("\"\xff\xfe\"") << false;
        QTest::newRow("text after the value") << QByteArray("{} x") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void documentsPastTheLimitsAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        QCOMPARE(parseJson(text, JsonLimits { 1024 }).has_value(), read);
    }
};

QTEST_GUILESS_MAIN(TestJsonText)
#include "test_json_text.moc"
