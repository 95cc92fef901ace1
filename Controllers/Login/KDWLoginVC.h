#pragma once

#include "Controllers/Login/LoginScreen.h"

#include <memory>

class DoctorInfoModel;

// The doctor's log-in screen and the root of the logged-out app. After the token it reads the
// doctor's record (and, while the registration was never submitted, the step to resume), registers
// the device for pushes, judges the account's roles, and gives a doctor the doctor's main UI; an
// account without the doctor role goes to the agreement screen. "进入云诊所" opens the manager's
// log-in.
class KDWLoginVC final : public LoginScreen {
    Q_OBJECT
public:
    static constexpr qint64 kSenderEnter = 100;

    explicit KDWLoginVC(QWidget* parent = nullptr);

    void EnterBtnClick() override;
    void registerClick() override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void setUpNavigationBar() override;
    bool isDoctorLogin() const override { return true; }
    void tokenReceived() override;
    void grantAnsweredWithoutToken() override;
    void judgementRefused() override;
    std::optional<int> agreementStatusFor(const LoginSession::Judgement& judgement) const override;
    void user_login() override;

private:
    // The doctor's record right after the token: a submitted registration goes on to the finish,
    // an unsubmitted one asks where to resume.
    void doctorInfoAnswered(const BaseInfoPtr& result, qint64 status, const std::optional<QString>& msg);
    void stepAnswered(qint64 status, const std::optional<QString>& msg, const std::optional<QJsonObject>& answer);
    // Registration of the device for pushes, then the role judgement.
    void KDWlogin();

    // The record of an unsubmitted registration, handed to the step it resumes at.
    std::shared_ptr<DoctorInfoModel> m_unfinishedDoctor;
};
