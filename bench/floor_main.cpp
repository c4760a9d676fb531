// The start-up floor: a minimal Qt Quick Controls window with the Material style and one label.

#include "first_frame_probe.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    // The style must be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQuickView window;
    window.setGeometry(10, 10, 1280, 720);
    // Connected before show(), so the first frame cannot be missed.
    elvane::watchFirstFrame(window);
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(window.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nPane { Label { text: \"Floor\" } }", QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    // The root is created by hand, not through setSource(), so it has to be placed in the window
    // and sized here to be drawn.
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    window.show();
    return application.exec();
}
