#pragma once

#include "Platform/kits/QQKit.h"

#include <QList>
#include <QStringList>

namespace fakes {

// The QQ kit of the tests: records every call and answers sends with the code the test sets.
class QQKitFake final : public platform::QQKit {
public:
    void initWithAppId(const QString& id) override { initCalls << id; }
    bool handleOpenURL(const QUrl& url) override
    {
        openedUrls << url;
        return openUrlAnswer;
    }
    bool isQQInstalled() const override { return installed; }
    int sendReq(const platform::QQApiTextObject& text) override
    {
        sentTexts << text;
        return sendResult;
    }
    int sendReqToQZone(const platform::QQApiNewsObject& news) override
    {
        sentNews << news;
        return sendResult;
    }

    bool installed = false;
    bool openUrlAnswer = true;
    int sendResult = platform::QQApiSendResultCode::Sent;
    QStringList initCalls;
    QList<QUrl> openedUrls;
    QList<platform::QQApiTextObject> sentTexts;
    QList<platform::QQApiNewsObject> sentNews;
};

} // namespace fakes
