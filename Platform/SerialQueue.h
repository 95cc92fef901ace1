#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace platform {

// One worker thread that runs work in the order it was queued; what each piece of work hands back
// reaches the GUI thread in the same order. Work still waiting when the queue is destroyed is
// dropped; the piece running then is waited for, and its answer is never delivered.
class SerialQueue final : public QObject {
public:
    explicit SerialQueue(QObject* parent = nullptr);
    ~SerialQueue() override;

    // `work` runs on the worker; `done`, when given, on the GUI thread afterwards.
    void async(std::function<void()> work, std::function<void()> done = {});
    template <class R> void async(std::function<R()> work, std::function<void(R)> done)
    {
        auto result = std::make_shared<R>();
        async([work = std::move(work), result] { *result = work(); },
            [done = std::move(done), result] { done(std::move(*result)); });
    }
    // Blocks until the worker has nothing left and the answers so far have been delivered.
    void waitForIdle();

private:
    QThreadPool m_pool;
};

} // namespace platform
