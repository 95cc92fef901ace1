#pragma once

#include "standin/StandInServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace standin {

class DemoMeeting;
class DemoMerchant;
class DemoWallet;

// The demo service behind the local run: accounts, their records and the edits made during the run,
// kept in memory and seeded from the fixture files.
// Registers a new account's messaging user on the run's messaging server, if there is one.
void registerMessagingAccount(const QString& username, const QString& password);

class DemoService final {
public:
    DemoService();
    // The handlers keep a pointer to this service: it must outlive the server's routes.
    void install(StandInServer& server);

    // The app's configuration pointing at this service, with the demo's client secrets and kit ids,
    // written whole, readable by its owner only; a link at the path is replaced, not followed.
    bool writeAppConfig(const QString& path, const QString& baseUrl) const;

    static QJsonObject fixture(const QString& name); // ":/fixtures/<name>.json"
    // A short NMEA log at a Beijing address, for the app's location (DemoMap.cpp).
    bool writeLocationLog(const QString& path) const;

    static constexpr int kTokenLifetimeSeconds = 7200;
    static const QString kExpiredTokenText;

    // SMS codes: "sent" by printing them on the console, unless an outlet takes them (the tests'
    // phone); the clock that ages them is the machine's unless one is given.
    using SmsOutlet = std::function<void(const QString& mobile, const QString& code)>;
    void setSmsOutlet(SmsOutlet outlet) { m_smsOutlet = std::move(outlet); }
    void setSmsClock(std::function<qint64()> nowMs) { m_smsNowMs = std::move(nowMs); }
    static constexpr qint64 kSmsCodeLifetimeMs = 10 * 60 * 1000;
    static constexpr int kSmsCodeAttempts = 5;

    // Remote notifications for the app (the invitation and the quick-request pushes): printed as a
    // `quordoctor --push` payload unless an outlet takes them (the running app's command channel).
    using PushOutlet = std::function<void(const QJsonObject& payload)>;
    void setPushOutlet(PushOutlet outlet) { m_pushOutlet = std::move(outlet); }

    // The merchant that signs payment orders and the payment service that checks them; without one,
    // neither path answers. Set before install.
    void setMerchant(std::shared_ptr<DemoMerchant> merchant) { m_merchant = std::move(merchant); }
    // Sessions survive a restart, as a real server's do, when kept in a file: only their tokens'
    // hashes, owner-only. The signed-in app of an earlier run then goes on where it was.
    void setSessionStore(const QString& path);

private:
    // Who a token was granted to, and for which of the account's roles.
    struct Session {
        int account = -1; // index into m_accounts
        bool asDoctor = true;
    };
    using SessionHandler = Answer (DemoService::*)(const Session&, const RecordedRequest&);

    void route(StandInServer& server, const QString& path, SessionHandler handler);
    std::optional<Session> sessionOf(const RecordedRequest& request) const;
    static QString tokenKey(const QString& token);
    void saveSessions() const;

    Answer grant(const RecordedRequest& request);
    Answer doctorInfo(const Session& session, const RecordedRequest& request);
    Answer managerInfo(const Session& session, const RecordedRequest& request);
    Answer doctorInfoForId(const Session& session, const RecordedRequest& request);
    Answer doctorStep(const Session& session, const RecordedRequest& request);
    Answer roleJudgement(const Session& session, const RecordedRequest& request);
    Answer setDeviceId(const Session& session, const RecordedRequest& request);
    Answer managerClinicList(const Session& session, const RecordedRequest& request);
    Answer managerLoginLog(const Session& session, const RecordedRequest& request);
    Answer clinicInfo(const Session& session, const RecordedRequest& request);
    Answer doctorInvites(const Session& session, const RecordedRequest& request);
    Answer clinicDoctorList(const Session& session, const RecordedRequest& request);
    Answer clinicAdminList(const Session& session, const RecordedRequest& request);
    Answer clinicServiceList(const Session& session, const RecordedRequest& request);
    Answer dividendList(const Session& session, const RecordedRequest& request);
    Answer userQualification(const Session& session, const RecordedRequest& request);
    Answer clinicQualification(const Session& session, const RecordedRequest& request);
    Answer friendInvites(const Session& session, const RecordedRequest& request);
    Answer friendPendingInvites(const Session& session, const RecordedRequest& request);
    Answer createDoctor(const Session& session, const RecordedRequest& request);
    Answer createClinic(const Session& session, const RecordedRequest& request);
    Answer helpPage(const QString& name) const;
    // The map service and the whole-record edits (DemoMap.cpp).
    void installMap(StandInServer& server);
    Answer placesAround(const RecordedRequest& request) const;
    Answer placesByKeyword(const RecordedRequest& request) const;
    Answer placesInRect(const RecordedRequest& request) const;
    Answer reverseGeocode(const RecordedRequest& request) const;
    Answer forwardGeocode(const RecordedRequest& request) const;
    Answer doctorEdit(const Session& session, const RecordedRequest& request);
    Answer clinicEdit(const Session& session, const RecordedRequest& request);
    Answer serviceEdit(const Session& session, const RecordedRequest& request);

    // SMS codes and what they allow (DemoSms.cpp).
    struct SmsCode {
        qint64 id = 0;
        QString mobile;
        QString code;
        qint64 expiresMs = 0;
        bool verified = false;
        int failures = 0;
    };
    void installSms(StandInServer& server);
    Answer smsCode(const RecordedRequest& request);
    Answer verifySmsCode(const RecordedRequest& request);
    Answer setPasswordWithCode(const RecordedRequest& request);
    Answer setNameAndPassword(const RecordedRequest& request);
    Answer changePassword(const Session& session, const RecordedRequest& request);
    std::optional<int> accountWithUsername(const QString& mobile) const;
    qint64 smsNowMs() const;
    void dropStaleSmsCodes();
    // A doctor's own registration (DemoRegistration.cpp).
    void installRegistration(StandInServer& server);
    bool takeVerifiedSmsCode(const RecordedRequest& request);
    Answer registerDoctorAccount(const RecordedRequest& request);
    Answer doctorStepPlus(const Session& session, const RecordedRequest& request);
    static Answer hospitalSearch(const RecordedRequest& request);
    Answer doctorEditNamingSubject(const Session& session, const RecordedRequest& request);
    Answer setIdCard(const Session& session, const RecordedRequest& request);
    QString keepPicture(StandInServer& server, const QByteArray& data, const QString& kind);
    // The chat's picture list upload and the start of a picture and text consultation (DemoMessaging.cpp).
    void installChat(StandInServer& server);
    Answer imageListUpload(StandInServer& server, const RecordedRequest& request);
    Answer imageUpload(StandInServer& server, const RecordedRequest& request);
    Answer avatarUpload(StandInServer& server, const RecordedRequest& request);
    Answer applyVerfity(const Session& session, const RecordedRequest& request);
    int m_uploadCount = 0;
    // The clinic's type, treatment items and manager's identity picture (DemoClinicEditors.cpp).
    void installClinicEditors(StandInServer& server);
    std::optional<qsizetype> managedClinicIndex(const Session& session, const RecordedRequest& request) const;
    Answer clinicTypeList(const Session& session, const RecordedRequest& request);
    Answer clinicEditType(const Session& session, const RecordedRequest& request);
    Answer clinicEditProject(const Session& session, const RecordedRequest& request);
    Answer clinicVerify(const Session& session, const RecordedRequest& request);
    int m_documentCount = 0;
    QString m_pictureHost;
    // Opening a catalogue service of a clinic (DemoClinicTab.cpp).
    void installClinicTab(StandInServer& server);
    Answer createClinicService(const Session& session, const RecordedRequest& request);
    // The doctor's answers to invitations and the clinic pages the drawers open (DemoClinicDrawers.cpp).
    void installClinicDrawers(StandInServer& server);
    Answer doctorJoin(const Session& session, const RecordedRequest& request);
    Answer doctorReject(const Session& session, const RecordedRequest& request);
    Answer answerInvite(const Session& session, const RecordedRequest& request, qint64 newState);
    Answer clinicPreview(const RecordedRequest& request) const;
    Answer doctorCancelPage(const RecordedRequest& request);
    // The orders of the demo's clinics (DemoOrders.cpp).
    void loadOrders(const QString& defaultPassword);
    void installOrders(StandInServer& server);
    Answer doctorOrderList(const Session& session, const RecordedRequest& request);
    Answer clinicOrderList(const Session& session, const RecordedRequest& request);
    Answer orderFilterList(const Session& session, const RecordedRequest& request);
    // The appointment detail, its actions and its messages (DemoOrders.cpp).
    void installOrderDetail(StandInServer& server);
    std::optional<qsizetype> orderIndexFor(const Session& session, const RecordedRequest& request) const;
    Answer orderDetails(const Session& session, const RecordedRequest& request);
    Answer readOrderMessages(const Session& session, const RecordedRequest& request);
    Answer moveOrder(const Session& session, const RecordedRequest& request);
    Answer leaveOrderMessage(const Session& session, const RecordedRequest& request);

    // The doctor's fans, the experts, referral orders, and the referral service's history and income
    // (DemoReferral.cpp).
    void installReferral(StandInServer& server);
    Answer fanList(const Session& session, const RecordedRequest& request);
    Answer referralExperts(const Session& session, const RecordedRequest& request);
    Answer createReferral(const Session& session, const RecordedRequest& request);
    Answer referralDetails(const Session& session, const RecordedRequest& request);
    Answer referralRecords(const Session& session, const RecordedRequest& request);
    QJsonObject m_referral;
    int m_referralCount = 0;

    // The profile tab's partner cooperation list and the log-out (DemoProfile.cpp).
    void installProfile(StandInServer& server);
    Answer cooperativeList(const Session& session, const RecordedRequest& request);
    Answer logOut(const Session& session, const RecordedRequest& request);

    // The doctor's service state, push switch and weekly online times (DemoOnlineState.cpp).
    void installOnlineState(StandInServer& server);
    bool changeOwnDoctor(const Session& session, const QString& key, const QJsonValue& value);
    Answer setOnlineStatus(const Session& session, const RecordedRequest& request);
    Answer setPushOn(const Session& session, const RecordedRequest& request);
    Answer onlineTimes(const Session& session, const RecordedRequest& request);
    Answer editOnlineTimes(const Session& session, const RecordedRequest& request);
    QHash<qint64, QJsonArray> m_onlineTimes;
    // The profit shares of a service, partners and their invitations, and the cooperative services
    // (DemoDividends.cpp).
    void installDividends(StandInServer& server);
    Answer dividendEdit(const Session& session, const RecordedRequest& request);
    Answer dividendDelete(const Session& session, const RecordedRequest& request);
    Answer dividendInvite(const Session& session, const RecordedRequest& request);
    Answer inviteLink(const Session& session, const RecordedRequest& request);
    std::optional<QJsonObject> doctorServiceWithId(qint64 id) const;
    qint64 m_lastInviteId = 0;

    // The service catalogue, and opening and deleting a doctor's services (DemoServices.cpp).
    void installServices(StandInServer& server);
    void installNews(StandInServer& server);
    bool mayWorkOn(const Session& session, qint64 doctorId, qint64 clinicId) const;
    Answer doctorServicesWithOffers(const Session& session, const RecordedRequest& request);
    Answer createDoctorService(const Session& session, const RecordedRequest& request);
    Answer deleteDoctorService(const Session& session, const RecordedRequest& request);
    // A clinic's own service: its whole-record save (DemoMap.cpp) and its delete.
    Answer clinicServiceEdit(const Session& session, const RecordedRequest& request);
    Answer deleteClinicService(const Session& session, const RecordedRequest& request);
    // The public page of a doctor's or a clinic's service: name, price and description.
    Answer servicePreview(const RecordedRequest& request) const;
    QJsonArray m_catalogue;

    // The video consultations, the quick requests and the patient's control path (DemoMeeting.cpp).
    friend class DemoMeeting;
    void installMeeting(StandInServer& server);
    void deliverPush(const QJsonObject& payload);
    void addVideoOrder(qint64 doctorId, const QString& token, const QJsonObject& tenant, const QJsonObject& patient,
        qint64 talkSeconds, int status);
    std::shared_ptr<DemoMeeting> m_meeting;

    // The wallet, its withdrawals and the income lines (DemoWallet.cpp).
    friend class DemoWallet;
    void installWallet(StandInServer& server);
    std::shared_ptr<DemoWallet> m_wallet;

    // The pharmacies' medicines and the advice added after a consultation (DemoMedicines.cpp).
    void installMedicines(StandInServer& server);
    Answer medicineTypes(const Session& session, const RecordedRequest& request);
    Answer addVideoAdvice(const Session& session, const RecordedRequest& request);
    Answer addVoiceAdvice(const Session& session, const RecordedRequest& request);
    Answer addAdvice(const Session& session, const RecordedRequest& request, const QString& token);

    // The video and voice order details and the connected voice call's report (DemoCallOrders.cpp).
    void installCallOrders(StandInServer& server);
    static bool isCallItem(const QJsonObject& item);
    static QString callTokenOf(const QJsonObject& item);
    QJsonObject callOrderDetail(QJsonObject order, qsizetype index) const;
    bool hasCallOrder(qint64 doctorId, const QString& token) const;
    Answer talkResponse(const Session& session, const RecordedRequest& request);

    // The voice call service and its control paths (DemoCallService.cpp).
    void installCallService(StandInServer& server);
    std::optional<QString> callPassword(const QString& account);
    std::optional<QString> callAccountOf(const RecordedRequest& request);
    void queueCallEvent(const QString& account, const QString& type, const QJsonObject& call);
    Answer voiceAccount(const Session& session, const RecordedRequest& request);
    QHash<QString, QString> m_callPasswords;
    QHash<QString, QJsonArray> m_callEvents;
    QJsonObject m_calls;
    qint64 m_lastCallId = 0;
    PushOutlet m_pushOutlet;

    // Friends: search, requests, address-book match and friend QR codes (DemoFriends.cpp).
    void installFriends(StandInServer& server);
    Answer friendSearch(const Session& session, const RecordedRequest& request);
    Answer friendAdd(const Session& session, const RecordedRequest& request);
    Answer friendAgree(const Session& session, const RecordedRequest& request);
    Answer friendMatch(const Session& session, const RecordedRequest& request);
    Answer friendQrAdd(const Session& session, const RecordedRequest& request);
    std::optional<QJsonObject> userWithMobile(const QString& mobile) const;
    bool areFriends(qint64 a, qint64 b) const;
    QJsonArray m_unnamedUsers;

    // The chat tab's news channels, message-centre count and chat peers (DemoChatList.cpp).
    void installChatList(StandInServer& server);
    Answer channelList(const Session& session, const RecordedRequest& request);
    Answer informationCount(const Session& session, const RecordedRequest& request);
    Answer userByMessagingName(const Session& session, const RecordedRequest& request);
    QJsonArray m_channels;
    QJsonObject m_systemCounts;
    QHash<QString, QJsonObject> m_messagingUsers;

    // The web-console QR log-in and the page for users who are not doctors (DemoQr.cpp).
    void installQrLogin(StandInServer& server);
    // A doctor's public page and QR code (DemoPersonInfo.cpp).
    void installPersonInfo(StandInServer& server);
    Answer qrLogin(const RecordedRequest& request);
    // The same service under the name "localhost", so that its texts differ from the API host's.
    static QString secondHostFor(const QString& baseUrl);

    // Managers, doctors' invitations and the dividend flag of a clinic's members (DemoMembership.cpp).
    void installMembership(StandInServer& server);
    std::optional<qint64> runClinicOf(const Session& session, const RecordedRequest& request) const;
    std::optional<qsizetype> invitationOf(
        const Session& session, const RecordedRequest& request, std::initializer_list<qint64> states) const;
    Answer managerDelete(const Session& session, const RecordedRequest& request);
    Answer managerAdd(const Session& session, const RecordedRequest& request);
    Answer managerInvite(const Session& session, const RecordedRequest& request);
    Answer clinicDoctorInvite(const Session& session, const RecordedRequest& request);
    Answer clinicDoctorRepeatInvite(const Session& session, const RecordedRequest& request);
    Answer clinicDoctorDeleteInvite(const Session& session, const RecordedRequest& request);
    Answer doctorDividends(const Session& session, const RecordedRequest& request);

    qint64 doctorIdOf(const Session& session) const;
    qint64 managerIdOf(const Session& session) const;
    std::optional<QJsonObject> doctor(qint64 id) const;
    std::optional<QJsonObject> manager(qint64 id) const;
    std::optional<QJsonObject> clinic(qint64 id) const;
    QJsonObject clinicWithAdmins(const QJsonObject& clinic) const;
    QJsonObject doctorService(const QJsonObject& service) const;
    QJsonObject friendRequest(const QJsonObject& request) const;
    bool runsClinic(qint64 managerId, qint64 clinicId) const;
    QString realnameFor(const Session& session, const RecordedRequest& request) const;
    void setAccountField(const Session& session, const QString& key, const QJsonValue& value);

    // The desk-card gifts and each doctor's requests for them, and the merchant (DemoGift.cpp).
    void installGift(StandInServer& server);
    std::optional<QJsonObject> giftWithId(qint64 id) const;
    Answer giftList(const Session& session, const RecordedRequest& request);
    Answer giftDetails(const Session& session, const RecordedRequest& request);
    Answer createGiftRequest(const Session& session, const RecordedRequest& request);
    Answer setGiftState(const Session& session, const RecordedRequest& request);
    Answer merchantSign(const Session& session, const RecordedRequest& request);
    QJsonArray m_gifts;
    QHash<QString, QJsonObject> m_giftRequests; // by "<doctor id>/<gift id>"
    std::shared_ptr<DemoMerchant> m_merchant;

    QJsonObject m_config;
    QJsonArray m_accounts;
    QJsonArray m_doctors;
    QJsonArray m_managers;
    QJsonArray m_clinics;
    QJsonArray m_admins;
    QJsonArray m_members;
    QJsonArray m_clinicDocuments;
    QJsonArray m_doctorServices;
    QJsonArray m_clinicServices;
    QJsonArray m_dividends;
    QJsonArray m_friendRequests;
    QJsonObject m_newRecords;
    QJsonObject m_helpPages;
    // By the token's hash (tokenKey).
    QHash<QString, Session> m_tokens;
    QString m_sessionStore;
    QStringList m_pendingQrCodes;
    QList<SmsCode> m_smsCodes;
    qint64 m_nextSmsCodeId = 1;
    SmsOutlet m_smsOutlet;
    std::function<qint64()> m_smsNowMs;
    QJsonArray m_orders;
    QJsonObject m_orderFilters;
    QJsonObject m_demoImages;
    QHash<QString, QJsonArray> m_orderMessages;
    QJsonArray m_places;
};

} // namespace standin
