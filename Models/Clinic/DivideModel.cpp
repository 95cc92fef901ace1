/*
 * Extracts the leading number of a percent text.
 */
#include "Models/Clinic/DivideModel.h"

#include <QRegularExpression>

double DivideModel::percentValue(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?(?:\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}
