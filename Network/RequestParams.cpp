/*
 * Collects a request's parameters in order and turns them into a form body. Adding does not look
 * for an existing key, so a key may occur more than once, and lookups stop at its first pair. For
 * the body, encodePair flattens lists and maps until single values are left, which textOf turns
 * into text.
 */
#include "Network/RequestParams.h"

#include <QUrl>
#include <QVariantMap>

RequestParams::RequestParams(std::initializer_list<std::pair<QString, std::optional<QVariant>>> pairs)
{
    for (const auto& [key, value] : pairs)
        add(key, value);
}

RequestParams& RequestParams::add(const QString& key, const std::optional<QVariant>& value)
{
    // An invalid QVariant is dropped like an absent one, but an empty string is a valid value and
    // goes out as "key=".
    if (value && value->isValid())
        m_pairs.push_back({ key, *value });
    return *this;
}

RequestParams& RequestParams::set(const QString& key, const QVariant& value)
{
    for (Pair& p : m_pairs) {
        // Only the first pair with this key changes; later duplicates stay, whereas remove takes
        // them all out.
        if (p.first == key) {
            p.second = value;
            return *this;
        }
    }
    m_pairs.push_back({ key, value });
    return *this;
}

void RequestParams::remove(const QString& key)
{
    m_pairs.removeIf([&key](const Pair& p) { return p.first == key; });
}

bool RequestParams::contains(const QString& key) const
{
    for (const Pair& p : m_pairs)
        if (p.first == key)
            return true;
    return false;
}

QVariant RequestParams::value(const QString& key) const
{
    for (const Pair& p : m_pairs)
        if (p.first == key)
            return p.second;
    return {};
}

QString RequestParams::textOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // Writes the fewest digits that read back as the same double, so 0.1 goes as 0.1 without a
        // tail of rounding digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

namespace {
void encodePair(QByteArray& out, const QString& key, const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        const QVariantList list = value.toList();
        // Key a with the list 1, 2 gives a%5B%5D=1&a%5B%5D=2; an empty list gives no pair at all.
        for (const QVariant& element : list)
            encodePair(out, key + QStringLiteral("[]"), element);
        return;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            encodePair(out, key + u'[' + it.key() + u']', it.value());
        return;
    }
    if (!out.isEmpty())
        out += '&';
    out += QUrl::toPercentEncoding(key);
    out += '=';
    out += QUrl::toPercentEncoding(RequestParams::textOf(value));
}
} // namespace

QByteArray RequestParams::formEncoded() const
{
    QByteArray out;
    for (const Pair& p : m_pairs)
        encodePair(out, p.first, p.second);
    return out;
}
