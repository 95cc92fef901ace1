/*
 * Wraps a line edit in a bar and turns its text, return key and focus changes into the bar's own
 * signals. Focus is caught by an event filter on the field, the rest by connected signals. The
 * cancel button is made on first use and afterwards just shown or hidden; layoutBar() shares the
 * width between field and button and has to run after a change of size or of the button's
 * visibility.
 */
#include "Controllers/Groups/EMSearchBar.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/Button.h"

#include <QEvent>
#include <algorithm>

EMSearchBar::EMSearchBar(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
{
    m_field->setFrame(false);
    // The bar takes the keyboard only when touched, not when its screen shows.
    m_field->setFocusPolicy(Qt::ClickFocus);
    m_field->setAccessibleName(QStringLiteral("搜索"));
    m_field->setClearButtonEnabled(true);
    m_field->setTextMargins(6, 0, 6, 0);
    m_field->setStyleSheet(GroupsStyle::searchFieldSheet());
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &EMSearchBar::textDidChange);
    connect(m_field, &QLineEdit::returnPressed, this, &EMSearchBar::searchButtonClicked);
    layoutBar();
}

void EMSearchBar::setText(const QString& text)
{
    // QLineEdit reports changes made by code as well, so a differing text set here also sends
    // textDidChange.
    m_field->setText(text);
}

void EMSearchBar::setPlaceholder(const QString& placeholder)
{
    m_field->setPlaceholderText(placeholder);
}

void EMSearchBar::setBackgroundColor(const QColor& color)
{
    fillBackground(this, color);
}

void EMSearchBar::setShowsCancelButton(bool shows, bool animated)
{
    (void)animated;
    m_showsCancel = shows;
    // Made once and then reused, so the click is connected a single time and a changed title
    // survives hiding.
    if (shows && !m_cancel) {
        m_cancel = textButton(this, LocalizedStrings::text(QStringLiteral("cancel")),
            ButtonStyle {
                .fontSize = 15, .titleColor = GroupsStyle::kActionTint, .pressedTitleColor = Palette::kCoolGrey });
        connect(m_cancel, &QAbstractButton::clicked, this, &EMSearchBar::cancelButtonClicked);
    }
    if (m_cancel)
        m_cancel->setVisible(shows);
    layoutBar();
}

void EMSearchBar::setCancelButtonTitle(const QString& title)
{
    // children() holds direct children only, so the clear button inside the line edit is not
    // considered.
    for (QObject* child : children()) {
        if (auto* button = qobject_cast<platform::Button*>(child)) {
            button->setTitle(title);
            return;
        }
    }
}

void EMSearchBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBar();
}

bool EMSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn)
            emit didBeginEditing();
        else if (event->type() == QEvent::FocusOut)
            emit didEndEditing();
    }
    // The focus event is only observed here and still goes on to the field.
    return QWidget::eventFilter(watched, event);
}

void EMSearchBar::layoutBar()
{
    const int cancel = m_showsCancel ? kCancelWidth : 0;
    // A bar of 320 by 44 gives a field 304 wide, or 244 with the cancel button: it then ends at
    // 252, 8 short of the button at 260. The max() keeps a very small bar from producing negative
    // sizes.
    m_field->setGeometry(8, 8, std::max(0, width() - 16 - cancel), std::max(0, height() - 16));
    if (m_cancel)
        m_cancel->setGeometry(width() - kCancelWidth, 0, kCancelWidth, height());
}
