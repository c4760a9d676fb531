#pragma once

#include "screens/reading_form.h"

#include <QList>

namespace elvane {

// The Tarot screen's form, last draw and the cards face up.
class TarotScreenState : public elvane::ReadingFormState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<int> revealed READ revealed NOTIFY revealedChanged)
    Q_PROPERTY(bool allRevealed READ allRevealed NOTIFY revealedChanged)

public:
    explicit TarotScreenState(QObject* parent = nullptr);
    QStringList topics() const override;
    // The positions face up, sorted, without repeats.
    QList<int> revealed() const { return _revealed; }
    bool allRevealed() const { return _lastCast && _revealed.size() == 3; }

    // Draws three cards face down and saves the reading at once.
    Q_INVOKABLE bool draw(const QString& question);
    Q_INVOKABLE void reveal(int position);
    Q_INVOKABLE void revealAll();

signals:
    void revealedChanged();

private:
    QList<int> _revealed;
};

} // namespace elvane
