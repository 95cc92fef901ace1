/*
 * Places a title, a value and an image for a 44-high row, measured back from the right edge of the
 * screen.
 */
#include "Controllers/Utils/Cells/QRVQualificationsSettingCell.h"
#include "Controllers/Utils/Style.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

QRVQualificationsSettingCell::QRVQualificationsSettingCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    const int W = platform::MainScreen::main().width();
    QWidget* content = contentView();
    m_leftLabel
        = plainLabel(content, QString(), UtilsStyle::qualificationCell::kSettingTitle, QRect(10, 0, W - 130, 44));
    // The value starts where the title ends: at 375 that is 255, and it stops at 340, 5 before the
    // image.
    m_rightLabel
        = plainLabel(content, QString(), UtilsStyle::qualificationCell::kSettingValue, QRect(W - 120, 0, 85, 44));
    ::imageView(content, QStringLiteral("right"), QRect(W - 30, 12, 20, 20));
}
