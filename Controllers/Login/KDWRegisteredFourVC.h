#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/Button.h"

#include <QPointer>
#include <memory>

class DoctorInfoModel;

// The last step of a doctor's registration: the submission is confirmed, and "进入首页" signs the
// doctor in and builds the doctor's main UI.
class KDWRegisteredFourVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kDoneText = "恭喜您，提交成功！";
    static constexpr auto kNoteText = "我们将在1个工作日内完成审核，您的信息再审核通过后才能对外公开，"
                                      "审核结果将会以短信的形式通知您！";

    explicit KDWRegisteredFourVC(QWidget* parent = nullptr);

    void setDocModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docModel = record; }
    std::shared_ptr<DoctorInfoModel> docModel() const { return m_docModel; }
    platform::Button* nextBtn() const { return m_nextBtn; }

    void nextBtnClick();

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<DoctorInfoModel> m_docModel;
    QPointer<platform::Button> m_nextBtn;
};
