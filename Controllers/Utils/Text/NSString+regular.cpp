/*
 * Checks the form of typed input, mostly by handing a pattern to matchesWhole; no check digits are
 * computed.
 */
#include "Controllers/Utils/Text/NSString+regular.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

bool matchesWhole(const QString& text, const QString& pattern)
{
    // The anchoring matters even for patterns with ^ and $, since $ alone would accept a line
    // break at the end.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

bool isSpaceOrTab(QChar c)
{
    // The category also covers wide spaces such as U+3000, but not line breaks.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

namespace NSStringRegular {

bool isMobileNumber(const QString& text)
{
    return matchesWhole(text, QStringLiteral("^1\\d{10}$"));
}

bool validateIdentityCard(const QString& text)
{
    if (text.isEmpty())
        return false;
    // 15 or 18 characters; only the last may be an X.
    return matchesWhole(text, QStringLiteral("^(\\d{14}|\\d{17})(\\d|[xX])$"));
}

bool validateNickname(const QString& text)
{
    return matchesWhole(text, QStringLiteral("^[\\x{4E00}-\\x{9FA5}]{2,8}$"));
}

bool validateBankCard(const QString& text)
{
    return matchesWhole(text, QStringLiteral("^([0-9]{16}|[0-9]{19})$"));
}

bool validateEmail(const QString& text)
{
    return matchesWhole(text, QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"));
}

bool validatePassword(const QString& text)
{
    return matchesWhole(text, QStringLiteral("^[a-zA-Z0-9]{6,20}+$"));
}

bool validateBlankSpace(const QString& text)
{
    // An empty text has no such character and gives false.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !isSpaceOrTab(c); });
}

} // namespace NSStringRegular
