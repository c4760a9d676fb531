// The app's zooms: the page zoom's steps and what it keeps in the preferences, and the
// magnifier's state (the scale it takes over, its limits, panning and the reset).

#include "link/nimb_zoom.h"

#include "fakes.h"

#include <QSignalSpy>
#include <QTest>

using namespace elvane;
using elvane::testing::MemoryPreferences;

namespace {

// Where the transformation puts a point of the content.
QPointF mapped(const NimbZoomState& zoom, QPointF point)
{
    return zoom.matrix().map(point);
}

} // namespace

// Checks two zooms that share no state here. NimbPageZoom moves along fixed steps from 100 to 200
// percent and saves to the store given by setStore, so its tests pass a MemoryPreferences and
// count the writes. NimbZoomState holds a transformation with a scale from 1 to 4, and most of its
// tests ask where a point of the content lands instead of reading matrix entries. init gives each
// test function and data row a new state with a view of 800 by 600, and the expected coordinates
// rest on that size.
class TestNimbZoom : public QObject {
    Q_OBJECT

    std::unique_ptr<NimbZoomState> _zoom;

private slots:
    void pageZoomSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("below");
        QTest::newRow("100") << 100 << 110 << 100;
        QTest::newRow("110") << 110 << 125 << 100;
        QTest::newRow("125") << 125 << 150 << 110;
        QTest::newRow("175") << 175 << 200 << 150;
        // Both ends hold: stepping up from 200 stays at 200, as stepping down from 100 stays at
        // 100.
        QTest::newRow("200 stays") << 200 << 200 << 175;
        // A value between steps goes to its neighbour on either side, so 130 gives 150 or 125.
        QTest::newRow("between steps") << 130 << 150 << 125;
        // Outside the range both directions lead to the nearest end, so stepBelow can raise a
        // value (40 to 100) and stepAbove can lower one (300 to 200).
        QTest::newRow("under the range") << 40 << 100 << 100;
        QTest::newRow("over the range") << 300 << 200 << 200;
    }

    void pageZoomSteps()
    {
        QFETCH(int, from);
        QFETCH(int, above);
        QFETCH(int, below);
        QCOMPARE(NimbPageZoom::stepAbove(from), above);
        QCOMPARE(NimbPageZoom::stepBelow(from), below);
    }

    void pageZoomWalksTheStepsAndRemembersThem()
    {
        MemoryPreferences store;
        NimbPageZoom zoom;
        zoom.setStore(&store);
        QCOMPARE(zoom.percent(), 100);
        QCOMPARE(store.writes, 0); // nothing saved before the user picks a scale
        QList<int> seen;
        // Five steps reach 200; the two extra ones show that the zoom stays there.
        for (int i = 0; i < 7; ++i) {
            zoom.stepIn();
            seen << zoom.percent();
        }
        QCOMPARE(seen, (QList<int> { 110, 125, 150, 175, 200, 200, 200 }));
        QCOMPARE(zoom.scale(), 2.0);
        QCOMPARE(store.integer(NimbPageZoom::kKey), std::optional<qint64>(200));
        const int writes = store.writes;
        zoom.stepIn(); // already at the top: nothing new to save
        QCOMPARE(store.writes, writes);
        zoom.stepOut();
        QCOMPARE(zoom.percent(), 175);

        // The next start opens at the same scale.
        NimbPageZoom next;
        // The spy has to exist before setStore, because the stored scale is taken over, and
        // signalled once, during that call.
        QSignalSpy changed(&next, &NimbPageZoom::scaleChanged);
        next.setStore(&store);
        QCOMPARE(next.percent(), 175);
        QCOMPARE(changed.size(), 1);
        next.reset();
        QCOMPARE(next.percent(), 100);
        // The reset saves 100 as a value of its own and does not remove the key.
        QCOMPARE(store.integer(NimbPageZoom::kKey), std::optional<qint64>(100));
    }

    void pageZoomReadsAStoredValueWithCare_data()
    {
        QTest::addColumn<QByteArray>("stored"); // JSON, or empty for nothing stored
        QTest::addColumn<int>("percent");
        QTest::newRow("nothing") << QByteArray() << 100;
        QTest::newRow("a step") << QByteArray("150") << 150;
        QTest::newRow("the largest step") << QByteArray("200") << 200;
        // A stored value has to be exactly one of the steps. 130 falls back to 100 and is not
        // moved to 125 or 150, unlike in stepAbove and stepBelow.
        QTest::newRow("off the steps") << QByteArray("130") << 100;
        QTest::newRow("past the largest") << QByteArray("250") << 100;
        QTest::newRow("under the smallest") << QByteArray("90") << 100;
        QTest::newRow("zero") << QByteArray("0") << 100;
        QTest::newRow("negative") << QByteArray("-150") << 100;
        // The largest unsigned 64-bit number, which does not fit the qint64 that the preferences
        // hand out.
        QTest::newRow("too large for an integer") << QByteArray("18446744073709551615") << 100;
        QTest::newRow("a fraction") << QByteArray("1.5") << 100;
        // JSON parses 150.0 as a floating-point number, and only an integer is accepted, even
        // though the value equals a step.
        QTest::newRow("a whole number written as a fraction") << QByteArray("150.0") << 100;
        QTest::newRow("a text") << QByteArray(R"("150")") << 100;
        QTest::newRow("null") << QByteArray("null") << 100;
        QTest::newRow("true") << QByteArray("true") << 100;
        QTest::newRow("an object") << QByteArray(R"({"percent":150})") << 100;
        QTest::newRow("a list") << QByteArray("[150]") << 100;
    }

    void pageZoomReadsAStoredValueWithCare()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, percent);
        MemoryPreferences store;
        // An unrelated key, to show that neither reading nor saving the zoom disturbs the rest of
        // the store.
        store.setText("app_lang", "ta");
        if (!stored.isEmpty())
            store.setJson(NimbPageZoom::kKey, Json::parse(stored.toStdString()));
        // Taken after the test's own writes and before the zoom sees the store, so any later
        // difference comes from the zoom.
        const std::optional<std::string> before = store.json(NimbPageZoom::kKey);
        const int writes = store.writes;

        NimbPageZoom zoom;
        zoom.setStore(&store);
        QCOMPARE(NimbPageZoom::storedPercent(store), percent);
        QCOMPARE(zoom.percent(), percent);
        // Reading it writes nothing and loses nothing, the value itself included.
        QCOMPARE(store.writes, writes);
        QCOMPARE(store.json(NimbPageZoom::kKey), before);
        QCOMPARE(store.text("app_lang"), std::optional<QString>("ta"));
        // From there the steps go on as usual, and a sound value replaces a broken one.
        zoom.stepIn();
        // A stored 150 goes on to 175, and a rejected value starts from 100 and goes to 110. A
        // stored 200 stays, and the store already holds that number.
        QCOMPARE(zoom.percent(), NimbPageZoom::stepAbove(percent));
        QCOMPARE(store.integer(NimbPageZoom::kKey), std::optional<qint64>(zoom.percent()));
        QCOMPARE(store.text("app_lang"), std::optional<QString>("ta"));
    }

    void init()
    {
        _zoom = std::make_unique<NimbZoomState>();
        _zoom->setViewSize(QSizeF(800, 600));
    }

    void startsAtOneWithoutControl()
    {
        QCOMPARE(_zoom->scale(), 1.0);
        QVERIFY(!_zoom->zoomed());
        QVERIFY(_zoom->matrix().isIdentity());
        _zoom->panBy(QPointF(-50, -50)); // nothing to pan at 1
        QVERIFY(_zoom->matrix().isIdentity());
    }

    void takesOverOnlyChangesAboveAHundredth_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<qreal>("taken");
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.005") << 1.005 << 1.0 << false << "100%  →  100%";
        // A change of exactly a hundredth is still ignored; 1.02 is the first row to be taken
        // over.
        QTest::newRow("1.01") << 1.01 << 1.0 << false << "100%  →  100%";
        QTest::newRow("1.02") << 1.02 << 1.02 << true << "102%  →  100%";
        QTest::newRow("1.5") << 1.5 << 1.5 << true << "150%  →  100%";
        QTest::newRow("4") << 4.0 << 4.0 << true << "400%  →  100%";
        QTest::newRow("past 4") << 9.0 << 4.0 << true << "400%  →  100%";
        QTest::newRow("below 1") << 0.5 << 1.0 << false << "100%  →  100%";
    }

    void takesOverOnlyChangesAboveAHundredth()
    {
        QFETCH(qreal, scale);
        QFETCH(qreal, taken);
        QFETCH(bool, zoomed);
        QFETCH(QString, text);
        _zoom->scaleAt(scale, QPointF(400, 300));
        // The tolerance leaves room for float rounding, since QMatrix4x4 stores floats and 1.02
        // has no exact form.
        QVERIFY(qAbs(_zoom->scale() - taken) < 1e-6);
        QCOMPARE(_zoom->zoomed(), zoomed);
        QCOMPARE(_zoom->resetText(), text);
        // Panning follows the scale taken over, not the transformation's own.
        const QMatrix4x4 before = _zoom->matrix();
        // Small enough to stay within the limits at 1.02: the content is 816 by 612 with its
        // corner at (-8, -6), and the pan takes it to (-13, -11), short of (-16, -12).
        _zoom->panBy(QPointF(-5, -5));
        // Compared with the matrix before the pan and not with the identity, because the
        // transformation may carry a tiny scale that was not taken over.
        QCOMPARE(_zoom->matrix() != before, zoomed);
    }

    void panningAtOneScaleChangesNoScale()
    {
        _zoom->scaleAt(2, QPointF(400, 300));
        // The spies are attached after the scaling, so they count only the pan. It moves the
        // corner from (-400, -300) to (-370, -320), inside the limits, so the matrix really
        // changes.
        QSignalSpy scale(_zoom.get(), &NimbZoomState::scaleChanged);
        QSignalSpy matrix(_zoom.get(), &NimbZoomState::matrixChanged);
        _zoom->panBy(QPointF(30, -20));
        QCOMPARE(matrix.size(), 1);
        QCOMPARE(scale.size(), 0);
    }

    void zoomKeepsThePointUnderTheFocus()
    {
        _zoom->zoomBy(2, QPointF(200, 150));
        // The corner goes to (-200, -150), so the point lands at 2 * 200 - 200 = 200 and 2 * 150 -
        // 150 = 150. That is within the limits, so no correction shifts the focus.
        QCOMPARE(mapped(*_zoom, QPointF(200, 150)), QPointF(200, 150));
        QCOMPARE(_zoom->scale(), 2.0);
    }

    void theContentAlwaysCoversTheView_data()
    {
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QPointF>("topLeft"); // where the content's top left corner ends
        // At scale 2 the content is 1600 by 1200, so its corner may lie between (-800, -600) and
        // (0, 0). From (-400, -300), a pan by 500 would leave a gap at the left and top and stops
        // at 0.
        QTest::newRow("towards the top left, past the edge") << QPointF(500, 500) << QPointF(0, 0);
        QTest::newRow("towards the bottom right, past the edge")
            << QPointF(-5000, -5000) << QPointF(-800, -600);
        QTest::newRow("within") << QPointF(-100, -50) << QPointF(-500, -350);
    }

    void theContentAlwaysCoversTheView()
    {
        QFETCH(QPointF, pan);
        QFETCH(QPointF, topLeft);
        _zoom->scaleAt(2, QPointF(400, 300)); // about the middle of the view
        QCOMPARE(mapped(*_zoom, QPointF(0, 0)), QPointF(-400, -300));
        _zoom->panBy(pan);
        QCOMPARE(mapped(*_zoom, QPointF(0, 0)), topLeft);
    }

    void aSmallerViewPullsTheContentBack()
    {
        _zoom->scaleAt(2, QPointF(800, 600));
        _zoom->setViewSize(QSizeF(400, 300));
        // Scaling about the bottom right corner puts the content's corner at (-800, -600). In the
        // smaller view the content measures 800 by 600, so the corner may go no further than
        // (-400, -300), and setViewSize alone has to correct it.
        QCOMPARE(mapped(*_zoom, QPointF(0, 0)), QPointF(-400, -300));
    }

    void resetIsInstant()
    {
        _zoom->scaleAt(3, QPointF(100, 100));
        _zoom->panBy(QPointF(-40, -40));
        QSignalSpy scale(_zoom.get(), &NimbZoomState::scaleChanged);
        _zoom->reset();
        // No animation: the identity and the scale of 1 at once.
        QVERIFY(_zoom->matrix().isIdentity());
        QCOMPARE(_zoom->scale(), 1.0);
        QVERIFY(!_zoom->zoomed());
        // One signal for the whole way from 3 to 1; an animated reset would pass through scales in
        // between.
        QCOMPARE(scale.size(), 1);
    }

    void oddFactorsChangeNothing_data()
    {
        QTest::addColumn<qreal>("factor");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -2.0;
        QTest::newRow("infinite") << qInf();
        QTest::newRow("not a number") << qQNaN();
    }

    void oddFactorsChangeNothing()
    {
        QFETCH(qreal, factor);
        // Starts from 2 because at 1 a zero or negative factor held to the lower limit would look
        // like no change. From 2, a fall to 1 or a jump to 4 shows in the matrix.
        _zoom->scaleAt(2, QPointF(400, 300));
        const QMatrix4x4 before = _zoom->matrix();
        _zoom->zoomBy(factor, QPointF(10, 10));
        QCOMPARE(_zoom->matrix(), before);
    }
};

QTEST_GUILESS_MAIN(TestNimbZoom)
#include "test_nimb_zoom.moc"
