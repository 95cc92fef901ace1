/*
 * Switches a list's footer between nothing, a spinner and a message according to a state number.
 * Each known state sets both children, so states can follow one another in any order, and resizing
 * keeps the label filling the footer and the spinner in its middle.
 */
#include "Controllers/Groups/GettingMoreFooterView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/HudIndicators.h"

GettingMoreFooterView::GettingMoreFooterView(QWidget* parent)
    : QWidget(parent)
    , m_activity(new platform::SpinnerView(platform::SpinnerView::Style::Spokes, this))
    , m_label(plainLabel(this, LocalizedStrings::text(QStringLiteral("noMore")), GroupsStyle::kNoMore))
{
    m_activity->setColor(Palette::kCoolGrey);
    // No layout manages the spinner, so it gets its size here; resizeEvent() only moves it.
    m_activity->resize(m_activity->sizeHint());
    m_activity->hide();
    m_label->hide();
}

void GettingMoreFooterView::setState(qint64 state)
{
    m_state = state;
    switch (state) {
    case 0:
    case 1:
        m_activity->stopAnimating();
        m_activity->hide();
        m_label->hide();
        break;
    case 2:
        m_activity->show();
        m_activity->startAnimating();
        m_label->hide();
        break;
    case 3:
    case 4:
        m_activity->stopAnimating();
        m_activity->hide();
        // Both end states share one label, so its text is set on each entry.
        m_label->setText(
            LocalizedStrings::text(state == 3 ? QStringLiteral("noMore") : QStringLiteral("loadDataFailed")));
        m_label->show();
        break;
    default:
        break;
    }
}

void GettingMoreFooterView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
    // In a footer of 320 by 50, a 20 by 20 spinner goes to (150, 15).
    m_activity->move(width() / 2 - m_activity->width() / 2, height() / 2 - m_activity->height() / 2);
}
