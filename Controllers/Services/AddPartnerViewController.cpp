/*
 * Takes a name and a mobile number and posts them to add a partner to a service. Status 200
 * announces the new member and closes the screen; 400 asks whether to invite the person instead.
 * Agreeing requests an invitation, whose id is stored in the user defaults before the sheet of
 * channels opens. The text sent through a channel is built from that stored id, so this order must
 * be kept.
 */
#include "Controllers/Services/AddPartnerViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Services/ServiceFieldEditor.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Widgets/InviteForm.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/ContactPicker.h"
#include "Platform/kits/SmsComposer.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Session/AccountTool.h"

namespace add_partner_detail {

constexpr int kTopBars = 64;
constexpr int kRowHeight = 44;

} // namespace add_partner_detail

AddPartnerViewController::AddPartnerViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

AddPartnerViewController::~AddPartnerViewController() = default;

// Keeps its own clone, so the screen does not share the caller's record; a null record clears the
// one held.
void AddPartnerViewController::setDocServiceModel(const BaseInfoPtr& record)
{
    m_docServiceModel = record ? record->clone() : nullptr;
}

// Gives 0 when there is no record or its id does not convert to a number.
qint64 AddPartnerViewController::serviceId() const
{
    return m_docServiceModel ? ServiceFieldEditor::field(*m_docServiceModel, "id").toLongLong() : 0;
}

void AddPartnerViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Without a manager record m_managerInfo keeps its initial value, and invitationText may then
    // fall back on the doctor's name.
    if (const auto manager = AccountTool::managerInfo())
        m_managerInfo = *manager;
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 60, 44, QString::fromUtf8(kAddressBookTitle), [this] { add_address(); },
        QStringLiteral("right"), Palette::kWhite);
    initUI();
    hideKeyboardByTapGesture();
}

void AddPartnerViewController::initUI()
{
    using namespace add_partner_detail;
    const int w = platform::MainScreen::main().width();
    fillBackground(view(), AppStyle::kBackground);
    auto* panel = new QWidget(view());
    panel->setGeometry(0, kTopBars + 10, w, 2 * kRowHeight);
    fillBackground(panel, Palette::kWhite);
    // Lines at 0, 43 and 87: top, between the rows, and bottom. The middle one starts 10 further
    // in.
    for (const int y : { 0, kRowHeight - 1, 2 * kRowHeight - 1 }) {
        auto* line = new QWidget(panel);
        line->setGeometry(y == kRowHeight - 1 ? 10 : 0, y, w, 1);
        fillBackground(line, ServicesStyle::kLineGrey);
    }
    // Starting at 1 with a height of 42, the field ends just above the line at 43; its white fill
    // would otherwise cover the line.
    m_nameField = textField<LoginTextField>(
        panel, QStringLiteral("姓名"), QStringLiteral("姓名"), QRect(10, 1, w - 20, kRowHeight - 2));
    m_nameField->setProperty("tag", 100);
    m_mobileField = textField<LoginTextField>(panel, QStringLiteral("手机号码"), QStringLiteral("手机号码"),
        QRect(10, kRowHeight + 1, w - 20, kRowHeight - 2));
    m_mobileField->setProperty("tag", 101);
    m_mobileField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Edits of the number go through shouldChangeMobile, which can turn them down with a message.
    m_mobileField->setShouldChangeCharacters([this](LoginTextField*, int location, int length, const QString& text) {
        return shouldChangeMobile(location, length, text);
    });
    for (LoginTextField* field : { m_nameField.data(), m_mobileField.data() }) {
        field->setClearButtonEnabled(true);
        fillBackground(field, Palette::kWhite);
    }
    // The 1 makes up for QRect::bottom() being one short: the panel spans 74 to 162, bottom() is
    // 161 and the hint starts at 172.
    const int hintTop = panel->geometry().bottom() + 1 + 10;
    plainLabel(
        view(), QStringLiteral("您可以从通讯录导入"), ServicesStyle::kImportHint, QRect(10, hintTop, w - 20, 20));
    platform::Button* ok = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("确定"));
    // From here on the view owns the button and deletes it with itself.
    ok->setParent(view());
    ok->move(ok->x(), hintTop + 20 + 20);
    connect(ok, &platform::Button::clicked, this, [this] { btnClick(); });
    platform::Button* help = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QString::fromUtf8(kHelpTitle));
    help->setParent(view());
    help->move(help->x(), ok->geometry().bottom() + 1 + 10);
    connect(help, &platform::Button::clicked, this, [this] { openHelp(); });
}

// InviteForm::refusal gives the reason an edit is not allowed, or nothing when it is. The reason
// is shown and the edit refused; a missing field counts as holding no text.
bool AddPartnerViewController::shouldChangeMobile(int, int length, const QString& replacement)
{
    const std::optional<QString> refused
        = InviteForm::refusal(m_mobileField ? int(m_mobileField->text().size()) : 0, length, replacement, true);
    if (refused)
        showMbHudWithInfo(*refused);
    return !refused;
}

bool AddPartnerViewController::isMobileNumber(const QString& mobile)
{
    return InviteForm::isMobileNumber(mobile);
}

// Checks the name, then the number, then the known members, and stops at the first failure with
// its hint, so nothing is posted until the three have passed. The name needs at least two UTF-16
// units, which a Chinese name of two common characters meets.
void AddPartnerViewController::btnClick()
{
    const QString name = m_nameField->text();
    const QString mobile = m_mobileField->text();
    if (name.size() < 2) {
        showMbHudWithInfo(kNameHint);
        return;
    }
    if (!isMobileNumber(mobile)) {
        showMbHudWithInfo(kMobileHint);
        return;
    }
    // Name and number must both match to count as existing; the same number under another name is
    // still posted. Without a member list the check is skipped.
    if (m_dataArray)
        for (const DivideModel& member : *m_dataArray)
            if (member.realname == name && member.mobile == mobile) {
                showMbHudWithInfo(kExistsHint);
                return;
            }
    // The arguments run in pairs, the value before its key; swapping a pair would send the value
    // as a name.
    post(kAddTag, endpoint::dividend::invite, RecordClass::of<DivideModel>(),
        valueKeys(AccountTool::token(), "access_token", QString::number(serviceId()), "doctor_service_id", name,
            "realname", mobile, "mobile"));
    hideKeyBoard();
}

void AddPartnerViewController::add_address()
{
    hideKeyBoard();
    InviteForm::pickContact(this, m_picker, m_nameField, m_mobileField);
}

void AddPartnerViewController::openHelp()
{
    InviteForm::openHelp(this, QString::fromUtf8(kHelpTitle), endpoint::help::addFriend);
}

void AddPartnerViewController::askToInvite()
{
    // The alert is answered after this method has returned, so the callback carries its own handle
    // to the screen and tests it before use. Index 1 is the invite choice; another index ends the
    // matter.
    const platform::Retained<AddPartnerViewController> self(this);
    platform::AlertView::show(QString(), QString::fromUtf8(kUnregisteredText), QStringLiteral("取消"),
        { QString::fromUtf8(kInviteTitle) }, [self](int index) {
            if (self && index == 1)
                self->requestInvitation();
        });
}

// Sends 0 as the clinic id when no clinic is set. The answer comes back under kInviteTag and leads
// to the sheet.
void AddPartnerViewController::requestInvitation()
{
    post(kInviteTag, endpoint::invite::link, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token", m_clinicModel ? m_clinicModel->id : qint64(0), "clinic_id", "2",
            "type", serviceId(), "other_id"));
}

void AddPartnerViewController::showSheet()
{
    m_sheet = CustomActionSheet::showInvitation(this);
}

QString AddPartnerViewController::invitationText() const
{
    QString inviter = m_managerInfo.realname;
    // A doctor has no manager record: he invites under his own name.
    if (inviter.isEmpty() && AccountTool::isDoctor())
        if (const auto doctor = AccountTool::doctorInfo())
            inviter = doctor->realname;
    const QString inviteId = platform::Services::defaults().stringForKey(kInviteIdKey);
    // The link is host, path prefix and id joined with nothing between them, so the prefix has to
    // bring its own separators. Passing the four values in one arg() call fills the places in a
    // single pass, and a name containing "%2" is not substituted again.
    return QStringLiteral("%1在ziz开设一家云诊所，正在邀请您加盟。查看详情：\n%2%3%4")
        .arg(inviter, quordoctorApi::apiHost(), endpoint::preview::invite::invitePartnerPrefix, inviteId);
}

// Maps the chosen position to a channel: 0 is WeChat, 1 is SMS, 2 is QQ. Other indexes do nothing.
void AddPartnerViewController::choseAtIndex(int index)
{
    switch (index) {
    case 0:
        sendFriendsContent();
        break;
    case 1:
        sendSMSContent();
        break;
    case 2:
        QQ();
        break;
    default:
        break;
    }
}

void AddPartnerViewController::sendFriendsContent()
{
    sendTo(InviteForm::WeChat);
}

void AddPartnerViewController::sendSMSContent()
{
    sendTo(InviteForm::Sms);
}

void AddPartnerViewController::QQ()
{
    sendTo(InviteForm::QQ);
}

void AddPartnerViewController::sendTo(int target)
{
    // The SMS composer may end after the screen has gone.
    const QPointer<AddPartnerViewController> guard(this);
    InviteForm::send(
        target, invitationText(), m_mobileField ? m_mobileField->text() : QString(), [guard](const QString& text) {
            if (guard)
                guard->showMbHudWithInfo(text);
        });
}

// An empty message means the result needs no notice, so nothing is shown.
void AddPartnerViewController::handleSendResult(int sendResult)
{
    const QString message = PageShare::qqResultMessage(sendResult);
    if (!message.isEmpty())
        showMbHudWithInfo(message);
}

void AddPartnerViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kAddTag)) {
        // The member is announced just when the response is a DivideModel, but the screen closes
        // after a 200 either way.
        if (status == 200) {
            if (const auto member = record_cast<DivideModel>(response))
                platform::Services::notifications().post(kAddedNotification, QVariant::fromValue(BaseInfoPtr(member)));
            popAfter(kCloseDelayMs);
        } else if (status == 400) {
            askToInvite();
        } else {
            showMbHudWithInfo(kSlowText);
        }
        return;
    }
    if (tag == QLatin1String(kInviteTag)) {
        if (status != 200 || !result) {
            showMbHudWithInfo(kSlowText);
            return;
        }
        const QJsonValue id = result->value(QStringLiteral("data")).toObject().value(QStringLiteral("id"));
        // The id may come as a number or a text. QJsonValue::toString() gives an empty string for
        // a number, so 123 has to be converted on its own path to become "123".
        const QString inviteId = id.isDouble() ? QString::number(JsonNumber::integerOf<qint64>(id)) : id.toString();
        auto& defaults = platform::Services::defaults();
        // Must be stored before showSheet, because invitationText reads the id from the defaults
        // and not from this answer.
        defaults.setObject(kInviteIdKey, inviteId);
        defaults.synchronize();
        showSheet();
    }
}
