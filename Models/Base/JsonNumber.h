#pragma once

#include <QJsonValue>
#include <QStringView>
#include <cmath>
#include <limits>
#include <optional>

// Numbers in the service's JSON arrive as numbers, as texts ("200", " 12kg", "1e3") and as booleans.
// Every integer the app reads from JSON (record fields, an answer's status, the role judgement, an
// upload's status) is read by the one rule below, so that no text can make a conversion undefined.
namespace JsonNumber {

// The number a text begins with, the way the service's clients always have: leading blanks, a sign,
// digits, a fraction and an exponent; whatever follows is ignored; no number gives 0.
double leadingNumber(QStringView s);

// The value as a number: numbers as they are, texts by their leading number, booleans as 1 or 0;
// none for null, lists and objects. `V` is a QJsonValue or a reference into a document.
template <class V> std::optional<double> numberOf(const V& v)
{
    switch (v.type()) {
    case QJsonValue::Double:
        return v.toDouble();
    case QJsonValue::String:
        return leadingNumber(v.toString());
    case QJsonValue::Bool:
        return v.toBool() ? 1.0 : 0.0;
    default:
        return std::nullopt;
    }
}

// The value as an integer of type `Int`, truncated toward zero. Huge or non-finite values are wrong
// values for an integer: they give 0.
template <class Int, class V> Int integerOf(const V& v)
{
    if (v.type() == QJsonValue::Double) {
        // An integer Qt holds exactly (every 64-bit one) is judged by its own digits: through a
        // double, the largest 64-bit integer would round up past the range and read as 0.
        const qint64 exact = v.toInteger(0);
        if (exact == v.toInteger(1))
            return exact >= std::numeric_limits<Int>::min() && exact <= std::numeric_limits<Int>::max() ? Int(exact)
                                                                                                        : 0;
    }
    constexpr double lowest = double(std::numeric_limits<Int>::min());
    const std::optional<double> d = numberOf(v);
    if (!d || !std::isfinite(*d))
        return 0;
    const double t = std::trunc(*d);
    if (t < lowest || t >= -lowest)
        return 0;
    return Int(t);
}

} // namespace JsonNumber
