/*
 * Edits one long text and sends it back inside its whole record. The person mark and the flag
 * choose title, hint and starting text as the view loads, so the setters have to run before that.
 * Saving writes the text into the shared doctor or clinic record and posts that record; a 200
 * answer shows success, posts "changedClinicInfo" and closes the screen after a delay, while
 * another status leaves the editor open.
 */
#include "Controllers/Clinic/ClinicIntroViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Network/ClinicEditRequest.h"
#include "Network/DoctorEditRequest.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QPainter>

using platform::Services;

namespace {

constexpr auto kTagIntroDoctor = "doctor";
constexpr auto kTagIntroClinic = "clinic";
constexpr auto kIntroChangedClinicInfo = "changedClinicInfo";

// The text view's frame: a 1-point border drawn round the editor itself.
class BorderedTextEdit final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPlainTextEdit::paintEvent(event);
        // A QPlainTextEdit paints on its viewport, so the painter must open there; running after
        // the base call keeps the border above the text.
        QPainter p(viewport());
        p.setPen(Palette::kHairline);
        // drawRect() with a 1-pixel pen reaches one pixel past the given size: a viewport 100 wide
        // needs a rectangle of 99 to keep its right edge visible.
        p.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

ClinicIntroViewController::ClinicIntroViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

// The doctor's record wins when the flag names one of its three texts; without a record, or with
// another flag, the text from setContent() is used.
QString ClinicIntroViewController::initialText() const
{
    if (m_docModel) {
        if (m_flag == QLatin1String(kSuperiority))
            return m_docModel->superioritys;
        if (m_flag == QLatin1String(kDescriptions))
            return m_docModel->descriptions;
        if (m_flag == QLatin1String(kWinning))
            return m_docModel->winning;
    }
    return m_content;
}

QString ClinicIntroViewController::placeholderText() const
{
    if (!isPerson())
        return QStringLiteral("诊所简介");
    if (m_flag == QLatin1String(kSuperiority))
        return QStringLiteral(
            "请填写医生擅长领域。\n范例：熟练掌握各种小儿心血管病的诊治。精通小儿超声心动图检查及各种先天性"
            "心脏病心导管检查，尤其是在先天性心脏病介入治疗有较高造诣，为国内开展小儿先天性心脏病介入治疗"
            "的著名专家之一。经常在国内大型心血管介入会议讲座并进行先天性心脏病介入手术演示。");
    if (m_flag == QLatin1String(kDescriptions))
        return QStringLiteral(
            "请填写医生工作经历。\n范例：1985年大学本科儿科专业毕业，1991年硕士研究生毕业后一直从事小儿心血管"
            "专业。");
    // Reached by kWinning and by whatever other flag a person's screen was given, matching the
    // last branch of the title and of save().
    return QStringLiteral(
        "请填写医生科研成果/获奖介绍。\n范例：目前作为国家“十五”攻关项目——先天性心脏病介入治疗器械的研制"
        "课题负责人之一。该项目的动脉导管未闭封堵器及房间隔缺损封堵器已获得国家食品药品监督管理局注册成为"
        "正式产品，在临床应用疗效确切，减轻了病人的医疗费用，取得较好的社会效益。");
}

void ClinicIntroViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    if (!isPerson())
        setTitle(QStringLiteral("诊所简介"));
    else if (m_flag == QLatin1String(kSuperiority))
        setTitle(QStringLiteral("擅长领域"));
    else if (m_flag == QLatin1String(kDescriptions))
        setTitle(QStringLiteral("工作经历"));
    else
        setTitle(QStringLiteral("科研成果/获奖介绍"));
    backBtn();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { save(); }, QStringLiteral("right"), Palette::kWhite);
    hideKeyboardByTapGesture();
    fillBackground(this, AppStyle::kBackground);

    auto* text = new BorderedTextEdit(this);
    text->setAccessibleName(isPerson() ? windowTitle() : QStringLiteral("诊所简介"));
    text->setFont(AppStyle::systemFont(17));
    text->setFrameShape(QFrame::NoFrame);
    // The whole stored text, however long: what the editor shows is what a save sends back.
    text->setPlainText(initialText());
    // Connected after the first fill on purpose: textChanged() uses m_placeholder, which doesn't
    // exist yet at this point. The call at the end of this method sets the hint's first state.
    connect(text, &QPlainTextEdit::textChanged, this, [this] { textChanged(); });
    m_textView = text;

    const int W = platform::MainScreen::main().width();
    // A child of the viewport, so the hint lies over the text area and moves with the editor.
    auto* placeholder = new QLabel(text->viewport());
    placeholder->setTextFormat(Qt::PlainText);
    placeholder->setWordWrap(true);
    placeholder->setEnabled(false);
    placeholder->setFont(AppStyle::systemFont(17));
    setTextColor(placeholder, Palette::kPlaceholder);
    placeholder->setText(placeholderText());
    // Lets a tap on the hint reach the editor beneath it.
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The hint takes the height its wrapped text needs, but at most 200, so a long example can be
    // cut off at the bottom.
    const int placeholderHeight = std::min(200, wrappedTextHeight(placeholder->font(), placeholder->text(), W - 23));
    placeholder->setGeometry(3, 3, W - 23, placeholderHeight);
    placeholder->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_placeholder = placeholder;

    m_limitLabel = plainLabel(this, QStringLiteral("请输入200字以内的介绍"), ClinicStyle::kLengthLimit);
    // Has to follow the creation of the limit label, which layoutText() places without checking
    // for null.
    layoutText();
    textChanged();
}

void ClinicIntroViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    layoutText();
}

void ClinicIntroViewController::layoutText()
{
    // A resize can arrive before viewDidLoad() has built the editor.
    if (!m_textView)
        return;
    const int W = platform::MainScreen::main().width();
    const int height = std::max((W - 20) / 2 + 200, 0);
    // With W = 375 the wanted height is 355 / 2 + 200 = 377. A screen 300 high limits it to 280,
    // and one 80 high still gets the minimum of 100.
    m_textView->setGeometry(10, 10, W - 20, std::min(height, std::max(this->height() - 20, 100)));
    // bottom() is the last pixel, so + 1 gives the true edge. An editor from 10 with height 377
    // ends at 387; the label then covers 327 to 347, inside the editor's lower part.
    m_limitLabel->setGeometry(20, m_textView->geometry().bottom() + 1 - 60, W - 40, 20);
    m_limitLabel->raise();
}

void ClinicIntroViewController::textChanged()
{
    // Only a wholly empty text shows the hint; a single space or line break hides it.
    m_placeholder->setVisible(m_textView->toPlainText().isEmpty());
}

void ClinicIntroViewController::save()
{
    endEditing();
    const QString text = m_textView->toPlainText();
    // Covers the doctor's own edit and a manager's edit of a member. Without the matching record
    // save() returns and posts nothing.
    if (savesDoctor()) {
        if (!m_docModel)
            return;
        // The shared record takes the text before the request goes out, because the parameters are
        // built from the whole record. The caller therefore sees the new text even while the
        // answer is pending or after it fails.
        if (m_flag == QLatin1String(kSuperiority))
            m_docModel->superioritys = text;
        else if (m_flag == QLatin1String(kDescriptions))
            m_docModel->descriptions = text;
        else
            m_docModel->winning = text;
        postWithDic(kTagIntroDoctor, endpoint::doctor::edit, RecordClass::of<DoctorInfoModel>(),
            DoctorEditRequest::params(*m_docModel, AccountTool::token()));
        return;
    }
    if (!m_clinicModel)
        return;
    m_clinicModel->descriptions = text;
    post(kTagIntroClinic, endpoint::clinic::edit, RecordClass::of<ClinicModel>(),
        ClinicEditRequest::params(ClinicEditRequest::Sender::Introduction, *m_clinicModel, AccountTool::token()));
}

void ClinicIntroViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Doctor and clinic saves end the same way, so both tags pass; answers to other requests are
    // ignored.
    if (tag != QLatin1String(kTagIntroDoctor) && tag != QLatin1String(kTagIntroClinic))
        return;
    if (status != 200) {
        showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
        return;
    }
    Services::statusHud().showSuccess(QStringLiteral("操作成功"));
    // The answer travels with the notification, so an observer can read it from there.
    Services::notifications().post(kIntroChangedClinicInfo, QVariant::fromValue(response));
    // The delay leaves the success message on screen for a moment before the editor closes.
    popAfter(kCloseDelayMs);
}
