#pragma once

#include "Platform/kits/SmsComposer.h"

#include <QList>

namespace fakes {

// The text-message composer of the tests: can send only when the test says so, records what it was
// opened with and ends the way the test decides (finish).
class SmsComposerFake final : public platform::SmsComposer {
public:
    struct Composed {
        QString body;
        QStringList recipients;
    };

    bool canSendText() override { return canSend; }
    void compose(const QString& body, const QStringList& recipients, Finished finished) override
    {
        composed << Composed { body, recipients };
        m_finished = std::move(finished);
    }
    // Ends the open composer with the result; false when none is open.
    bool finish(platform::MessageComposeResult result)
    {
        if (!m_finished)
            return false;
        Finished done = std::move(m_finished);
        m_finished = nullptr;
        done(result);
        return true;
    }
    bool isComposing() const { return bool(m_finished); }

    bool canSend = false;
    QList<Composed> composed;

private:
    Finished m_finished;
};

} // namespace fakes
