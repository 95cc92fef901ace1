#pragma once

#include <QString>
#include <optional>

// The signed-in role as the session stored it ("doctor" or "manager" under `personType`), for any
// layer that must know whose app this is.
namespace CurrentRole {

QString personType();
bool isDoctor();
// The signed-in role's own id (`doctorId` or `managerId`), or none without a role or a numeric id.
std::optional<qint64> ownId();

} // namespace CurrentRole
