#pragma once

#include "screens/cast_view_model.h"
#include "utils/gadget_list_model.h"

#include <QColor>
#include <QList>
#include <QString>

namespace elvane {

// What the Tarot result view shows besides the cards, in the current language.
struct TarotView {
    Q_GADGET
    QML_VALUE_TYPE(tarotView)
    Q_PROPERTY(QString askedLine MEMBER askedLine)
    Q_PROPERTY(bool allRevealed MEMBER allRevealed)
    Q_PROPERTY(QString verdictText MEMBER verdictText)
    Q_PROPERTY(QColor verdictColor MEMBER verdictColor)
    Q_PROPERTY(QString yesno MEMBER yesno)
    Q_PROPERTY(QString reading MEMBER reading)

public:
    QString askedLine;
    bool allRevealed = false;
    QString verdictText;
    QColor verdictColor;
    QString yesno;
    QString reading; // the composed paragraph, as copied
};

// One of the three cards as its place in the row shows it.
struct TarotCardFace {
    Q_GADGET
    QML_VALUE_TYPE(tarotCardFace)
    Q_PROPERTY(QString position MEMBER position)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString roman MEMBER roman)
    Q_PROPERTY(QString emblem MEMBER emblem)
    Q_PROPERTY(bool reversed MEMBER reversed)
    Q_PROPERTY(bool revealed MEMBER revealed)
    Q_PROPERTY(QString identity MEMBER identity)

public:
    QString position; // translated
    QString name; // translated
    QString roman;
    QString emblem;
    bool reversed = false;
    bool revealed = false;
    // Which card this is in any language: its English name and whether it lies reversed.
    QString identity;
};

// One line of the cards card: "Position: Card (reversed)" and the meaning below it.
struct TarotCardEntry {
    Q_GADGET
    QML_VALUE_TYPE(tarotCardEntry)
    Q_PROPERTY(QString heading MEMBER heading)
    Q_PROPERTY(QString meaning MEMBER meaning)

public:
    QString heading;
    QString meaning;
};

// The Tarot result view for one draw and the set of cards face up.
class TarotResultModel : public elvane::CastViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<int> revealed READ revealed WRITE setRevealed NOTIFY revealedChanged)
    Q_PROPERTY(elvane::TarotView view READ view NOTIFY viewChanged)
    Q_PROPERTY(elvane::GadgetListModel* cards READ cards CONSTANT)
    Q_PROPERTY(elvane::GadgetListModel* entries READ entries CONSTANT)

public:
    explicit TarotResultModel(QObject* parent = nullptr);

    QList<int> revealed() const { return _revealed; }
    void setRevealed(const QList<int>& revealed);
    const TarotView& view() const { return _view; }
    // Always three places, situation, advice, outcome; blank before the first draw.
    GadgetListModel* cards() { return &_cards; }
    GadgetListModel* entries() { return &_entries; }

    // The card width for a window width, for the view's bindings.
    Q_INVOKABLE static double cardWidthFor(double windowWidth);

signals:
    void revealedChanged();

protected:
    void rebuild(const Cast* cast) override;

private:
    QList<int> _revealed;
    TarotView _view;
    GadgetListModel _cards { TarotCardFace::staticMetaObject };
    GadgetListModel _entries { TarotCardEntry::staticMetaObject };
};

} // namespace elvane
