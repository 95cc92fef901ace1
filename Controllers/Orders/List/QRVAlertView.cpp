/*
 * Shows a one-button tip card above a dimmed window. The factory measures the texts and stacks
 * title, message and button into a card of fixed width; show then places a BlackBoard and, above
 * it, the card in the overlay window. A click tells the delegate first and then closes the card,
 * which also takes down a board.
 */
#include "Controllers/Orders/List/QRVAlertView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/ViewFade.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/OverlayHost.h"

#include <QMouseEvent>
#include <QPainter>

void BlackBoard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Alpha 77 of 255 dims the window by about 30 percent.
    p.fillRect(rect(), Palette::withAlpha(Palette::kBlack, 77));
}

void BlackBoard::mousePressEvent(QMouseEvent* event)
{
    // The screen behind takes no touches while a tip is up.
    event->accept();
}

QRVAlertView::QRVAlertView()
    : QWidget(nullptr)
    , titleL(plainLabel(this, {}, OrdersStyle::kAlertTitle))
    , messageView(plainLabel(this, {}, OrdersStyle::kAlertMessage))
    , btn(new platform::Button(this))
{
    btn->setTitleColor(kButtonTitleColor);
    btn->setTitleFont(AppStyle::systemFont(17));
    connect(btn, &QAbstractButton::clicked, this, [this] { btnClick(); });
}

QRVAlertView* QRVAlertView::alertViewWithtitle(const QString& title, const QString& message, const QString& btnTitle)
{
    auto* view = new QRVAlertView;
    fillBackground(view, Palette::kWhite);
    LayerBorder::apply(view, 0, Qt::transparent, 5);
    const int inset = (kWidth - kTextWidth) / 2;
    int bottom = 0;
    view->titleL->setText(title);
    if (!title.isEmpty()) {
        const int h = wrappedTextHeight(view->titleL->font(), title, kTextWidth);
        view->titleL->setGeometry(inset, 20, kTextWidth, h);
        bottom = 20 + h;
    } else {
        view->titleL->hide();
    }
    view->messageView->setText(message);
    const int messageHeight = message.isEmpty() ? 0 : wrappedTextHeight(view->messageView->font(), message, kTextWidth);
    view->messageView->setGeometry(inset, bottom + 20, kTextWidth, messageHeight);
    view->messageView->setVisible(!message.isEmpty());
    // With a title 20 high and a message 40 high, bottom is 40, the message starts at 60 and the
    // button at 130. Without a title bottom stays 0 and the message moves up to 20.
    const int buttonTop = bottom + 20 + messageHeight + 30;
    view->btn->setTitle(btnTitle);
    view->btn->setGeometry(0, buttonTop, kWidth, kButtonHeight);
    // Created after the button, so it is stacked above it and stays visible along its top edge.
    auto* line = new QWidget(view);
    fillBackground(line, kLineColor);
    line->setGeometry(0, buttonTop, kWidth, 1);
    view->resize(kWidth, buttonTop + kButtonHeight);
    return view;
}

void QRVAlertView::show()
{
    QWidget* window = platform::OverlayHost::window();
    if (!window)
        return;
    auto* board = new BlackBoard(window);
    board->setGeometry(window->rect());
    board->show();
    setParent(window);
    const QRect end(window->width() / 2 - width() / 2, window->height() / 2 - height() / 2, width(), height());
    setGeometry(end);
    // Needed because setParent hides a widget, and qualified because a plain show() would call
    // this method again.
    QWidget::show();
    raise();
    // The card fades in where it stands: a widget cannot be drawn scaled, so the zoom of the phone's
    // tip is left out.
    ViewFade::setAlpha(this, 0);
    ViewFade::animate(this, 1, kShowMs);
}

void QRVAlertView::btnClick()
{
    // The delegate may delete the card during the callback, so close runs only if it still exists.
    QPointer<QRVAlertView> self(this);
    if (m_delegate)
        m_delegate->qrvAlertViewDidClickBtn(this, 0);
    if (self)
        close();
}

void QRVAlertView::close()
{
    if (QWidget* window = parentWidget()) {
        for (QObject* child : window->children()) {
            if (auto* board = qobject_cast<BlackBoard*>(child)) {
                // Deletion waits for the event loop, so hiding removes the dimming at once. The
                // loop stops after one board.
                board->deleteLater();
                board->hide();
                break;
            }
        }
    }
    hide();
    // Deferred because this can run inside the button's own clicked signal, where deleting the
    // card would destroy the sender.
    deleteLater();
}
