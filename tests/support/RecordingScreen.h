#pragma once

#include "Controllers/Base/BaseViewController.h"

#include <QList>
#include <functional>

namespace harness {

// A screen that records the answers it gets and can act on them.
class RecordingScreen : public BaseViewController {
    Q_OBJECT
public:
    struct Call {
        QString tag;
        qint64 status;
        std::optional<QString> msg;
    };
    using BaseViewController::BaseViewController;

    void onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status, const std::optional<QString>& msg,
        const std::optional<QJsonObject>&, const std::optional<RecordList>&) override
    {
        calls.push_back({ tag, status, msg });
        if (onAnswer)
            onAnswer(tag);
    }

    QList<Call> calls;
    std::function<void(const QString&)> onAnswer;
};

} // namespace harness
