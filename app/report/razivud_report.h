#pragma once

#include "engine/cast.h"

#include <QString>

namespace elvane {

class ElvaneData;

// The report's translation rule L: `t` when the report is in Hindi, the text unchanged otherwise.
using ReportRule = QString (*)(const QString&);
ReportRule _rule(const QString& lang);

// "Name (English name) · Planet" for a Ramal figure copy, the name in the report's script.
QString _fig(const FigureCopy& figure, ReportRule L);
// The question paragraph, or nothing when the cast's question is empty.
Json _q(const CastBasics& cast, ReportRule L);
// The report documents; `reading` is the composed paragraph the result view shows.
Json _ramal(const RamalCast& cast, const QString& reading, ReportRule L, bool hindi);
Json _tarot(const TarotCast& cast, const QString& reading, ReportRule L, bool hindi);

// "ae-" + kind + "-" + hash of the cast's JSON text + "-" + language: one reading in one language.
QString reportKey(const QString& kind, const Cast& cast, const QString& lang);
QString reportFileName(const QString& kind);

// Everything the report button needs for one cast, in the current language.
struct ElvaneRazivud {
    Json document;
    QString key;
    QString fileName;

    // Tarot for "tarot", Ramal for any other kind; the lens phrases come from `data`.
    static ElvaneRazivud build(const QString& kind, const Cast& cast, const ElvaneData& data);
};

} // namespace elvane
