/*
 * Fills the Ramal result view from a cast: the texts and colours above the chart, then the cells
 * of the five chart lists. The base class calls rebuild when the cast, app or language changes and
 * emits viewChanged afterwards, so texts are translated at that moment and stored ready to show.
 * Without a cast, or with a Tarot one, the texts and lists are emptied.
 */
#include "ramal_result_model.h"

#include "elvane_app.h"
#include "engine/words.h"
#include "i18n/i18n.h"
#include "theme.h"
#include "widgets/ui.h"

namespace elvane {

namespace {

QString planetTag(const FigureCopy& figure) { return t(QStringLiteral("Planet")) + QStringLiteral(": ") + t(figure.planet); }
QString elementTag(const FigureCopy& figure)
{
    return t(QStringLiteral("Element")) + QStringLiteral(": ") + t(figure.element);
}
QString adviceLine(const QString& advice) { return t(QStringLiteral("Advice")) + QStringLiteral(": ") + t(advice); }

// A chart cell's label is passed through t once more when shown, so a composed label the
// catalogue lacks ("Mother 1") still shows its translated word.
ShieldCell cell(const FigureCopy& figure, const QString& label, const QColor& colour, bool big = false)
{
    // The values follow the order of ShieldCell's fields, so a field added there must be added
    // here in the same place. An invalid colour, such as the {} that numbered passes, means the
    // accent.
    return { t(label), figure.rows, t(figure.name), colour.isValid() ? colour : ThemeBridge::accentColour(), big,
        t(figure.en), planetTag(figure), elementTag(figure), t(figure.reading), adviceLine(figure.advice) };
}

QList<ShieldCell> numbered(const std::array<FigureCopy, 4>& figures, const char* word)
{
    QList<ShieldCell> cells;
    // Labels count from 1: index 0 with "Mother" gives the translated word followed by " 1".
    for (int i = 0; i < 4; ++i)
        cells.append(cell(figures[size_t(i)],
            t(QString::fromLatin1(word)) + QLatin1Char(' ') + QString::number(i + 1), {}));
    return cells;
}

} // namespace

RamalResultModel::RamalResultModel(QObject* parent)
    : CastViewModel(parent)
{
    // The base constructor can't reach this class's override, so the first fill happens here. The
    // CastViewModel:: prefix is needed because the override hides the rebuild without arguments.
    CastViewModel::rebuild();
}

void RamalResultModel::rebuild(const Cast* cast)
{
    if (!cast || cast->isTarot()) {
        _view = {};
        // The emptied view still needs a valid colour, and amber serves until a Ramal cast
        // arrives.
        _view.verdictColor = ThemeBridge::amber();
        for (auto* cells : { &_mothers, &_daughters, &_nieces, &_witnesses, &_reconciler })
            cells->setRows({});
        return;
    }
    const RamalCast& c = cast->ramal();
    const FigureCopy& judge = c.judge;
    const QColor colour = verdictColor(c.verdict);
    // Used while the app or its data is absent, so the reading can still be composed. Setting the
    // app later rebuilds it with the real lens.
    const Lens noLens;
    // Designated initialisers must keep the order in which RamalView declares its fields.
    _view = RamalView {
        .askedLine = askedLine(c),
        .verdictText = t(c.verdict),
        .verdictColor = colour,
        .yesno = t(c.yesno),
        .judgeTitle = t(QStringLiteral("The Judge")) + QStringLiteral(": ") + t(judge.name)
            + QStringLiteral(" (") + t(judge.en) + QLatin1Char(')'),
        .judgeRows = judge.rows,
        .planetTag = planetTag(judge),
        .elementTag = elementTag(judge),
        .judgeReading = t(judge.reading),
        .advice = adviceLine(c.advice),
        .reading = ramalReading(c, _app && _app->dataOrNull() ? _app->data().ramalLens() : noLens),
    };
    _mothers.setValues(numbered(c.mothers, ELVANE_TR_NOOP("Mother")));
    _daughters.setValues(numbered(c.daughters, ELVANE_TR_NOOP("Daughter")));
    _nieces.setValues(numbered(c.nieces, ELVANE_TR_NOOP("Niece")));
    // The Judge's cell is the big one and takes the verdict's colour, so the chart agrees with the
    // verdict text above it.
    _witnesses.setValues(QList<ShieldCell> {
        cell(c.rightWitness, QStringLiteral(ELVANE_TR_NOOP("Right Witness")), ThemeBridge::teal()),
        cell(judge, QStringLiteral(ELVANE_TR_NOOP("The Judge")), colour, true),
        cell(c.leftWitness, QStringLiteral(ELVANE_TR_NOOP("Left Witness")), ThemeBridge::teal()),
    });
    _reconciler.setValues(QList<ShieldCell> {
        cell(c.reconciler, QStringLiteral(ELVANE_TR_NOOP("Reconciler")), ThemeBridge::gold()) });
}

} // namespace elvane
