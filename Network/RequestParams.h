#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>

// The parameters of one request: an ordered list of (key, value). A pair whose value is absent is
// left out, and only that pair: the pairs after it are kept.
class RequestParams final {
public:
    using Pair = QPair<QString, QVariant>;

    RequestParams() = default;
    RequestParams(std::initializer_list<std::pair<QString, std::optional<QVariant>>> pairs);

    RequestParams& add(const QString& key, const std::optional<QVariant>& value);
    // Replaces the value of an existing key in place, or appends the pair.
    RequestParams& set(const QString& key, const QVariant& value);
    void remove(const QString& key);

    bool contains(const QString& key) const;
    QVariant value(const QString& key) const;
    const QList<Pair>& pairs() const { return m_pairs; }
    bool isEmpty() const { return m_pairs.isEmpty(); }
    qsizetype size() const { return m_pairs.size(); }

    // application/x-www-form-urlencoded, UTF-8, every character but the unreserved ones percent-encoded
    // ("+" included). A list gives one "key[]" pair per element, a map one "key[entry]" pair per entry.
    QByteArray formEncoded() const;

    // The text a single value is sent as: numbers in decimal, booleans as 1 and 0.
    static QString textOf(const QVariant& value);

private:
    QList<Pair> m_pairs;
};
