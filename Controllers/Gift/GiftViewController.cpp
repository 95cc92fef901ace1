/*
 * Presents the desk card for one gift and leads the doctor through claiming it. An unclaimed gift
 * gets an example text and buttons for samples and the next step; a claimed one gets a status
 * button that appears once the request's details have arrived. The good-at notification sets a
 * mark and asks for the details too, and an answer in the waiting state then swaps the claim
 * buttons for a disabled one. Gift and doctor must be set before the page loads, since the layout
 * is chosen and filled only then.
 */
#include "Controllers/Gift/GiftViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Gift/GiftDetailInfoVC.h"
#include "Controllers/Gift/SHAddressViewController.h"
#include "Controllers/Gift/SampleVC.h"
#include "Controllers/Gift/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Controllers/Utils/Widgets/UIButton+FillColor.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Config.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace gift_view_controller_detail {

QString orMissing(const QString& value, const char* missing)
{
    // Gives the card's empty fields a visible notice that they are not set.
    return value.isEmpty() ? QString::fromUtf8(missing) : value;
}

} // namespace gift_view_controller_detail

GiftViewController::GiftViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

QString GiftViewController::explanationText()
{
    return QStringLiteral(
               "水晶摆台将完美地展示您的个人信息与您专属的二维码，任何用户都可以通过扫描二维码快速成为您的粉丝。"
               "请您仔细核对个人资料，如果你想修改个人信息（头像、姓名、职称、医院、科室），请返回您的账户页重新修改并"
               "提交资料。"
               "擅长领域的相关文字修改可以在下一步做精简。点击下一步完善邮递信息，ziz平台将会在近期核实您的资料并寄出专"
               "为您定制的水晶摆台。"
               "此礼品为免费赠送，ziz不会向您收取任何费用，如果您接收到任何收费通知，请取证并加入ziz官方医生交流群")
        + platform::Services::config().value(kGroupSetting) + QStringLiteral("进行举报。");
}

void GiftViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Lets a submission made on a later page reach this one while it is still on the navigation
    // stack.
    platform::Services::notifications().addObserver(
        GiftStyle::K_Notyfication_ChangeGoodAt, this, [this](const auto&) { changeGoodAt(); });
    backBtn();
    hideTabbar();
    setCustomLabP(QString::fromUtf8(kTitle));
    // The page scrolls below the bar: a scroll view here has no automatic inset for it.
    setSubViewExternNone();
    initUI();
}

void GiftViewController::initUI()
{
    namespace d = gift_view_controller_detail;
    const QSize screen = platform::MainScreen::main().bounds();
    const int w = screen.width();
    m_bgScrollView = new QScrollArea(view());
    m_bgScrollView->setGeometry(0, 0, w, screen.height() - 64);
    m_bgScrollView->setFrameShape(QFrame::NoFrame);
    m_bgScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bgScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    fillBackground(m_content, Palette::kWhite);
    // Multiplied first to keep the design's shape in whole numbers: 375 × 410 / 320 gives 480.
    m_personalImg = new GiftView(QRect(0, 0, w, w * 410 / 320), m_content);
    RemoteImage::setImage(m_personalImg->headImgView, docModel.avatar, QStringLiteral("doctor_108.png"));
    RemoteImage::setImage(m_personalImg->ewmImgView,
        quordoctorApi::getServerApi(endpoint::qrcodePrefix) + QString::number(docModel.id),
        // The bundle keeps this picture at 1x and @2x; the loader picks the density.
        QStringLiteral("two-dimensionalcode130.png"));
    // Goes through the setter, not the label, because the title's position follows the name's
    // width.
    m_personalImg->setDocNameStr(docModel.realname);
    m_personalImg->positionLab->setText(d::orMissing(docModel.title, "职务未设置"));
    m_personalImg->hospitalLab->setText(d::orMissing(docModel.hospital, "医疗机构未设置"));
    m_personalImg->departmentLab->setText(d::orMissing(docModel.projectname, "科室未设置"));

    const QString text = explanationText();
    const LabelStyle explanation { .fontSize = 17, .color = GiftStyle::kLightGray, .wordWrap = true };
    // Measured with the label's own font and width so the frame fits the text, up to a height of
    // 1000.
    const int textHeight = wrappedTextHeight(fontOf(explanation), text, w - 20, 1000);
    m_titLab = plainLabel(
        m_content, text, explanation, QRect(10, m_personalImg->geometry().bottom() + 1 + 20, w - 20, textHeight));
    // Whichever button comes first starts here, 20 below the text.
    const int belowText = m_titLab->geometry().bottom() + 1 + 20;
    if (docGiftModel.receive == 1) {
        m_reviewBtn = addButton(Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle({}), kReviewTag, belowText);
        // addButton has just shown it; it stays hidden until an answer supplies its title, and so
        // also when the request fails.
        m_reviewBtn->hide();
        setContentHeight(m_reviewBtn->geometry().bottom() + 1 + 30);
        m_bgScrollView->setWidget(m_content);
        // Sent last, when the card and button that the answer fills already exist.
        postGiftInfo();
        return;
    }
    // A sample text; it is replaced if a details answer arrives after a submission.
    m_personalImg->setGoodAtStr(QString::fromUtf8(kExampleGoodAt));
    m_exampBtn = addButton(Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QStringLiteral("查看优秀示例")),
        kExampleTag, belowText);
    m_nextStepBtn = addButton(Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("下一步")),
        kNextStepTag, m_exampBtn->geometry().bottom() + 1 + 10);
    // Leaves 30 below the last button; without the resize the scroll area could not reach it.
    setContentHeight(m_nextStepBtn->geometry().bottom() + 1 + 30);
    m_bgScrollView->setWidget(m_content);
}

platform::Button* GiftViewController::addButton(platform::Button* button, int tag, int top)
{
    button->setParent(m_content);
    // Only the top is set here; the left side stays as the button came.
    button->move(button->x(), top);
    // setParent hides a widget, so it has to be shown again.
    button->show();
    // With the page as context, the connection ends when the page is destroyed.
    connect(button, &QAbstractButton::clicked, this, [this, tag] { BtnClick(tag); });
    return button;
}

void GiftViewController::setContentHeight(int height)
{
    // The scroll area does not resize its widget by default, so this height decides how far the
    // page scrolls.
    m_content->resize(platform::MainScreen::main().width(), height);
}

void GiftViewController::postGiftInfo()
{
    // Id and type together name the gift; both are sent as decimal strings.
    post(kDetailsTag, endpoint::gift::details, RecordClass::of<DocGiftGetModel>(),
        { { "access_token", AccountTool::token() }, { "id", QVariant(QString::number(docGiftModel.id)) },
            { "type", QVariant(QString::number(docGiftModel.type)) } });
}

void GiftViewController::changeGoodAt()
{
    // Set before the request, as the mark is what lets the answer turn the claim page into the
    // waiting page.
    m_changGoodAtStr = QString::fromLatin1(kChangeGoodAtMark);
    postGiftInfo();
}

void GiftViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag != QLatin1String(kDetailsTag))
        return;
    const auto request = record_cast<DocGiftGetModel>(response);
    // A good status without a usable record counts as a failure too, and leaves the page as it
    // was.
    if (status != 200 || !request) {
        showMbHudWithInfo(GiftStyle::kSlowNetworkText);
        return;
    }
    // Kept for BtnClick, which needs the state and passes the whole request on to the details
    // page.
    m_docGiftGetModel = *request;
    if (m_personalImg)
        m_personalImg->setGoodAtStr(request->descriptions);
    QString title;
    switch (request->state) {
    case DocGiftGetModel::kShipped:
        title = QString::fromUtf8(kShippedText);
        break;
    case DocGiftGetModel::kDeliveryFailed:
        title = QString::fromUtf8(kDeliveryFailedText);
        break;
    case DocGiftGetModel::kWaiting:
        title = QString::fromUtf8(kWaitingText);
        break;
    default:
        break;
    }
    // Exists only on a page opened for a claimed gift.
    if (m_reviewBtn) {
        m_reviewBtn->show();
        if (request->state == DocGiftGetModel::kWaiting) {
            m_reviewBtn->setEnabled(false);
            UIButtonFillColor::setBackgroundColor(m_reviewBtn, GiftStyle::kLightGray, platform::Button::State::Normal);
        } else if (request->state == DocGiftGetModel::kShipped || request->state == DocGiftGetModel::kDeliveryFailed) {
            // Undoes the disabling above in case an earlier answer said the request was waiting.
            m_reviewBtn->setEnabled(true);
        }
        m_reviewBtn->setTitle(title);
    }
    // A request just submitted from this page turns the claim page into the waiting page.
    if (request->state == DocGiftGetModel::kWaiting && m_changGoodAtStr == QLatin1String(kChangeGoodAtMark) && m_titLab
        && !m_waitingBtn) {
        // deleteLater waits for the event loop, so a button is not destroyed while one of its own
        // signals may still be running.
        if (m_exampBtn)
            m_exampBtn->deleteLater();
        if (m_nextStepBtn)
            m_nextStepBtn->deleteLater();
        const int w = platform::MainScreen::main().width();
        // Takes the place of the first removed button, 20 below the text. Once it exists, further
        // answers skip this block.
        m_waitingBtn = textButton(m_content, QString::fromUtf8(kWaitingText), GiftStyle::kWaitingButton,
            QRect(10, m_titLab->geometry().bottom() + 1 + 20, w - 20, Global::kActionButtonHeight));
        m_waitingBtn->setEnabled(false);
        m_waitingBtn->show();
        // One button instead of two, so the scrolling height is set again.
        setContentHeight(m_waitingBtn->geometry().bottom() + 1 + 30);
    }
}

void GiftViewController::BtnClick(int tag)
{
    platform::NavigationController* nav = navigationController();
    // Each branch that opens a page needs the stack, so without one the tap is ignored.
    if (!nav)
        return;
    switch (tag) {
    case kNextStepTag: {
        // The doctor's approval is checked before the form opens, so an unapproved one sees a
        // message and stays here.
        if (docModel.publish != kApprovedPublish) {
            showMbHudWithInfo(kNotApprovedText);
            return;
        }
        auto* form = new SHAddressViewController;
        form->gifModel = docGiftModel;
        form->docModel = docModel;
        nav->pushViewController(form, true);
        return;
    }
    case kExampleTag:
        nav->pushViewController(new SampleVC, true);
        return;
    case kReviewTag:
        // Details exist only after a successful answer, and only a shipped request opens the page;
        // in other states the tap does nothing.
        if (m_docGiftGetModel && m_docGiftGetModel->state == DocGiftGetModel::kShipped) {
            auto* details = new GiftDetailInfoVC;
            // Filled before the push, because the details table reads it as soon as it is built.
            details->docGiftGetModel = *m_docGiftGetModel;
            nav->pushViewController(details, true);
        }
        return;
    default:
        return;
    }
}
