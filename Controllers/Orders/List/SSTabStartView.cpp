/*
 * Lays out a row of title buttons and keeps the chosen one disabled. A press and
 * doSelectedTabOfIndex both go through onItemClick, which updates the buttons and the current
 * index before it tells the delegate the title.
 */
#include "Controllers/Orders/List/SSTabStartView.h"

#include "Controllers/Base/AppStyle.h"

SSTabStartView::SSTabStartView(QWidget* parent)
    : QWidget(parent)
{
}

void SSTabStartView::doLoadArray(const QStringList& titles)
{
    m_arrayName = titles;
    const int n = int(titles.size());
    // Leaving here also avoids a division by zero below.
    if (n == 0)
        return;
    const int whole = width();
    const int w = whole / n;
    for (int i = 0; i < n; ++i) {
        auto* button = new platform::Button(this);
        // The last button takes the rounding remainder: 320 over 3 titles gives 106, 106 and 108.
        const int bw = i == n - 1 ? w + (whole - w * n) : w;
        button->setGeometry(w * i, 0, bw, kButtonHeight);
        button->setTitle(titles[i]);
        m_arrayButton.push_back(button);
    }
    for (platform::Button* button : m_arrayButton) {
        button->setTitleColor(AppStyle::kGreen);
        button->setAdjustsImageWhenHighlighted(false);
        button->show();
        // The phone acts on touch down.
        connect(
            button, &QAbstractButton::pressed, this, [this, button] { onItemClick(button); }, Qt::UniqueConnection);
    }
}

void SSTabStartView::onItemClick(QAbstractButton* button)
{
    int index = 0;
    for (int i = 0; i < m_arrayButton.size(); ++i)
        if (m_arrayButton[i] == button)
            index = i;
    // The disabled button can't be pressed again, so repeated taps on the chosen title don't reach
    // the delegate.
    for (int i = 0; i < m_arrayButton.size(); ++i)
        m_arrayButton[i]->setEnabled(i != index);
    m_currentSelectedIndex = index;
    if (m_delegate && index < m_arrayButton.size())
        m_delegate->onStartTabClicked(m_arrayButton[index]->title());
}

void SSTabStartView::doSelectedTabOfIndex(int index)
{
    // An index outside the list is ignored and the choice stays.
    if (index >= 0 && index < m_arrayButton.size())
        onItemClick(m_arrayButton[index]);
}
