#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Consultation/MedicineCart.h"
#include "Models/Consultation/ZoomMod.h"
#include "Platform/ui/Button.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class TableView;
} // namespace platform

// Posted once advice and medicines are in and the consultation is ended; the order details reload.
inline constexpr auto k_Notyfication_Complete_Advice = "k_Notyfication_Complete_Advice";

// "医嘱与建议用药": the patient and the pharmacy, the advice and the chosen medicines, or none; "确定"
// sends advice and medicines, ends the consultation and closes the presented flow.
class DoctorAdvisedVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kAddAdvice = "addAdvice";
    static constexpr auto kRejectVideoNOUI = "rejectVideoNOUI";
    static constexpr auto kVoiceType = "2";
    static constexpr auto kSendFailedText = "发送失败，请重试";
    static constexpr auto kDoneText = "操作成功";
    static constexpr qint64 kCloseDelayMs = 1000;

    DoctorAdvisedVC();
    ~DoctorAdvisedVC() override;

    // The picker's own cart: what is removed here is removed there.
    void setDataList(MedicineCart list) { m_dataList = std::move(list); }
    const MedicineCart& dataList() const { return m_dataList; }
    void setAdvMsg(std::optional<QString> advice) { m_advMsg = std::move(advice); }
    void setZoomModel(std::shared_ptr<ZoomMod> model) { m_zoomModel = std::move(model); }
    void setAdvReBlock(std::function<void()> block) { m_advReBlock = std::move(block); }

    bool isSelect() const { return m_isSelect; }
    platform::Button* selectBtn() const { return m_selectBtn; }
    platform::TableView* tabView() const { return m_tabView; }
    platform::Button* reviewBtn() const { return m_reviewBtn; }

    void selectBtnClick();
    void alertViewClickedButtonAtIndex(int buttonIndex);
    void reviewBtnClick();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    // The medicines' fields as the server pairs them: the n-th entries of the three lists belong together.
    struct MedicineFields {
        QString medicines;
        QString numbers;
        QString companys;
    };
    static MedicineFields joinMedicines(const MedicineList& list);
    // The first medicine whose name or maker holds the lists' separator, which the server would split.
    static std::shared_ptr<MedicineMod> unsendable(const MedicineList& list);

protected:
    void viewDidLoad() override;

private:
    class Source;
    void endConsultation();
    void removeMedicine(const std::shared_ptr<MedicineMod>& medicine);

    std::unique_ptr<Source> m_source;
    MedicineCart m_dataList;
    std::optional<QString> m_advMsg;
    std::shared_ptr<ZoomMod> m_zoomModel;
    std::function<void()> m_advReBlock;
    bool m_isSelect = false;
    // Advice that the server took; a later "确定" only ends the consultation.
    bool m_adviceAdded = false;
    bool m_finished = false;
    // Of the header and footer on screen; the table rebuilds them on each reload.
    QPointer<platform::Button> m_selectBtn;
    QPointer<platform::Button> m_reviewBtn;
    platform::TableView* m_tabView = nullptr;
};
