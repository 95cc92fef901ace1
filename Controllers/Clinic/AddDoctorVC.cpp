/*
 * Takes a name and a mobile number, posts them to add a doctor or a manager to a clinic, and falls
 * back to an invitation when the server's answer calls for one. verifyAction sends the first
 * request, and onRequestFinished sorts the replies by tag. A refusal may lead through askToInvite
 * to requestInvitation, whose reply stores an id and opens the sheet; the choice made there comes
 * back to choseAtIndex, which sends the text. m_type picks the texts, the endpoints and the place
 * where the id is kept. It has to be set before the view loads, because the title and the help
 * button are built from it once.
 */
#include "Controllers/Clinic/AddDoctorVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Widgets/InviteForm.h"
#include "Models/Base/JsonNumber.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/ContactPicker.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace add_doctor_detail {

// Filled by position, so the order must match the fields of Texts. The entries are UTF-8 bytes and
// go through QString::fromUtf8 wherever they are used.
const AddDoctorVC::Texts kDoctorTexts {
    "添加医生",
    "请填写正确的医生姓名",
    "您输入的医生尚未注册，无法被邀请到您的云诊所，赶快向TA发送您的邀请信息吧!",
    "%1在“ziz”开设了一家云诊所，正在邀请您的加盟。零成本拥抱“互联网+医疗”。查看详情：\n%2【ziz】",
};
const AddDoctorVC::Texts kManagerTexts {
    "添加云诊所管理员",
    "请填写正确的管理员姓名",
    "您输入的管理员尚未注册，无法被邀请到您的云诊所，赶快向TA发送您的邀请信息吧!",
    "%1在“ziz”开设了一家云诊所，正在邀请您成为云诊所管理员。查看详情：\n%2【ziz】",
};

} // namespace add_doctor_detail

// setType accepts a plain unsigned. A value other than Manager gets the doctor texts here, while
// the request code branches on Doctor, so a new type needs both places changed.
const AddDoctorVC::Texts& AddDoctorVC::textsFor(unsigned type)
{
    return type == Manager ? add_doctor_detail::kManagerTexts : add_doctor_detail::kDoctorTexts;
}

AddDoctorVC::AddDoctorVC(QWidget* parent)
    : BaseViewController(parent)
{
}

AddDoctorVC::~AddDoctorVC() = default;

void AddDoctorVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    // When there is no manager info, m_managerInfo keeps its default value. Its realname later
    // fills %1 of the invitation.
    if (const auto manager = AccountTool::managerInfo())
        m_managerInfo = *manager;
    setCustomLabP(QString::fromUtf8(textsFor(m_type).title));
    backBtn();
    hideTabbar();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 60, 44, QString::fromUtf8(kAddressBookTitle), [this] { addressBook(); },
        QStringLiteral("right"), Palette::kWhite);
    initUI();
    hideKeyboardByTapGesture();
}

void AddDoctorVC::initUI()
{
    using namespace add_doctor_detail;
    const int w = platform::MainScreen::main().width();
    fillBackground(view(), AppStyle::kBackground);
    auto* panel = new QWidget(view());
    panel->setGeometry(0, 10, w, 2 * kRowHeight);
    fillBackground(panel, Palette::kWhite);
    // With a row height of 44 the lines lie at y = 0, 43 and 87. The middle one starts 10 px in,
    // as a divider between the two rows.
    for (const int y : { 0, kRowHeight - 1, 2 * kRowHeight - 1 }) {
        auto* line = new QWidget(panel);
        line->setGeometry(y == kRowHeight - 1 ? 10 : 0, y, w, 1);
        fillBackground(line, Palette::kHairline);
    }
    m_docNameF = textField<LoginTextField>(
        panel, QStringLiteral("姓名"), QStringLiteral("姓名"), QRect(10, 1, w - 20, kRowHeight - 2));
    m_docTelF = textField<LoginTextField>(panel, QStringLiteral("手机号码"), QStringLiteral("手机号码"),
        QRect(10, kRowHeight + 1, w - 20, kRowHeight - 2));
    // This is only a hint to the on-screen keyboard; what may stay in the field is decided by
    // shouldChangeCharacters.
    m_docTelF->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    for (LoginTextField* field : { m_docNameF.data(), m_docTelF.data() }) {
        field->setClearButtonEnabled(true);
        fillBackground(field, Palette::kWhite);
        field->setShouldChangeCharacters([this](LoginTextField* f, int location, int length, const QString& text) {
            return shouldChangeCharacters(f, location, length, text);
        });
    }
    m_verifyBtn = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QString::fromUtf8(kSubmitTitle));
    m_verifyBtn->setParent(view());
    // QRect::bottom() is top + height - 1, hence the + 1. The panel covers y 10 to 97, so the
    // button starts at 97 + 1 + 30 = 128.
    m_verifyBtn->move(m_verifyBtn->x(), panel->geometry().bottom() + 1 + 30);
    connect(m_verifyBtn, &platform::Button::clicked, this, [this] { verifyAction(); });
    // For a manager the method ends here and m_helpBtn stays null.
    if (m_type != Doctor)
        return;
    m_helpBtn = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QString::fromUtf8(kHelpTitle));
    m_helpBtn->setParent(view());
    m_helpBtn->setGeometry(10, m_verifyBtn->geometry().bottom() + 1 + 10, w - 20, 44);
    connect(m_helpBtn, &platform::Button::clicked, this, [this] { openHelp(); });
}

bool AddDoctorVC::shouldChangeCharacters(LoginTextField* field, int, int length, const QString& replacement)
{
    // The rules live in InviteForm::refusal, which returns the reason to show, or nullopt to let
    // the change stay. The `field &&` in the last argument keeps a null field from being taken for
    // the phone field while m_docTelF is null too.
    const std::optional<QString> refused = InviteForm::refusal(
        field ? int(field->text().size()) : 0, length, replacement, field && field == m_docTelF.data());
    if (refused)
        showMbHudWithInfo(*refused);
    return !refused;
}

void AddDoctorVC::verifyAction()
{
    // size() counts UTF-16 units and nothing is trimmed, so a Chinese name of two common
    // characters passes and a single character does not. The name is checked before the number, so
    // one hint is shown at a time.
    if (m_docNameF->text().size() < 2) {
        showMbHudWithInfo(QString::fromUtf8(textsFor(m_type).nameHint));
        return;
    }
    if (!InviteForm::isMobileNumber(m_docTelF->text())) {
        showMbHudWithInfo(kMobileHint);
        return;
    }
    if (m_type == Doctor)
        post(kAddDoctorTag, endpoint::clinic::doctor::invite, nullptr, personParams());
    else
        post(kAddManagerTag, endpoint::manager::add, nullptr, personParams());
    hideKeyBoard();
}

RequestParams AddDoctorVC::personParams() const
{
    // Arguments go in pairs, the value first and then its key. clinic_id is 0 when no clinic has
    // been set.
    return valueKeys(AccountTool::token(), "access_token", m_docNameF->text(), "name", m_docTelF->text(), "mobile",
        m_clinicModel ? m_clinicModel->id : qint64(0), "clinic_id");
}

void AddDoctorVC::addressBook()
{
    hideKeyBoard();
    InviteForm::pickContact(this, m_picker, m_docNameF, m_docTelF);
}

void AddDoctorVC::openHelp()
{
    InviteForm::openHelp(this, QString::fromUtf8(kHelpTitle), endpoint::help::addDoctor);
}

void AddDoctorVC::askToInvite()
{
    // The callback carries its own handle on the screen and tests it before use, instead of
    // relying on a bare `this`.
    const platform::Retained<AddDoctorVC> self(this);
    platform::AlertView::show(QString(), QString::fromUtf8(textsFor(m_type).unregisteredText), QStringLiteral("取消"),
        { QString::fromUtf8(kInviteTitle) }, [self](int index) {
            // Index 1 is the invite button, the single entry of the list above; any other index
            // ends the matter without a request.
            if (self && index == 1)
                self->requestInvitation();
        });
}

void AddDoctorVC::requestInvitation()
{
    // The doctor's link is requested for the clinic alone, without the typed name or number. The
    // manager's request repeats the parameters used for adding.
    if (m_type == Doctor)
        post(kInviteDoctorTag, endpoint::invite::link, RecordClass::of<ClinicModel>(),
            valueKeys(AccountTool::token(), "access_token", m_clinicModel ? m_clinicModel->id : qint64(0), "clinic_id",
                "1", "type", "0", "other_id"));
    else
        post(kInviteManagerTag, endpoint::manager::inviteAdmin, nullptr, personParams());
}

// Needs the id that the reply to requestInvitation has stored. The doctor's id is kept in the user
// defaults and outlives the screen, so an earlier one may still be found there; the manager's
// lives in m_managerId and is empty at first.
QString AddDoctorVC::invitationText() const
{
    const QString link = m_type == Doctor
        ? quordoctorApi::apiHost() + endpoint::preview::invite::inviteDoctorPrefix
            + platform::Services::defaults().stringForKey(kInviteIdKey)
        : quordoctorApi::apiHost() + endpoint::preview::invite::inviteAdminPrefix + m_managerId;
    // Both placeholders are replaced in one arg call, so a "%2" inside the real name would not be
    // taken for the link's place.
    return QString::fromUtf8(textsFor(m_type).invitationText).arg(m_managerInfo.realname, link);
}

void AddDoctorVC::choseAtIndex(int index)
{
    // The SMS composer may finish after the screen has gone.
    const QPointer<AddDoctorVC> guard(this);
    InviteForm::send(index, invitationText(), m_docTelF ? m_docTelF->text() : QString(), [guard](const QString& text) {
        if (guard)
            guard->showMbHudWithInfo(text);
    });
}

QString AddDoctorVC::invitationId(const std::optional<QJsonObject>& result)
{
    // The id is read from data.id. A missing result, object or key gives an undefined value, and
    // toString then returns an empty text.
    const QJsonValue id
        = result ? result->value(QStringLiteral("data")).toObject().value(QStringLiteral("id")) : QJsonValue();
    // A numeric id is formatted as an integer, because QString::number on a double would write
    // 12345678 as "1.23457e+07".
    return id.isDouble() ? QString::number(JsonNumber::integerOf<qint64>(id)) : id.toString();
}

void AddDoctorVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    const QString message = msg.value_or(QString());
    if (tag == QLatin1String(kAddDoctorTag) || tag == QLatin1String(kAddManagerTag)) {
        const bool doctor = tag == QLatin1String(kAddDoctorTag);
        if (status == 200) {
            showMbHudWithInfo(kSuccessText);
            platform::Services::notifications().post(
                QString::fromLatin1(doctor ? kInvitedDoctorNotification : kInvitedManagerNotification),
                QVariant::fromValue(static_cast<QObject*>(this)));
            // The pause of 1000 ms leaves the success text on the screen before it closes.
            popAfter(kCloseDelayMs);
        } else if (!result) {
            // No answer from the server: the request layer has told why; nobody is known unregistered.
        } else if (doctor ? message == QString::fromUtf8(kUnknownDoctorMsg)
                          : message != QString::fromUtf8(kAlreadyManagerMsg)) {
            // The two kinds read the server's message in opposite ways. A doctor is invited only
            // on the exact kUnknownDoctorMsg, while a manager is invited on every message except
            // kAlreadyManagerMsg. An unexpected text is therefore shown as it is for a doctor, but
            // leads to the invitation question for a manager.
            askToInvite();
        } else {
            showMbHudWithInfo(message);
        }
        return;
    }
    if (tag == QLatin1String(kInviteDoctorTag) || tag == QLatin1String(kInviteManagerTag)) {
        if (status != 200) {
            showMbHudWithInfo(kInviteFailedText);
            return;
        }
        if (tag == QLatin1String(kInviteDoctorTag)) {
            auto& defaults = platform::Services::defaults();
            defaults.setObject(kInviteIdKey, invitationId(result));
            defaults.synchronize();
        } else {
            m_managerId = invitationId(result);
        }
        // The sheet opens last, since a choice on it leads to invitationText, which reads the id
        // stored just above.
        m_sheet = CustomActionSheet::showInvitation(this);
    }
}
