#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Base/Palette.h"
#include "Models/Messages/QRVChannelType.h"
#include "Platform/ui/SlideTabView.h"

#include <QList>
#include <QPointer>

// "帮助中心": one tab per help topic, each listing that topic's articles.
class KDWHelpCenterVc final : public BaseViewController, public platform::SlideTabViewDataSource {
    Q_OBJECT
public:
    static constexpr auto kTypesTag = "getHelpTitleList";
    static constexpr int kHelpType = 4;
    static constexpr int kTabFontSize = 17;
    static inline const QColor kTabColor = Palette::kSecondaryText;
    static inline const QColor kSelectedTabColor = Palette::kGreen;

    explicit KDWHelpCenterVc(QWidget* parent = nullptr);

    // A tab is as wide as its name's characters at 17 points, plus 20.
    static int tabWidth(const QString& name);

    const QList<QRVChannelType>& titleArray() const { return m_titleArray; }
    platform::SlideTabView* sliderView() const { return m_sliderView; }

    void getHelpList();
    void initTabSelectView();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfTabs(platform::SlideTabView* view) override;
    platform::ViewController* controllerAtIndex(platform::SlideTabView* view, int index) override;

protected:
    void viewDidLoad() override;

private:
    QList<QRVChannelType> m_titleArray;
    QPointer<platform::SlideTabView> m_sliderView;
};
