/*
 * Lays out an icon, a text field and a line under them across the screen's width, and passes the
 * user's edits to a delegate. Text set by code isn't reported, because only the field's textEdited
 * signal is connected. Each edit looks up the delegate afresh through delegate(), which guards
 * against one that has been destroyed.
 */
#include "Controllers/Utils/Widgets/QRVSearchBar.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

QRVSearchBar* QRVSearchBar::searchBarWithSearchImageName(
    const QString& imageName, const QString& placeholder, const QPoint& point, QWidget* parent)
{
    auto* bar = new QRVSearchBar(imageName, placeholder, parent);
    bar->move(point);
    return bar;
}

QRVSearchBar::QRVSearchBar(const QString& imageName, const QString& placeholder, QWidget* parent)
    : QWidget(parent)
{
    const int width = platform::MainScreen::main().width();
    resize(width, kHeight);
    fillBackground(this, Palette::kWhite);
    m_icon = new QLabel(this);
    m_icon->setGeometry(10, 7, 30, 30);
    m_icon->setScaledContents(true);
    m_icon->setPixmap(platform::imageNamed(imageName));
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The field is 43.5 points high above a half-point line; whole pixels here: 43 and 1.
    m_textField = ::textField(this, placeholder, placeholder, QRect(42, 0, width - 42, 43));
    m_textField->setFrame(false);
    m_textField->setClearButtonEnabled(true);
    // Edits by the user only: the clear button counts as one (Qt reports it as an edit to "").
    connect(m_textField, &QLineEdit::textEdited, this, &QRVSearchBar::textEdited);
    m_hairline = new QWidget(this);
    m_hairline->setGeometry(0, 43, width, 1);
    fillBackground(m_hairline, kHairlineColor);
}

void QRVSearchBar::setDelegate(QRVSearchBarDelegate* delegate)
{
    m_delegate = delegate;
    // The delegate interface is not a QObject, so the cast asks whether the implementing object is
    // also one. If so, the QPointer turns null when that object is destroyed.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QRVSearchBarDelegate* QRVSearchBar::delegate() const
{
    // The flag tells a QObject delegate that has gone from one that never was a QObject. The
    // latter can't be tracked, so it must be unset with setDelegate(nullptr) before it is
    // destroyed.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void QRVSearchBar::textEdited(const QString& text)
{
    QRVSearchBarDelegate* target = delegate();
    if (!target)
        return;
    // Typing "ab" and deleting it again reports "a", "ab", "a" and then a cancel.
    if (text.isEmpty())
        target->searchBarCancelButtonClicked(this);
    else
        target->searchBarTextDidChange(this, text);
}
