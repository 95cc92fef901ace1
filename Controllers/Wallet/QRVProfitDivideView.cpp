/*
 * Shows how an order's price is divided: a sentence on the doctors' part, a table of the members
 * sharing it, and a sentence on the platform's part. layoutWithModel stores the model, writes both
 * sentences, measures them and stacks the three pieces, then reloads the table. The table's
 * callbacks read the stored model and list, so these have to be in place before the reload. The
 * view grows to its full height, since its table does not scroll.
 */
#include "Controllers/Wallet/QRVProfitDivideView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Wallet/QRVProfitDivideCell.h"
#include "Controllers/Wallet/Style.h"
#include "Platform/ui/MainScreen.h"

namespace divide_view_detail {

// Joins the parts into one text and marks those flagged true in orange; the others keep the base
// colour.
platform::AttributedText orangeRunText(
    const QList<std::pair<QString, bool>>& parts, const QFont& font, const QColor& base)
{
    platform::AttributedText text;
    text.font = font;
    text.color = base;
    for (const auto& [part, orange] : parts) {
        // The run is recorded before the part is appended, while the text's length is still the
        // part's start. For "1.50" and then "元" it starts at 0 and is 4 long.
        if (orange)
            text.runs << platform::AttributedText::Run { text.text.size(), part.size(), WalletStyle::kOrange };
        text.text += part;
    }
    return text;
}

} // namespace divide_view_detail

QRVProfitDivideView::QRVProfitDivideView(QWidget* parent)
    : QWidget(parent)
{
    // Only the width lasts: the sentences are wrapped to it. layoutWithModel replaces the height,
    // and the enclosing detail view moves the whole.
    setGeometry(10, 74, platform::MainScreen::main().width() - 20, 200);
    m_detailOneLabel = new platform::AttributedLabel(this);
    initTableView();
    m_detailTwoLabel = plainLabel(this, QString(), WalletStyle::kDivideDetail);
    m_detailTwoLabel->setObjectName(QStringLiteral("detailTwoLabel"));
}

QRVProfitDivideView* QRVProfitDivideView::profitDivideViewWithModel(const ProfitDetailModel& model, QWidget* parent)
{
    auto* view = new QRVProfitDivideView(parent);
    view->layoutWithModel(model);
    return view;
}

void QRVProfitDivideView::initTableView()
{
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, this);
    LayerBorder::apply(m_tableView, 0.5, WalletStyle::kLightGrey);
    // The table is made tall enough for all its rows, so the page around it does the scrolling.
    m_tableView->setScrollEnabled(false);
    m_tableView->setSeparatorInset(0);
    m_tableView->registerCell(
        QString::fromLatin1(QRVProfitDivideCell::kReuseIdentifier), [] { return new QRVProfitDivideCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

double QRVProfitDivideView::doctorsPart(const ProfitDetailModel& model)
{
    // percent_quor is the platform's percentage, and the doctors get the rest: a price of 200 with
    // 10 gives 200 * 90 / 100 = 180.
    return model.price * (100 - model.percent_quor) / 100;
}

double QRVProfitDivideView::platformPart(const ProfitDetailModel& model)
{
    // The counterpart of doctorsPart: 200 * 10 / 100 = 20, and the two add up to the price.
    return model.price * model.percent_quor / 100;
}

void QRVProfitDivideView::layoutWithModel(const ProfitDetailModel& model)
{
    m_dataList = model.percent_doc;
    m_profitDetailModel = model;
    const int p = model.percent_quor;
    const QFont font = AppStyle::systemFont(14);
    m_detailOneLabel->setAttributedText(divide_view_detail::orangeRunText(
        { { QStringLiteral("1、医生及合伙人（分成比例占订单金额的"), false },
            { QStringLiteral("%1%").arg(100 - p), false }, { QStringLiteral("，共同收益为"), false },
            { QString::asprintf("%.2f", doctorsPart(model)), true },
            { QStringLiteral("元），按云诊所管理员设置的分配比例计算，其中："), false } },
        font, Palette::kBlack));
    // Each arg() fills the lowest-numbered marker left, so the percentage has to come before the
    // amount. The % after %1 is literal.
    m_detailTwoLabel->setText(QStringLiteral("2、ziz平台（分成比例占订单金额的%1%）收益为%2元。")
                                  .arg(p)
                                  .arg(QString::asprintf("%.2f", platformPart(model))));
    const int w = width();
    const int oneHeight = m_detailOneLabel->heightForWidth(w);
    const int twoHeight = wrappedTextHeight(m_detailTwoLabel->font(), m_detailTwoLabel->text(), w);
    // The extra row is the column heading: three members need (3 + 1) * 44 = 176.
    const int tableHeight = int(m_dataList.size() + 1) * kRowHeight;
    m_detailOneLabel->setGeometry(0, 0, w, oneHeight);
    m_tableView->setGeometry(0, oneHeight + 5, w - 10, tableHeight);
    m_detailTwoLabel->setGeometry(0, m_tableView->geometry().bottom() + 1 + 5, w, twoHeight);
    // The 10 is the two gaps of 5 around the table. Sentences of 20 and 40 with a table of 176
    // give 246, which the enclosing view reads to place the transaction time.
    resize(w, oneHeight + twoHeight + tableHeight + 10);
    m_tableView->reloadData();
}

int QRVProfitDivideView::numberOfRowsInSection(platform::TableView*, int)
{
    // The heading row counts even when there are no members. It has to agree with the table height
    // in layoutWithModel.
    return int(m_dataList.size()) + 1;
}

platform::TableViewCell* QRVProfitDivideView::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<QRVProfitDivideCell>(indexPath);
    const QFont font = AppStyle::systemFont(14);
    platform::AttributedText income;
    // Cells are reused, so the heading and member branches each set all three columns.
    if (indexPath.row == 0) {
        cell->nameLabel()->setText(QStringLiteral("分成对象"));
        cell->percentageLabel()->setText(QStringLiteral("分成比例"));
        income
            = divide_view_detail::orangeRunText({ { QStringLiteral("收益"), false } }, font, WalletStyle::kValueGrey);
    } else if (indexPath.row - 1 < m_dataList.size()) {
        // Row 0 is the heading, so row 1 shows member 0.
        const PercentDocModel& member = m_dataList[indexPath.row - 1];
        cell->nameLabel()->setText(member.name);
        cell->percentageLabel()->setText(QStringLiteral("%1%").arg(member.percent));
        // A member's percent applies to the doctors' part, not to the full price: with 180 for the
        // doctors, 25 percent is 45.00.
        const double share = doctorsPart(m_profitDetailModel) * member.percent / 100;
        income = divide_view_detail::orangeRunText(
            { { QString::asprintf("%.2f", share), true }, { QStringLiteral("元"), false } }, font,
            WalletStyle::kValueGrey);
    }
    income.alignment = Qt::AlignHCenter;
    cell->incomeLabel()->setAttributedText(income);
    // The income label is centred by the height of its text, so the cell is laid out again now
    // that the text is known.
    cell->layoutSubviews();
    return cell;
}

int QRVProfitDivideView::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    // Must stay the value used for the table height in layoutWithModel, or rows would be cut off
    // in a table that cannot scroll.
    return kRowHeight;
}
