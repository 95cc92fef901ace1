#include "Controllers/Login/CCProfileVcCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

CCProfileVcCell::CCProfileVcCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    const int W = platform::MainScreen::main().width();
    QWidget* content = contentView();
    m_headImg = new QLabel(content);
    m_headImg->setGeometry(10, 11, 22, 22);
    m_headImg->setScaledContents(false);
    m_headImg->setAlignment(Qt::AlignCenter);
    m_titLab = plainLabel(content, QString(), LabelStyle {}, QRect(m_headImg->geometry().right() + 1 + 10, 0, 115, 44));
    const int valueLeft = m_titLab->geometry().right() + 1;
    m_assignmentLab = plainLabel(content, QString(), LoginStyle::kRowValue,
        QRect(valueLeft, 0, W - 50 - m_headImg->width() - m_titLab->width() - 5, 44));
    m_assignmentLab->setTextFormat(Qt::PlainText);
    m_rightImg = ::imageView(content, QStringLiteral("right"), QRect(W - 30, 12, 20, 20));
}
