#include "Controllers/Help/KDWHelpCenterVc.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Help/PMTSubHelpCenterVc.h"
#include "Controllers/Utils/Builder.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

namespace kdw_help_center_detail {
constexpr int kTabsLeft = 20;
} // namespace kdw_help_center_detail

KDWHelpCenterVc::KDWHelpCenterVc(QWidget* parent)
    : BaseViewController(parent)
{
}

int KDWHelpCenterVc::tabWidth(const QString& name)
{
    return int(name.size()) * kTabFontSize + 20;
}

void KDWHelpCenterVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    hideTabbar();
    setCustomLabP(QStringLiteral("帮助中心"));
    backBtn();
    getHelpList();
}

void KDWHelpCenterVc::getHelpList()
{
    post(kTypesTag, endpoint::article::typeList, RecordClass::of<QRVChannelType>(),
        valueKeys(AccountTool::token(), "access_token", kHelpType, "type"));
}

void KDWHelpCenterVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag != QLatin1String(kTypesTag))
        return;
    if (status != 200) {
        showMbHudWithInfo(msg && !msg->isEmpty() ? *msg : QStringLiteral("加载失败"));
        return;
    }
    m_titleArray.clear();
    if (dataList)
        for (const BaseInfoPtr& record : *dataList)
            if (const auto type = record_cast<QRVChannelType>(record))
                m_titleArray.push_back(*type);
    initTabSelectView();
}

void KDWHelpCenterVc::initTabSelectView()
{
    namespace d = kdw_help_center_detail;
    if (m_sliderView)
        return;
    const QSize screen = platform::MainScreen::main().bounds();
    m_sliderView = new platform::SlideTabView(this);
    m_sliderView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_sliderView->setTitleColor(kTabColor);
    m_sliderView->setSelectedTitleColor(kSelectedTabColor);
    m_sliderView->setTitleFontSize(kTabFontSize);
    m_sliderView->setTrackColor(kSelectedTabColor);
    m_sliderView->setBarBottomSpacing(-1);
    m_sliderView->setBaseViewController(this);
    m_sliderView->setDataSource(this);
    QStringList names;
    QList<int> widths;
    for (const QRVChannelType& type : m_titleArray) {
        names << type.name;
        widths << tabWidth(type.name);
    }
    m_sliderView->setItemWidths(widths, d::kTabsLeft);
    m_sliderView->show();
    m_sliderView->buildTabs(names, 0);
    fillBackground(m_sliderView->tabBar(), Palette::kWhite);
    auto* line = new QWidget(this);
    line->setGeometry(0, 39, screen.width(), 1);
    fillBackground(line, Palette::kHairline);
    line->show();
    line->raise();
}

int KDWHelpCenterVc::numberOfTabs(platform::SlideTabView*)
{
    return int(m_titleArray.size());
}

platform::ViewController* KDWHelpCenterVc::controllerAtIndex(platform::SlideTabView*, int index)
{
    if (m_titleArray.isEmpty() || index < 0 || index >= m_titleArray.size())
        return nullptr;
    auto* list = new PMTSubHelpCenterVc(platform::MainScreen::main().height() - 64 - 44);
    list->setListM(m_titleArray[index]);
    return list;
}
