// The app zoom's state: the scale it takes over, its limits and steps, panning and the reset.

#include "link/nimb_zoom.h"

#include <QSignalSpy>
#include <QTest>

using namespace elvane;

namespace {

// Where the transformation puts a point of the content.
QPointF mapped(const NimbZoomState& zoom, QPointF point)
{
    // The matrix holds scale and offset together, so mapping (0, 0) reads the offset alone: the
    // tests use that to see where the content's corner lies.
    return zoom.matrix().map(point);
}

} // namespace

// Checks the zoom state through its public calls, on a new state with an 800 x 600 view for each
// test and data row. The tests zoom, pan or step, then compare the matrix, the scale taken over
// and the signals sent. Where panning is checked, the zoom comes first, because at a scale of 1
// the content has no room to move. Expected offsets follow from view minus view times scale as the
// lower limit and 0 as the upper one.
class TestNimbZoom : public QObject {
    Q_OBJECT

    std::unique_ptr<NimbZoomState> _zoom;

private slots:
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
        // The middle as focus leaves room on both sides. At 1.02 the offset is (-8, -6) with a
        // limit of (-16, -12), so the pan by -5 below fits.
        _zoom->scaleAt(scale, QPointF(400, 300));
        // 1.02 has no exact binary form and QMatrix4x4 stores floats, hence the tolerance.
        QVERIFY(qAbs(_zoom->scale() - taken) < 1e-6);
        QCOMPARE(_zoom->zoomed(), zoomed);
        QCOMPARE(_zoom->resetText(), text);
        // Panning follows the scale taken over, not the transformation's own.
        const QMatrix4x4 before = _zoom->matrix();
        _zoom->panBy(QPointF(-5, -5));
        QCOMPARE(_zoom->matrix() != before, zoomed);
    }

    void panningAtOneScaleChangesNoScale()
    {
        _zoom->scaleAt(2, QPointF(400, 300));
        // The spies start after the zoom, so they count the pan's signals alone. The offset goes
        // from (-400, -300) to (-370, -320), inside the limits, so the matrix does change.
        QSignalSpy scale(_zoom.get(), &NimbZoomState::scaleChanged);
        QSignalSpy matrix(_zoom.get(), &NimbZoomState::matrixChanged);
        _zoom->panBy(QPointF(30, -20));
        QCOMPARE(matrix.size(), 1);
        QCOMPARE(scale.size(), 0);
    }

    void zoomKeepsThePointUnderTheFocus()
    {
        _zoom->zoomBy(2, QPointF(200, 150));
        // 200 - 2 * 200 gives an offset of -200, and 2 * 200 - 200 is 200 again. The offset is
        // within the limits, so no clamping shifts the focus.
        QCOMPARE(mapped(*_zoom, QPointF(200, 150)), QPointF(200, 150));
        QCOMPARE(_zoom->scale(), 2.0);
    }

    void theContentAlwaysCoversTheView_data()
    {
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QPointF>("topLeft"); // where the content's top left corner ends
        // From (-400, -300), adding 500 would give (100, 200), which is held at 0. The next row
        // stops at 800 - 1600 = -800 and 600 - 1200 = -600.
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
        // Zooming about the bottom right corner puts the offset at its limit, (-800, -600). With
        // the view halved the limit is 400 - 800 = -400 and 300 - 600 = -300.
        _zoom->scaleAt(2, QPointF(800, 600));
        _zoom->setViewSize(QSizeF(400, 300));
        QCOMPARE(mapped(*_zoom, QPointF(0, 0)), QPointF(-400, -300));
    }

    void stepsByQuarters_data()
    {
        QTest::addColumn<qreal>("from");
        QTest::addColumn<qreal>("in");
        QTest::addColumn<qreal>("out");
        QTest::newRow("1") << 1.0 << 1.25 << 1.0;
        QTest::newRow("1.25") << 1.25 << 1.5 << 1.0;
        QTest::newRow("between steps") << 1.3 << 1.5 << 1.25;
        // Counts as 1.5 already; otherwise stepping in would move only to 1.5, with no visible
        // change.
        QTest::newRow("a hair under a step") << 1.4999999 << 1.75 << 1.25;
        QTest::newRow("3.9") << 3.9 << 4.0 << 3.75;
        QTest::newRow("4") << 4.0 << 4.0 << 3.75;
    }

    void stepsByQuarters()
    {
        QFETCH(qreal, from);
        QFETCH(qreal, in);
        QFETCH(qreal, out);
        _zoom->scaleAt(from, QPointF());
        _zoom->stepIn();
        QCOMPARE(NimbZoomState::scaleOf(_zoom->matrix()), in);
        // Sets the start again, since stepIn has moved the scale; scaleAt takes an absolute scale,
        // not a factor.
        _zoom->scaleAt(from, QPointF());
        _zoom->stepOut();
        QCOMPARE(NimbZoomState::scaleOf(_zoom->matrix()), out);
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
        // Starts at 2 so that a factor wrongly clamped to either limit would show in the matrix.
        _zoom->scaleAt(2, QPointF(400, 300));
        const QMatrix4x4 before = _zoom->matrix();
        _zoom->zoomBy(factor, QPointF(10, 10));
        QCOMPARE(_zoom->matrix(), before);
    }
};

QTEST_GUILESS_MAIN(TestNimbZoom)
#include "test_nimb_zoom.moc"
