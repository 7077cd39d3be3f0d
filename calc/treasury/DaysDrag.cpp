// SPDX-License-Identifier: MIT
#include "calc/treasury/DaysDrag.h"

#include <QMimeData>

namespace orb {

QMimeData* daysMimeData(const QString& days)
{
    auto* data = new QMimeData;
    // The private type is what lets dropDays recognise a day count. The plain-text copy is for any
    // other drop target.
    data->setData(QLatin1String(daysMimeType), days.toUtf8());
    data->setText(days);
    return data;
}

}  // namespace orb
