#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace elvane {

// The inputs of the painted HUD background; the picture depends on nothing else.
struct HudPainterInputs {
    QColor primary;
    QColor secondary;
    QColor background;
    bool dark = true;

    bool operator==(const HudPainterInputs&) const = default;
};

// Paints the background gradient and the two soft glows, and tells the colour of the
// 36-pixel grid drawn over them.
class _HudPainter {
public:
    static constexpr double kGridStep = 36;

    explicit _HudPainter(HudPainterInputs inputs)
        : _inputs(inputs)
    {
    }
    // The gradient and the glows over `size`; they are smooth, so the painter may be scaled
    // down and the picture stretched back up without visible change.
    void paintGlows(QPainter* painter, const QSizeF& size) const;
    QColor gridColour() const;
    // True exactly when the picture would differ from the one `previous` painted.
    bool shouldRepaint(const _HudPainter& previous) const { return !(_inputs == previous._inputs); }

private:
    HudPainterInputs _inputs;
};

// The painted background behind the home shell. It repaints when its colours change or its
// size does, never because the content above it scrolls or rebuilds. The glows are painted
// at a quarter of the size and stretched; the grid lines are drawn by the scene graph.
class HudBackground : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor primary READ primary WRITE setPrimary NOTIFY inputsChanged)
    Q_PROPERTY(QColor secondary READ secondary WRITE setSecondary NOTIFY inputsChanged)
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)

public:
    explicit HudBackground(QQuickItem* parent = nullptr);

    QColor primary() const { return _inputs.primary; }
    QColor secondary() const { return _inputs.secondary; }
    QColor background() const { return _inputs.background; }
    bool dark() const { return _inputs.dark; }
    void setPrimary(const QColor& c);
    void setSecondary(const QColor& c);
    void setBackground(const QColor& c);
    void setDark(bool dark);
    int paintCount() const { return _paintCount; }

signals:
    void inputsChanged();
    void painted();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void setInputs(HudPainterInputs next);

    HudPainterInputs _inputs;
    int _paintCount = 0;
    QImage _glows;
};

} // namespace elvane
