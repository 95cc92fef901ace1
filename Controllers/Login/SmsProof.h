#pragma once

#include <QString>

// The SMS code the service has verified for a number, and the id it gave that code. The page that
// sets a password or creates the account sends both, so that only the owner of the number can.
struct SmsProof {
    QString code;
    int id = 0;
};
