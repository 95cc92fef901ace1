#pragma once

namespace platform::xmpp {

class Session;
class Roster;
class Rooms;
class Groups;
class PublicGroups;
class Chatrooms;
class Attachments;
class History;
class Inbox;
class Receipts;
class Outbox;

// The messaging kit's parts, as each finds the others: the kit makes them all, then fills this in.
struct Parts {
    Session* session = nullptr;
    Roster* roster = nullptr;
    Rooms* rooms = nullptr;
    Groups* groups = nullptr;
    PublicGroups* publicGroups = nullptr;
    Chatrooms* chatrooms = nullptr;
    Attachments* attachments = nullptr;
    History* history = nullptr;
    Inbox* inbox = nullptr;
    Receipts* receipts = nullptr;
    Outbox* outbox = nullptr;
};

} // namespace platform::xmpp
