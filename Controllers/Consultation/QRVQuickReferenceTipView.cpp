/*
 * Builds a fixed-size tip and plays its closing. The constructor lays out everything from the
 * given frame without a layout manager, so the frame's size must be right from the start.
 * Confirming shrinks the widget, then detaches and deletes it, may delete its holder too, and
 * posts the notification last.
 */
#include "Controllers/Consultation/QRVQuickReferenceTipView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/Style.h"
#include "Controllers/Utils/QRVOrderReceivedHelper.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <QPointer>

namespace S = ConsultationStyle;

namespace {
constexpr int kTitleBar = 44;
const LabelStyle kTitle { .color = Palette::kWhite };
const LabelStyle kMessage { .color = Palette::kText, .alignment = Qt::AlignCenter, .wordWrap = true };
const ButtonStyle kTipConfirm { .titleColor = S::kLineGreen, .background = Palette::kWhite, .cornerRadius = 3 };
} // namespace

QRVQuickReferenceTipView::QRVQuickReferenceTipView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    auto* panel = new QWidget(this);
    panel->setGeometry(rect());
    LayerBorder::apply(panel, 0, Qt::transparent, 5);
    auto* bar = new QWidget(panel);
    bar->setGeometry(0, 0, width(), kTitleBar);
    fillBackground(bar, S::kLineGreen);
    plainLabel(bar, QStringLiteral("提示"), kTitle, QRect(18, 13, 68, 17));
    auto* body = new QWidget(panel);
    // The body takes what the title bar leaves: a frame 200 high gives a body of 156.
    body->setGeometry(0, kTitleBar, width(), height() - kTitleBar);
    fillBackground(body, Palette::kWhite);
    // The message ends 52 below the body's top and the button starts 50 above its bottom, so the
    // two stay apart only if the frame is at least 146 high.
    m_message = plainLabel(body, QString(), kMessage, QRect(10, 10, body->width() - 20, 42));
    m_confirm = textButton(
        body, QStringLiteral("确定"), kTipConfirm, QRect((body->width() - 86) / 2, body->height() - 20 - 30, 86, 30));
    LayerBorder::apply(m_confirm, 1, S::kLineGreen, 3);
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { confirmClick(); });
}

void QRVQuickReferenceTipView::setStr(const QString& str)
{
    m_str = str;
    m_message->setText(str);
}

void QRVQuickReferenceTipView::confirmClick()
{
    const QRect from = geometry();
    // Half the size around the same centre: a 280x160 frame at (0, 0) has its centre at (139, 79)
    // and ends as 140x80 at (69, 39).
    const QRect to(from.center() - QPoint(from.width() / 4, from.height() / 4), from.size() / 2);
    // The animation may outlast the widget, so both callbacks hold a guarded pointer that turns
    // null on deletion.
    QPointer<QRVQuickReferenceTipView> self(this);
    platform::Animation::run(
        this, kCloseMs,
        [self, from, to](double t) {
            // `t` is the progress from start to target. The child widgets keep their geometry, so
            // the shrinking frame cuts them off and does not scale them.
            if (self)
                self->setGeometry(QRect(from.x() + int((to.x() - from.x()) * t),
                    from.y() + int((to.y() - from.y()) * t), from.width() + int((to.width() - from.width()) * t),
                    from.height() + int((to.height() - from.height()) * t)));
        },
        [self] {
            if (!self)
                return;
            // A holder without a parent of its own is a top-level window and is left alone.
            // Otherwise the tip is detached first, so that deleting the holder doesn't delete it
            // as a child as well.
            if (QWidget* holder = self->parentWidget(); holder && holder->parentWidget()) {
                self->setParent(nullptr);
                holder->deleteLater();
            }
            self->deleteLater();
            platform::Services::notifications().post(Notification_CancelOrder);
        });
}
