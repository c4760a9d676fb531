/*
 * Turns a Tarot cast and the set of face-up positions into the values a result view binds to. A
 * change to that set runs the rebuild again, which refills the summary, the card faces and the
 * text entries together. Anything but a Tarot cast leaves a blank state.
 */
#include "tarot_result_model.h"

#include "elvane_app.h"
#include "engine/words.h"
#include "i18n/i18n.h"
#include "screens/tarot_card.h"
#include "theme.h"
#include "widgets/ui.h"

namespace elvane {

TarotResultModel::TarotResultModel(QObject* parent)
    : CastViewModel(parent)
{
    // Qualified because the one-argument override below hides the base's rebuild() without
    // arguments.
    CastViewModel::rebuild();
}

void TarotResultModel::setRevealed(const QList<int>& revealed)
{
    if (revealed == _revealed)
        return;
    // Stored before the signal and the rebuild, since both the getter and the face-up flags read
    // it.
    _revealed = revealed;
    emit revealedChanged();
    CastViewModel::rebuild();
}

double TarotResultModel::cardWidthFor(double windowWidth)
{
    return cardWidth(windowWidth);
}

void TarotResultModel::rebuild(const Cast* cast)
{
    if (!cast || !cast->isTarot()) {
        _view = {};
        _view.verdictColor = ThemeBridge::amber();
        _cards.setValues(QList<TarotCardFace>(3));
        _entries.setRows({});
        return;
    }
    const TarotCast& c = cast->tarot();
    QList<TarotCardFace> faces;
    QList<TarotCardEntry> entries;
    int faceUp = 0;
    for (int i = 0; i < 3; ++i) {
        const DrawnCard& card = c.card(i);
        // Testing each position makes repeats and numbers outside 0 to 2 harmless: {0, 2, 2, 7}
        // gives faceUp 2, so allRevealed stays false.
        const bool up = _revealed.contains(i);
        faceUp += up;
        faces.append({ t(card.position), t(card.name), card.roman, cardEmblem(card.name), card.reversed, up,
            card.name + (card.reversed ? QStringLiteral(" (reversed)") : QString()) });
        entries.append({ t(card.position) + QStringLiteral(": ") + t(card.name)
                + (card.reversed ? QStringLiteral(" (") + t(QStringLiteral("reversed")) + QLatin1Char(')')
                                 : QString()),
            t(card.meaning) });
    }
    // Stands in while there is no app or its data is not there.
    const Lens noLens;
    _view = TarotView {
        .askedLine = askedLine(c),
        .allRevealed = faceUp == 3,
        .verdictText = t(c.verdict),
        .verdictColor = verdictColor(c.verdict),
        .yesno = t(c.yesno),
        .reading = tarotReading(c, _app && _app->dataOrNull() ? _app->data().tarotLens() : noLens),
    };
    _cards.setValues(faces);
    _entries.setValues(entries);
}

} // namespace elvane
