/*
 * Builds the header above the profit list: a total on top and a row of tappable filter boxes
 * below. The role given to the constructor decides whether there are two boxes or three, and it
 * does not change afterwards. Each box reports its tag to the delegate, and tags follow the
 * position, so 2 is the service type for a doctor but the doctor filter for a manager. The
 * constructor creates the widgets, and layoutSubviews places boxes and separators there and again
 * on each resize.
 */
#include "Controllers/Wallet/QRVMyProfitTitleView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Wallet/Style.h"

namespace profit_title_detail {

constexpr int kTotalHeight = 100;
// The total ends at 100, so 10 of background shows between it and the boxes. These end at 110 + 70
// = 180, the header height that QRVMyProfitVc uses.
constexpr int kBoxTop = 110;
constexpr int kBoxHeight = 70;

} // namespace profit_title_detail

QRVMyProfitTitleView::QRVMyProfitTitleView(const QRect& frame, bool isDoctor, QWidget* parent)
    : QWidget(parent)
    , m_isDoctor(isDoctor)
{
    namespace d = profit_title_detail;
    setGeometry(frame);
    fillBackground(this, AppStyle::kBackground);
    auto* total = new QWidget(this);
    total->setObjectName(QStringLiteral("profitTotalBox"));
    fillBackground(total, Palette::kWhite);
    total->setGeometry(0, 0, frame.width(), d::kTotalHeight);
    plainLabel(total, QStringLiteral("总收益"), WalletStyle::kProfitCaption, QRect(0, 18, frame.width(), 20));
    m_allInCome
        = plainLabel(total, QStringLiteral("0.00元"), WalletStyle::kProfitTotal, QRect(0, 44, frame.width(), 40));
    m_allInCome->setObjectName(QStringLiteral("allInComeLabel"));
    // Takes the caption labels that makeBox hands back but nobody needs again, since their text
    // stays fixed.
    QLabel* unused = nullptr;
    m_dateView = makeBox(1, QString(), &m_yearLabel, &m_monthLabel);
    if (!isDoctor)
        m_docView = makeBox(2, QStringLiteral("医生"), &unused, &m_docNameLabel);
    m_severView = makeBox(isDoctor ? 2 : 3, QStringLiteral("服务类型"), &unused, &m_severNameLabel);
    m_lineOne = new QWidget(this);
    fillBackground(m_lineOne, Palette::kDivider);
    if (!isDoctor) {
        m_lineTwo = new QWidget(this);
        fillBackground(m_lineTwo, Palette::kDivider);
    }
    // Comes last because it uses the boxes and lines without a null check. Qt holds back the
    // resize event of a hidden widget until it is shown, so setGeometry above has not done this
    // yet.
    layoutSubviews();
}

// The caption must be created before the value, because layoutSubviews tells the two labels apart
// by their order. The button comes last so that it lies above both and gets the taps.
QWidget* QRVMyProfitTitleView::makeBox(int tag, const QString& caption, QLabel** top, QLabel** value)
{
    auto* box = new QWidget(this);
    box->setProperty("tag", tag);
    box->setObjectName(QStringLiteral("profitBox%1").arg(tag));
    fillBackground(box, Palette::kWhite);
    *top = plainLabel(box, caption, WalletStyle::kProfitCaption);
    *value = plainLabel(box, QString(), WalletStyle::kProfitValue);
    auto* tap = new platform::Button(box);
    tap->setObjectName(QStringLiteral("profitBoxTap"));
    // The month box has no caption, as its upper label shows the year, so it gets a spoken name of
    // its own.
    tap->setAccessibleName(caption.isEmpty() ? QStringLiteral("月份") : caption);
    connect(tap, &QAbstractButton::clicked, this, [this, tag] { tapAction(tag); });
    return box;
}

QList<QWidget*> QRVMyProfitTitleView::boxes() const
{
    QList<QWidget*> list { m_dateView };
    if (m_docView)
        list << m_docView;
    list << m_severView;
    return list;
}

void QRVMyProfitTitleView::tapAction(int tag)
{
    // The delegate is a plain pointer that is not owned here; until one is set, taps do nothing.
    if (m_delegate)
        m_delegate->profitTitleViewDidClickBtnAtIndex(tag);
}

void QRVMyProfitTitleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void QRVMyProfitTitleView::layoutSubviews()
{
    namespace d = profit_title_detail;
    const QList<QWidget*> list = boxes();
    const int n = int(list.size());
    const int w = width();
    for (int i = 0; i < n; ++i) {
        QWidget* box = list[i];
        // Both edges are computed from the full width, so rounding leaves no gap. With a width of
        // 320 and three boxes, the left edges are 0, 106 and 213 and the widths 106, 107 and 107.
        const int left = w * i / n;
        const int boxWidth = w * (i + 1) / n - left;
        box->setGeometry(left, d::kBoxTop, boxWidth, d::kBoxHeight);
        // Only direct children count, in the order they were created: caption first, then value.
        const auto labels = box->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        if (labels.size() == 2) {
            labels[0]->setGeometry(0, 10, boxWidth, 20);
            labels[1]->setGeometry(0, 32, boxWidth, 28);
        }
        if (auto* tap = box->findChild<QWidget*>(QStringLiteral("profitBoxTap")))
            tap->setGeometry(0, 0, boxWidth, d::kBoxHeight);
    }
    // The separators stand between the boxes, as high as the month box.
    m_lineOne->setGeometry(m_isDoctor ? w / 2 : w / 3, m_dateView->y(), 1, m_dateView->height());
    m_lineOne->raise();
    if (m_lineTwo) {
        m_lineTwo->setGeometry(w * 2 / 3, m_dateView->y(), 1, m_dateView->height());
        m_lineTwo->raise();
    }
}
