#pragma once

#include "screens/cast_view_model.h"
#include "utils/gadget_list_model.h"

#include <QColor>
#include <QList>
#include <QString>

namespace elvane {

// What the Ramal result view shows above the chart, in the current language.
struct RamalView {
    Q_GADGET
    QML_VALUE_TYPE(ramalView)
    Q_PROPERTY(QString askedLine MEMBER askedLine)
    Q_PROPERTY(QString verdictText MEMBER verdictText)
    Q_PROPERTY(QColor verdictColor MEMBER verdictColor)
    Q_PROPERTY(QString yesno MEMBER yesno)
    Q_PROPERTY(QString judgeTitle MEMBER judgeTitle)
    Q_PROPERTY(QList<int> judgeRows MEMBER judgeRows)
    Q_PROPERTY(QString planetTag MEMBER planetTag)
    Q_PROPERTY(QString elementTag MEMBER elementTag)
    Q_PROPERTY(QString judgeReading MEMBER judgeReading)
    Q_PROPERTY(QString advice MEMBER advice)
    Q_PROPERTY(QString reading MEMBER reading)

public:
    QString askedLine;
    QString verdictText;
    QColor verdictColor;
    QString yesno;
    QString judgeTitle;
    QList<int> judgeRows;
    QString planetTag;
    QString elementTag;
    QString judgeReading;
    QString advice;
    QString reading; // the composed paragraph, as copied
};

// One figure of the shield chart.
struct ShieldCell {
    Q_GADGET
    QML_VALUE_TYPE(shieldCell)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QList<int> rows MEMBER rows)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(bool big MEMBER big)
    Q_PROPERTY(QString english MEMBER english)
    Q_PROPERTY(QString planetTag MEMBER planetTag)
    Q_PROPERTY(QString elementTag MEMBER elementTag)
    Q_PROPERTY(QString reading MEMBER reading)
    Q_PROPERTY(QString advice MEMBER advice)

public:
    QString label; // translated
    QList<int> rows;
    QString name; // the figure's name in the reader's script
    QColor color; // the accent when the cell has no colour of its own
    bool big = false;
    // What the figure says, from its copy in the cast, translated: shown when the cell is opened.
    QString english;
    QString planetTag;
    QString elementTag;
    QString reading;
    QString advice;
};

// The Ramal result view's texts, colours and chart cells.
class RamalResultModel : public elvane::CastViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(elvane::RamalView view READ view NOTIFY viewChanged)
    Q_PROPERTY(elvane::GadgetListModel* mothers READ mothers CONSTANT)
    Q_PROPERTY(elvane::GadgetListModel* daughters READ daughters CONSTANT)
    Q_PROPERTY(elvane::GadgetListModel* nieces READ nieces CONSTANT)
    Q_PROPERTY(elvane::GadgetListModel* witnesses READ witnesses CONSTANT)
    Q_PROPERTY(elvane::GadgetListModel* reconciler READ reconciler CONSTANT)

public:
    explicit RamalResultModel(QObject* parent = nullptr);

    const RamalView& view() const { return _view; }
    // Each chart row's cells, in order: Mother 1 to 4, Daughter 1 to 4, Niece 1 to 4.
    GadgetListModel* mothers() { return &_mothers; }
    GadgetListModel* daughters() { return &_daughters; }
    GadgetListModel* nieces() { return &_nieces; }
    // Right Witness, the Judge, Left Witness.
    GadgetListModel* witnesses() { return &_witnesses; }
    GadgetListModel* reconciler() { return &_reconciler; }

protected:
    void rebuild(const Cast* cast) override;

private:
    RamalView _view;
    GadgetListModel _mothers { ShieldCell::staticMetaObject };
    GadgetListModel _daughters { ShieldCell::staticMetaObject };
    GadgetListModel _nieces { ShieldCell::staticMetaObject };
    GadgetListModel _witnesses { ShieldCell::staticMetaObject };
    GadgetListModel _reconciler { ShieldCell::staticMetaObject };
};

} // namespace elvane
