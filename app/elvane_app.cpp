#include "elvane_app.h"

#include "link/nimb_hookup.h"

#include "widgets/ui.h"

#include <QQmlEngine>

namespace elvane {

namespace {
    ElvaneApp* s_instance = nullptr;
}

ElvaneApp::ElvaneApp(std::shared_ptr<const ElvaneData> data, PreferencesStore* preferences, QObject* parent)
    : QObject(parent)
    , _data(std::move(data))
    , _history(preferences)
{
    s_instance = this;
}

ElvaneApp::~ElvaneApp()
{
    if (s_instance == this)
        s_instance = nullptr;
}

ElvaneApp* ElvaneApp::create(QQmlEngine*, QJSEngine*)
{
    Q_ASSERT(s_instance);
    QQmlEngine::setObjectOwnership(s_instance, QQmlEngine::CppOwnership);
    return s_instance;
}

ElvaneApp* ElvaneApp::instance() { return s_instance; }

void ElvaneApp::initialise()
{
    _history.load(); // not awaited: the views show the readings when the load notifies
    hookUpNimb([this](int i) { showSection(i); });
}

QString ElvaneApp::emblemFor(const QString& cardName) { return cardEmblem(cardName); }

void ElvaneApp::showSection(int index) { _section.setValue(index); }

} // namespace elvane
