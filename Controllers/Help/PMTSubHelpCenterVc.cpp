#include "Controllers/Help/PMTSubHelpCenterVc.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Help/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

PMTSubHelpCenterVc::PMTSubHelpCenterVc(int remainHeight, QWidget* parent)
    : BaseViewController(parent)
    , m_remainHeight(remainHeight)
{
}

void PMTSubHelpCenterVc::setListM(const QRVChannelType& type)
{
    m_listM = type;
    postWithNoHud(kListTag, endpoint::article::list, RecordClass::of<ListMod>(),
        valueKeys(
            AccountTool::token(), "access_token", type.id, "type_id", QString(), "public_time", kArticleCount, "num"));
}

void PMTSubHelpCenterVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QSize screen = platform::MainScreen::main().bounds();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64 - 40);
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    m_tableView->registerCell(QString::fromLatin1(kReuseIdentifier), [] {
        return new platform::TableViewCell(
            platform::TableViewCell::Style::Default, QString::fromLatin1(PMTSubHelpCenterVc::kReuseIdentifier));
    });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    if (!m_dataList.isEmpty())
        m_tableView->reloadData();
}

void PMTSubHelpCenterVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag != QLatin1String(kListTag) || status != 200)
        return;
    m_dataList.clear();
    if (dataList)
        for (const BaseInfoPtr& record : *dataList)
            if (const auto article = record_cast<ListMod>(record))
                m_dataList.push_back(*article);
    loadViewIfNeeded();
    m_tableView->reloadData();
    if (m_dataList.isEmpty())
        addEmptyView();
}

void PMTSubHelpCenterVc::addEmptyView()
{
    if (m_emptyView)
        return;
    const int w = platform::MainScreen::main().width();
    m_emptyView = new QWidget(m_tableView);
    m_emptyView->setGeometry(0, 30, w, 100);
    QLabel* image = imageView(m_emptyView, QStringLiteral("expression"), QRect((w - 56) / 2, 10, 56, 56));
    plainLabel(m_emptyView, {}, HelpStyle::kEmptyNote, QRect(0, image->geometry().bottom() + 1 + 10, w, 30));
    m_emptyView->show();
}

int PMTSubHelpCenterVc::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataList.size());
}

platform::TableViewCell* PMTSubHelpCenterVc::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    platform::TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(kReuseIdentifier), indexPath);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    QLabel* label = cell->textLabel();
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppStyle::systemFont(17));
    setTextColor(label, Palette::kTitleGrey);
    label->setText(indexPath.row < m_dataList.size() ? m_dataList[indexPath.row].title : QString());
    return cell;
}

int PMTSubHelpCenterVc::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

int PMTSubHelpCenterVc::heightForFooterInSection(platform::TableView*, int)
{
    return 20;
}

void PMTSubHelpCenterVc::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (indexPath.row >= m_dataList.size())
        return;
    platform::NavigationController* nav = navigationController();
    if (!nav && parentViewController())
        nav = parentViewController()->navigationController();
    if (!nav)
        return;
    const ListMod& article = m_dataList[indexPath.row];
    auto* web = new WebViewController;
    web->setTitle(article.title);
    web->setWebUrlString(
        quordoctorApi::getServerApi(endpoint::preview::article::detailsPrefix + QString::number(article.id)));
    nav->pushViewController(web, true);
}
