#pragma once

#include <QString>
#include <functional>

namespace platform {
class ViewController;
}

// The chat screen belongs to the chat area, which installs its maker here once for every group and
// chatroom list. Without one a row opens nothing.
namespace GroupsChatOpening {

using Maker = std::function<platform::ViewController*(const QString& chatter, int conversationType)>;
void setMaker(Maker maker);
// Opens the chat on `from`'s navigation stack, titled as given.
void open(platform::ViewController* from, const QString& chatter, int conversationType, const QString& title);

} // namespace GroupsChatOpening
