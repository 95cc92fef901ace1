#pragma once

// Notifications between the group screens and the chat screen.
// The user confirmed clearing a group's messages; the object is the group id.
inline constexpr auto kNotificationRemoveAllMessages = "RemoveAllMessages";
// The group was dissolved or left; no object.
inline constexpr auto kNotificationExitGroup = "ExitGroup";
// The black list was left after an unblock was started; no object.
inline constexpr auto kNotificationGroupBansChanged = "GroupBansChanged";
