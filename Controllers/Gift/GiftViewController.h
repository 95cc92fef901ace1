#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Gift/GiftView.h"
#include "Models/Account/DocGiftGetModel.h"
#include "Models/Account/DocGiftModel.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <optional>

// "免费领取礼品": the crystal desk card for one gift, previewed with the doctor's data. An unclaimed
// gift leads on to the example and the request form; a claimed one shows how far its request has got.
class GiftViewController final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kTitle = "免费领取礼品";
    static constexpr auto kDetailsTag = "getGiftDetails";
    static constexpr auto kChangeGoodAtMark = "changeGoodAt";
    static constexpr auto kExampleGoodAt
        = "范例：熟练掌握各种小儿心血管病的诊治。精通小儿超声心动图检查及各种先天性心脏病心导管检查，尤其是在先天性心脏"
          "病介入治疗有较高造诣，为国内开展小儿先天性心脏病介入治疗的著名专家之一。";
    static constexpr auto kNotApprovedText = "您的信息当前未审核通过，无法领取水晶摆台。";
    static constexpr auto kWaitingText = "等待平台处理";
    static constexpr auto kDeliveryFailedText = "发货失败";
    static constexpr auto kShippedText = "已发货，查看详情";
    // The configuration names the official doctors' group that the explanation ends with.
    static constexpr auto kGroupSetting = "gift/official_group";
    static constexpr int kApprovedPublish = 15;
    enum ButtonTag { kReviewTag = 101, kExampleTag = 102, kNextStepTag = 103 };

    explicit GiftViewController(QWidget* parent = nullptr);

    DocGiftModel docGiftModel;
    DoctorInfoModel docModel;
    const std::optional<DocGiftGetModel>& docGiftGetModel() const { return m_docGiftGetModel; }
    QString changGoodAtStr() const { return m_changGoodAtStr; }

    // The explanation under the card, ending with the group's number.
    static QString explanationText();

    void postGiftInfo();
    void changeGoodAt();
    void BtnClick(int tag);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    QScrollArea* bgScrollView() const { return m_bgScrollView; }
    GiftView* PersonalImg() const { return m_personalImg; }
    QLabel* titLab() const { return m_titLab; }
    platform::Button* reviewBtn() const { return m_reviewBtn; }
    platform::Button* exampBtn() const { return m_exampBtn; }
    platform::Button* nextStepBtn() const { return m_nextStepBtn; }
    platform::Button* waitingBtn() const { return m_waitingBtn; }

protected:
    void viewDidLoad() override;

private:
    void initUI();
    platform::Button* addButton(platform::Button* button, int tag, int top);
    void setContentHeight(int height);

    std::optional<DocGiftGetModel> m_docGiftGetModel;
    QString m_changGoodAtStr;
    QPointer<QScrollArea> m_bgScrollView;
    QPointer<QWidget> m_content;
    QPointer<GiftView> m_personalImg;
    QPointer<QLabel> m_titLab;
    QPointer<platform::Button> m_reviewBtn;
    QPointer<platform::Button> m_exampBtn;
    QPointer<platform::Button> m_nextStepBtn;
    QPointer<platform::Button> m_waitingBtn;
};
