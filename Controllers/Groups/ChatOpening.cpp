/*
 * Keeps a single maker of chat screens for the whole program and uses it to push a titled chat,
 * doing nothing when the maker, the chat or the navigation controller is missing.
 */
#include "Controllers/Groups/ChatOpening.h"

#include "Platform/ui/NavigationController.h"

namespace GroupsChatOpening {

namespace {

// The static is built on the first call, so a maker can be installed at any moment, even during
// start-up.
Maker& maker()
{
    static Maker installed;
    return installed;
}

} // namespace

void setMaker(Maker maker)
{
    GroupsChatOpening::maker() = std::move(maker);
}

void open(platform::ViewController* from, const QString& chatter, int conversationType, const QString& title)
{
    platform::NavigationController* nav = from->navigationController();
    if (!nav || !maker())
        return;
    platform::ViewController* chat = maker()(chatter, conversationType);
    if (!chat)
        return;
    chat->setTitle(title);
    nav->pushViewController(chat, true);
}

} // namespace GroupsChatOpening
