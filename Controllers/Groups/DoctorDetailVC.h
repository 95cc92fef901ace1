#pragma once

#include "Controllers/Base/BaseViewController.h"

#include <QLabel>
#include <QPointer>

namespace platform {
class Button;
}

// A doctor's card with fixed sample data: avatar, name, the two verification badges, hospital,
// department and title, and a "发消息" button that does nothing yet.
class DoctorDetailVC final : public BaseViewController {
    Q_OBJECT
public:
    explicit DoctorDetailVC(QWidget* parent = nullptr);

    QLabel* headImgView() const { return m_headImgView; }
    QLabel* nameLab() const { return m_nameLab; }
    QLabel* sfzLab() const { return m_sfzLab; }
    QLabel* yszgzLab() const { return m_yszgzLab; }
    QLabel* hospitalLab() const { return m_hospitalLab; }
    QLabel* projectsLab() const { return m_projectsLab; }
    QLabel* titlelab() const { return m_titlelab; }
    platform::Button* sendTextBtn() const { return m_sendTextBtn; }

    void initSubViews();
    void initSendTextBtn();

protected:
    void viewDidLoad() override;

private:
    void buildCard();

    QPointer<QLabel> m_headImgView;
    QPointer<QLabel> m_nameLab;
    QPointer<QLabel> m_sfzLab;
    QPointer<QLabel> m_yszgzLab;
    QPointer<QLabel> m_hospitalLab;
    QPointer<QLabel> m_projectsLab;
    QPointer<QLabel> m_titlelab;
    QPointer<platform::Button> m_sendTextBtn;
};
