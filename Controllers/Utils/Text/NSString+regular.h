#pragma once

#include <QString>

// Input checks the log-in, registration and editing screens run before they send anything. Each
// pattern must match the whole text.
namespace NSStringRegular {

bool isMobileNumber(const QString& text);
bool validateIdentityCard(const QString& text);
bool validateNickname(const QString& text);
bool validateBankCard(const QString& text);
bool validateEmail(const QString& text);
bool validatePassword(const QString& text);
// Yes when something other than spaces and tabs is left after trimming both ends; a line break counts.
bool validateBlankSpace(const QString& text);

} // namespace NSStringRegular
