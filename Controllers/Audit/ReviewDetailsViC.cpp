/*
 * Shows where a clinic, a service or a doctor's record stands in the audit and submits it.
 * `m_isFlags` names the kind and chooses the model, the checks, the request and the tag under
 * which the answer returns. buildViews() draws the page once from `m_flag`; a tap then runs
 * submit(), ask() and send() in turn, and onRequestFinished() announces the result and closes the
 * screen. The kind, its model and the flag must be set before the view loads.
 */
#include "Controllers/Audit/ReviewDetailsViC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Models/Base/PublishState.h"
#include "Network/ClinicEditRequest.h"
#include "Network/DoctorEditRequest.h"
#include "Network/Endpoints.h"
#include "Network/ServiceEditRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

#include <QJsonObject>
#include <QScrollArea>

namespace review_details_detail {

constexpr int kPictureSide = 56;
// The space between the blocks of the column, and below the last one.
constexpr int kGap = 20;
// Smaller than kGap, so that a hint stays visibly tied to its button and a reason to its title.
constexpr int kHintGap = 5;
// Inclusive: a screen 320 wide gets the smaller text, one of 321 the larger.
constexpr int kNarrowScreen = 320;

// A field is blank when it is missing, null or an empty string. Values of other types count as
// filled, even the number 0.
bool blank(const QJsonObject& record, const char* key)
{
    const QJsonValue v = record.value(QLatin1String(key));
    return v.isUndefined() || v.isNull() || (v.isString() && v.toString().isEmpty());
}

} // namespace review_details_detail

// An empty button text means that the state offers no action, and buildViews() then leaves out
// both button and hint. The strings are never null, since their first character is read to test
// for that.
ReviewDetailsViC::StateTexts ReviewDetailsViC::textsFor(qint64 flag)
{
    switch (flag) {
    case PublishState::NotSubmitted:
        return { "您的资料尚未通过后台审核，无法在用户端显示，请尽快完善资料并提交审核。", "立即提交",
            "确认所有资料填写后，点击上方按钮提交审核。" };
    case PublishState::Rejected:
        return { "您的资料未能审核通过。", "我已更新资料，重新提交审核",
            "您的审核资料是不通过的，必须要根据失败原因重新上传，更正所有资料；确定所有资料更正完毕后,"
            "点击上方按钮重新提交。" };
    case PublishState::Approved:
        return { "您的资料审核通过。如需修改更新资料，请点击下方的“申请修改资料”按钮", "申请修改资料", "" };
    case PublishState::ChangeAllowed:
        return { "您已申请修改资料，请尽快完善资料并重新提交审核，您修改的信息将会在审核通过后生效", "立即提交审核",
            "" };
    // Any state not named above is shown as still being audited, with nothing to tap.
    default:
        return { "您的资料正在审核中，预计要两个工作日,请耐心等待。", "", "" };
    }
}

QString ReviewDetailsViC::nextCode(qint64 publish)
{
    // Services and doctors' records move through the audit as a clinic's does.
    return ClinicEditRequest::auditPublish(publish);
}

// Returns the message for the first thing missing, or nothing when the clinic may be submitted.
// The order of the tests is therefore the order in which a user is led through the gaps, one per
// attempt. The other two checks work the same way.
std::optional<QString> ReviewDetailsViC::clinicProblem(const ClinicModel& clinic)
{
    if (clinic.name.isEmpty())
        return QStringLiteral("请设置诊所名称");
    if (clinic.idcardverified != 1)
        return QStringLiteral("您的诊所还未提交证明文件");
    if (clinic.phone.isEmpty())
        return QStringLiteral("请设置客服电话");
    if (clinic.avatar.isEmpty())
        return QStringLiteral("请设置诊所头像");
    return std::nullopt;
}

std::optional<QString> ReviewDetailsViC::serviceProblem(const BaseInfo& service, bool appointment)
{
    using review_details_detail::blank;
    const QJsonObject s = service.toJson();
    // Only a negative price counts as unset: -1 stops here, while 0 goes on as a price.
    if (s.value(QStringLiteral("price")).toDouble() < 0)
        return QStringLiteral("请先设置价格");
    if (blank(s, "times"))
        return QStringLiteral("请先设置时间");
    // An appointment needs just a price and times, so address and description are not asked for.
    if (appointment)
        return std::nullopt;
    // One of the three is enough, for example a city alone. Likewise either a description or
    // pictures will do below.
    if (blank(s, "country") && blank(s, "address") && blank(s, "city"))
        return QStringLiteral("请先设置地址");
    if (blank(s, "descriptions") && blank(s, "images"))
        return QStringLiteral("请先设置服务描述");
    return std::nullopt;
}

std::optional<QString> ReviewDetailsViC::doctorProblem(const DoctorInfoModel& doctor)
{
    if (doctor.realname.isEmpty())
        return QStringLiteral("请先设置姓名");
    if (doctor.title.isEmpty())
        return QStringLiteral("请先设置职称");
    if (doctor.hospital.isEmpty())
        return QStringLiteral("请先设置所属医疗机构");
    if (doctor.projects.isEmpty())
        return QStringLiteral("请先设置诊疗科目");
    // Only 0 stops the submission; any other status passes.
    if (doctor.verfy_status == 0)
        return QStringLiteral("请先设置资质认证");
    if (doctor.avatar.isEmpty())
        return QStringLiteral("请先设置个人头像");
    return std::nullopt;
}

ReviewDetailsViC::ReviewDetailsViC(QWidget* parent)
    : BaseViewController(parent)
{
}

void ReviewDetailsViC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    buildViews();
}

// Lays the page out from top to bottom, with `bottom` as the first free line below the last block.
// On a screen 375 wide the picture starts at x = (375 - 56) / 2 = 159 and y = 20, and the state
// text at 20 + 56 + 20 = 96.
void ReviewDetailsViC::buildViews()
{
    namespace d = review_details_detail;
    const int w = platform::MainScreen::main().width();
    const bool narrow = w <= d::kNarrowScreen;
    const int textSize = narrow ? 17 : 18;
    fillBackground(view(), Palette::kWhite);
    m_scroll = new QScrollArea(view());
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The phone shows no bars beside its content.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setGeometry(view()->rect());
    auto* content = new QWidget;
    fillBackground(content, Palette::kWhite);

    imageView(content, QStringLiteral("expression"),
        QRect((w - d::kPictureSide) / 2, d::kGap, d::kPictureSide, d::kPictureSide));
    const StateTexts texts = textsFor(m_flag);
    // The height is measured for the same width the label gets, 10 less on each side, so the
    // wrapped text fits. A change to one width has to be made to both.
    const auto wrapped = [content, w](const QString& text, const LabelStyle& style, int top) {
        const int height = wrappedTextHeight(fontOf(style), text, w - 20);
        return plainLabel(content, text, style, QRect(10, top, w - 20, height));
    };
    m_stateLab = wrapped(QString::fromUtf8(texts.state),
        { .fontSize = textSize, .color = Palette::kSystemOrange, .alignment = Qt::AlignCenter, .wordWrap = true },
        d::kGap + d::kPictureSide + d::kGap);
    // QRect::bottom() is the last line inside the rectangle, hence the 1. A label at 96 with a
    // height of 60 has its bottom at 155, the free space starts at 156 and a button goes to 176.
    int bottom = m_stateLab->geometry().bottom() + 1;
    if (m_flag == PublishState::Rejected) {
        QLabel* title = wrapped(QString::fromUtf8(kReasonTitle),
            { .fontSize = textSize, .color = Palette::kDark, .wordWrap = true }, bottom + d::kGap);
        m_reasonLab = wrapped(publishRemark(), { .fontSize = 15, .color = Palette::kLightGrey, .wordWrap = true },
            title->geometry().bottom() + 1 + d::kHintGap);
        bottom = m_reasonLab->geometry().bottom() + 1;
    }
    // Tests the first character, as an empty text is still a valid pointer. The hint sits inside
    // this block because it speaks of the button above it.
    if (*texts.button) {
        m_button = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QString::fromUtf8(texts.button));
        m_button->setParent(content);
        m_button->setGeometry(10, bottom + d::kGap, w - 20, Global::kActionButtonHeight);
        connect(m_button, &QAbstractButton::clicked, this, [this] { submit(); });
        bottom = m_button->geometry().bottom() + 1;
        if (*texts.hint) {
            QLabel* hint = wrapped(QString::fromUtf8(texts.hint),
                { .fontSize = 15, .color = Palette::kMidGrey, .wordWrap = true }, bottom + d::kHintGap);
            bottom = hint->geometry().bottom() + 1;
        }
    }
    // At least as tall as the scroll area, so a short page still covers it in white. The size has
    // to be set by hand: the scroll area is not told to resize its widget, and the content has no
    // layout.
    content->resize(w, std::max(bottom + d::kGap, m_scroll->height()));
    // The scroll area takes ownership of the content, which has had no parent until now.
    m_scroll->setWidget(content);
    m_scroll->show();
}

// Gives a value only when the kind and its model are both there. submit() stops on an empty result
// and, after that, may use the model without testing it again. A service is read through its JSON
// form, where a missing field gives 0.
std::optional<qint64> ReviewDetailsViC::recordPublish() const
{
    if (m_isFlags == QLatin1String(kClinicKind) && m_clinicModel)
        return m_clinicModel->publish;
    if (m_isFlags == QLatin1String(kServiceKind) && m_docServiceModel)
        return m_docServiceModel->toJson().value(QStringLiteral("publish")).toInteger();
    if (m_isFlags == QLatin1String(kDoctorKind) && m_docInfoModel)
        return m_docInfoModel->publish;
    return std::nullopt;
}

// Picks the record as recordPublish() does, and gives an empty text when the kind has no model.
QString ReviewDetailsViC::publishRemark() const
{
    if (m_isFlags == QLatin1String(kClinicKind) && m_clinicModel)
        return m_clinicModel->publish_remark;
    if (m_isFlags == QLatin1String(kServiceKind) && m_docServiceModel)
        return m_docServiceModel->toJson().value(QStringLiteral("publish_remark")).toString();
    if (m_isFlags == QLatin1String(kDoctorKind) && m_docInfoModel)
        return m_docInfoModel->publish_remark;
    return {};
}

void ReviewDetailsViC::submit()
{
    const std::optional<qint64> publish = recordPublish();
    if (!publish)
        return;
    // Taken from the record's own state and not from `m_flag`, which only chooses the texts. The
    // dialog carries the code along, so what is sent belongs to the state the question was asked
    // for.
    const QString code = nextCode(*publish);
    // An approved record asks only for leave to change it, so it is not checked for gaps first.
    if (*publish == PublishState::Approved) {
        ask(QString::fromUtf8(kChangeQuestion), code);
        return;
    }
    std::optional<QString> problem;
    const char* question = nullptr;
    // recordPublish() has found a model for the kind, so the last branch can only be the doctor's.
    if (m_isFlags == QLatin1String(kClinicKind)) {
        problem = clinicProblem(*m_clinicModel);
        question = kClinicQuestion;
    } else if (m_isFlags == QLatin1String(kServiceKind)) {
        problem = serviceProblem(*m_docServiceModel, m_appointType == kAppointType);
        question = kServiceQuestion;
    } else {
        problem = doctorProblem(*m_docInfoModel);
        question = kDoctorQuestion;
    }
    if (problem) {
        showMbHudWithInfo(*problem);
        return;
    }
    ask(QString::fromUtf8(question), code);
}

void ReviewDetailsViC::ask(const QString& question, const QString& code)
{
    // The answer comes after this method has returned, so the callback keeps `self` and tests it
    // instead of using a bare `this`.
    const platform::Retained<ReviewDetailsViC> self(this);
    platform::AlertView::show(QString(), question, QString::fromUtf8(kCancelTitle),
        { QString::fromUtf8(kConfirmTitle) }, [self, code](int index) {
            if (self && index == 1)
                self->send(code);
        });
}

// The kind doubles as the request's tag, by which onRequestFinished() knows the answers that
// belong here.
void ReviewDetailsViC::send(const QString& code)
{
    const std::optional<QVariant> token = AccountTool::token();
    if (m_isFlags == QLatin1String(kClinicKind) && m_clinicModel) {
        post(m_isFlags, endpoint::clinic::edit, RecordClass::of<ClinicModel>(),
            ClinicEditRequest::params(ClinicEditRequest::Sender::Audit, *m_clinicModel, token));
    } else if (m_isFlags == QLatin1String(kServiceKind) && m_docServiceModel) {
        std::optional<ServiceEditRequest::Save> save
            = ServiceEditRequest::build(ServiceEditRequest::Sender::Audit, *m_docServiceModel, token);
        if (!save)
            return;
        // Set after the build, so the audit's code is the one that goes out with the service's
        // other fields.
        save->params.set(QStringLiteral("publish"), code);
        post(m_isFlags, save->path, save->answerClass, save->params);
    } else if (m_isFlags == QLatin1String(kDoctorKind) && m_docInfoModel) {
        RequestParams params = DoctorEditRequest::params(*m_docInfoModel, token);
        params.set(QStringLiteral("publish"), code);
        postWithDic(m_isFlags, endpoint::doctor::edit, RecordClass::of<DoctorInfoModel>(), params);
    }
}

void ReviewDetailsViC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    if (tag != QLatin1String(kClinicKind) && tag != QLatin1String(kServiceKind) && tag != QLatin1String(kDoctorKind))
        return;
    // A failure leaves the screen open, so the user can press the button again.
    if (status != 200) {
        showMbHudWithInfo(kFailedText);
        return;
    }
    // Posted under the kind's name, with an empty object when the answer has none, and before the
    // delayed close, so listeners hear of it while this screen is still up.
    platform::Services::notifications().post(tag, QVariant::fromValue(result.value_or(QJsonObject())));
    showMbHudWithInfo(kDoneText);
    popAfter(kCloseDelayMs);
}
