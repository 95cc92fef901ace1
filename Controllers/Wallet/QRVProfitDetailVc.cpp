/*
 * Shows one income line in two stages. Loading the view sets up an empty scroll area and sends the
 * request at once; the answer then adds the heading and the order's data to the scrolled content.
 * The heading is drawn from the list line handed in beforehand, while the part below it comes from
 * the fetched detail.
 */
#include "Controllers/Wallet/QRVProfitDetailVc.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Wallet/QRVProfitDetailTitle.h"
#include "Controllers/Wallet/QRVProfitDetailView.h"
#include "Controllers/Wallet/Style.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

QRVProfitDetailVc::QRVProfitDetailVc(QWidget* parent)
    : BaseViewController(parent)
{
}

void QRVProfitDetailVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(title());
    backBtn();
    fillBackground(this, AppStyle::kBackground);
    const QSize screen = platform::MainScreen::main().bounds();
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("profitDetailScroll"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_content = new QWidget;
    fillBackground(m_content, AppStyle::kBackground);
    // The scroll area does not resize its widget by default, so the content keeps the size set
    // here. It has no height until ininUIWithModel knows how tall the detail is.
    m_content->resize(screen.width(), 0);
    m_scrollView->setWidget(m_content);
    requestDetailDate();
}

void QRVProfitDetailVc::requestDetailDate()
{
    // Both endpoints get the same order_id value, but the second expects it under the key
    // other_id. Any type except 0 takes the second branch.
    if (m_myEnumType == 0)
        postWithDic(kTag, endpoint::income::detail, RecordClass::of<ProfitDetailModel>(),
            RequestParams { { "access_token", AccountTool::token() }, { "type", QVariant(m_profitModel.type) },
                { "order_id", QVariant(m_profitModel.order_id) } });
    else
        postWithDic(kTag, endpoint::income::userdetail, RecordClass::of<ProfitDetailModel>(),
            RequestParams { { "access_token", AccountTool::token() }, { "type", QVariant(m_profitModel.type) },
                { "other_id", QVariant(m_profitModel.order_id) } });
}

void QRVProfitDetailVc::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // A set m_titleView means the detail is already drawn. Without that test a second answer would
    // stack another pair of views on the first.
    if (tag != QLatin1String(kTag) || status != 200 || m_titleView)
        return;
    if (const auto detail = record_cast<ProfitDetailModel>(response))
        ininUIWithModel(*detail);
}

void QRVProfitDetailVc::ininUIWithModel(const ProfitDetailModel& model)
{
    const int w = platform::MainScreen::main().width();
    // The outcome comes from the list line, not from the fetched model. Any status but 1 counts as
    // refunded, including text that is no number, for which toInt() gives 0.
    const bool paid = m_profitModel.status.toInt() == 1;
    m_titleView = QRVProfitDetailTitle::profitDetailTitleWithFrame(QRect(0, 0, w, 60), m_content);
    m_titleView->setTitleStr(paid ? QStringLiteral("交易成功") : QStringLiteral("退款成功"));
    // The sign is put in front of the formatted number, so the amount is expected without one:
    // 12.5 becomes "+12.50" when paid and "-12.50" when refunded.
    m_titleView->setPriceStr(
        (paid ? QStringLiteral("+") : QStringLiteral("-")) + QString::asprintf("%.2f", m_profitModel.amount));
    m_titleView->setPriceColor(WalletStyle::kGreen);
    // Qt leaves a child hidden when it is added to a parent that is already visible, so both new
    // views need an explicit show().
    m_titleView->show();
    m_detailView = QRVProfitDetailView::profitDetailViewWithModel(model, m_content);
    m_detailView->show();
    // The detail view places itself at y 70, which is the heading's 60 plus the first 10 here;
    // change these together. A detail 400 high gives 60 + 10 + 400 + 10 = 480.
    m_content->resize(w, m_titleView->height() + 10 + m_detailView->height() + 10);
}
