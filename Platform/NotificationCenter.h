#pragma once

#include <QAnyStringView>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Process-wide notifications under fixed names, delivered synchronously on the GUI thread.
// An observer is tied to an owner object and goes away with it.
class NotificationCenter final {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = quint64;

    ObserverId addObserver(QAnyStringView name, QObject* owner, Handler handler);
    void removeObserver(ObserverId id);
    void removeObserver(QObject* owner);
    void removeObserver(QObject* owner, QAnyStringView name);

    void post(QAnyStringView name, const QVariant& object = {}, const QVariantMap& userInfo = {});

    // How many times a name was posted; lets tests and diagnostics see traffic without observing.
    int postCount(QAnyStringView name) const;

private:
    struct Observer {
        ObserverId id;
        QString name;
        QPointer<QObject> owner;
        bool ownerless;
        Handler handler;
    };
    std::vector<Observer> m_observers;
    QHash<QString, int> m_postCounts;
    ObserverId m_nextId = 1;
};

} // namespace platform
