#pragma once

#include "screens/reading_form.h"

namespace elvane {

// The Ramal / Prashna screen's form and last chart.
class RamalScreenState : public elvane::ReadingFormState {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RamalScreenState(QObject* parent = nullptr);
    QStringList topics() const override;

    // Casts for the question as typed, shows the result and saves it. False when the data
    // cannot make a chart: then nothing changes and nothing is saved.
    Q_INVOKABLE bool cast(const QString& question);
};

} // namespace elvane
