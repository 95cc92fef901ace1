#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Profile/QRVTipView.h"
#include "Models/Account/OnlineStateModel.h"
#include "Platform/ui/SlideTabView.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class QLabel;

namespace platform {
class Button;
}

// "设置在线时段": the weekly slots in which patients see the doctor online, one tab per weekday from
// the slot file, the doctor's choices from the server; "保存" sends them all.
class QRVOnlineStateTimeVC final : public BaseViewController, public platform::SlideTabViewDataSource {
    Q_OBJECT
public:
    static constexpr auto kTitle = "设置在线时段";
    static constexpr auto kTip
        = "在这里可以根据实际情况设置您可提供服务的服务时段，将在用户端显示您是否在线，每周重复，"
          "可以随时更改，及时生效。";
    static constexpr auto kLoadTag = "markStateOnline";
    static constexpr auto kSaveTag = "editOnlineTime";
    static constexpr auto kDoneText = "操作成功";
    static constexpr auto kSlotFile = ":/time/time.json";
    static constexpr int kTabWidth = 60;
    static constexpr int kWeekdays = 7;
    static constexpr qint64 kCloseDelayMs = 1000;

    explicit QRVOnlineStateTimeVC(QWidget* parent = nullptr);

    // The slot file read into seven weekday lists, each slot chosen when `chosen` holds its id (as a
    // number or a text); none when the file is missing or is not a list of slots.
    static std::optional<QList<QList<std::shared_ptr<OnlineStateModel>>>> readSlots(
        const QString& path, const QJsonArray& chosen);
    // The chosen ids, weekday by weekday in list order, joined with ",".
    static QString chosenIds(const QList<QList<std::shared_ptr<OnlineStateModel>>>& days);

    const QList<QList<std::shared_ptr<OnlineStateModel>>>& dataList() const { return m_dataList; }
    const QJsonArray& netDataList() const { return m_netDataList; }
    platform::SlideTabView* sliderView() const { return m_sliderView; }
    platform::Button* saveButton() const { return m_saveButton; }
    QRVTipView* tipView() const { return m_tipView; }
    QLabel* constTimeLab() const { return m_constTimeLab; }
    // Where the slot file is read from; tests point it elsewhere.
    void setSlotFile(const QString& path) { m_slotFile = path; }

    void saveInfo();

    int numberOfTabs(platform::SlideTabView* view) override;
    platform::ViewController* controllerAtIndex(platform::SlideTabView* view, int index) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    bool loadJsonData();
    void setUp();
    void addSubViews();
    void initTabSelectView(int top);

    QString m_slotFile = QString::fromLatin1(kSlotFile);
    QJsonArray m_netDataList;
    QList<QList<std::shared_ptr<OnlineStateModel>>> m_dataList;
    QStringList m_weekArray;
    QPointer<QRVTipView> m_tipView;
    QPointer<QLabel> m_constTimeLab;
    QPointer<QWidget> m_itemLine;
    QPointer<platform::SlideTabView> m_sliderView;
    QPointer<platform::Button> m_saveButton;
};
