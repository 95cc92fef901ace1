/*
 * Draws a subject row whose tick is display only, with setSelect switching its image and its
 * accessible name together.
 */
#include "Controllers/Profile/ProjectVcCell.h"

#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

ProjectVcCell::ProjectVcCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString(), parent)
{
    const int W = platform::MainScreen::main().width();
    m_checkButton = new platform::Button(contentView());
    // At x = W - 40 and 30 wide, the tick ends 10 short of the screen's right edge.
    m_checkButton->setGeometry(W - 40, 7, 30, 30);
    // Without this the button would swallow taps meant for the row.
    m_checkButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_checkButton->setFocusPolicy(Qt::NoFocus);
    setSelect(false);
}

void ProjectVcCell::setSelect(bool select)
{
    m_select = select;
    m_checkButton->setImage(platform::imageNamed(select ? QStringLiteral("checked") : QStringLiteral("check")));
    m_checkButton->setAccessibleName(select ? QStringLiteral("已选") : QStringLiteral("未选"));
}
