#pragma once

#include <QString>
#include <utility>

// The app's table of texts for dotted keys ("message.forbiddenWords", "NSDateCategory.text8"), kept in
// Resources/strings/strings.json. Every screen that shows such a key reads it here: a key without an
// entry shows the key itself, and a text with values takes them as %1, %2 in order.
class LocalizedStrings final {
public:
    LocalizedStrings() = delete;

    static QString text(const QString& key);
    static bool contains(const QString& key);

    template <class... Args> static QString format(const QString& key, Args&&... args)
    {
        return text(key).arg(std::forward<Args>(args)...);
    }
};
