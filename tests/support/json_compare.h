#pragma once

#include "utils/json_text.h"

#include <QTest>

// Compares two JSON values by their spelling, so a failure shows both documents.
#define QCOMPARE_JSON(actual, expected)                                                                      \
    QCOMPARE(QString::fromStdString(elvane::Json(actual).dump()),                                            \
        QString::fromStdString(elvane::Json(expected).dump()))
