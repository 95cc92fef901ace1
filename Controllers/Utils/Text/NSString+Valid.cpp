/*
 * Tests a text against one pattern, which is built on the first call and then reused.
 */
#include "Controllers/Utils/Text/NSString+Valid.h"

#include <QRegularExpression>

namespace NSStringValid {

bool isChinese(const QString& text)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("(^[\\x{4E00}-\\x{9FA5}]+$)")));
    return re.match(text).hasMatch();
}

} // namespace NSStringValid
