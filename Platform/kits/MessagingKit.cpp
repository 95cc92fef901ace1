/*
 * Builds the default XMPP kit and keeps the state shared by kits: push options held in memory by
 * user name, and the delegate list. Each delegate is a raw pointer beside a weak reference to a
 * token it owns, so a destroyed one is recognised without touching its pointer. No lock guards
 * either, so calls belong on one thread.
 */
#include "Platform/kits/MessagingKit.h"

#include "Platform/kits/XmppMessagingKit.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace platform {

std::shared_ptr<MessagingKit> MessagingKit::createDefault()
{
    return std::make_shared<XmppMessagingKit>(XmppServer::fromConfig(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/messaging/"));
}

MessagingPushOptions MessagingKit::pushOptions() const
{
    const QString user = currentUsername();
    return user.isEmpty() ? MessagingPushOptions() : m_pushOptions.value(user);
}

void MessagingKit::updatePushOptions(const MessagingPushOptions& options, MessagingDone done)
{
    const QString user = currentUsername();
    std::optional<MessagingError> error;
    if (user.isEmpty())
        error = MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not logged in") };
    else
        m_pushOptions.insert(user, options);
    // On success the options are already stored, so pushOptions() returns them before done runs.
    if (done)
        QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), error] { done(error); });
}

void MessagingKit::addDelegate(ChatManagerDelegate* delegate)
{
    if (!delegate)
        return;
    // Dead entries go first: a new delegate can reuse a destroyed one's address, and the stale
    // entry would then pass for it and keep it out.
    std::erase_if(m_delegates, [](const Entry& e) { return e.alive.expired(); });
    const bool known = std::any_of(
        m_delegates.begin(), m_delegates.end(), [delegate](const Entry& e) { return e.delegate == delegate; });
    if (!known)
        m_delegates.push_back({ delegate, delegate->m_alive });
}

void MessagingKit::removeDelegate(ChatManagerDelegate* delegate)
{
    std::erase_if(m_delegates, [delegate](const Entry& e) { return e.delegate == delegate || e.alive.expired(); });
}

QList<ChatManagerDelegate*> MessagingKit::delegates() const
{
    QList<ChatManagerDelegate*> out;
    for (const Entry& e : m_delegates)
        if (!e.alive.expired())
            out << e.delegate;
    return out;
}

void MessagingKit::notifyDelegates(const std::function<void(ChatManagerDelegate&)>& call)
{
    // Walk a copy: a delegate may add or remove delegates from inside its callback.
    const std::vector<Entry> walk = m_delegates;
    for (const Entry& e : walk) {
        // Looks in the live list, since the copy still holds delegates removed during the walk;
        // one added during it waits for the next notification.
        const bool stillAdded = std::any_of(
            m_delegates.begin(), m_delegates.end(), [&e](const Entry& x) { return x.delegate == e.delegate; });
        if (stillAdded && !e.alive.expired())
            call(*e.delegate);
    }
}

} // namespace platform
