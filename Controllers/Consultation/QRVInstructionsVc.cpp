/*
 * Collects advice at the end of a consultation and leads on to choosing medicines or to skipping
 * both. Phrases from the server become chips, and selecting one appends it to the text, which can
 * also be typed freely. Going on hands the text and m_zoomModel to a screen built by an installed
 * maker. Skipping asks for confirmation, ends the consultation on the server and closes the
 * navigation stack once the server agrees. Both requests come back through onRequestFinished, told
 * apart by their tags.
 */
#include "Controllers/Consultation/QRVInstructionsVc.h"

#include "Controllers/Consultation/QRVInstructionsCell.h"
#include "Controllers/Consultation/Style.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/UIViewController+DismissKeyboard.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/LeftAlignedFlowLayout.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SwipeGestureRecognizer.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Session/AccountTool.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QTextEdit>
#include <cmath>

using platform::Services;
namespace S = ConsultationStyle;

namespace {

constexpr int kNavigationHeight = 64;
constexpr int kButtonsHeight = 54;
constexpr int kTextHeight = 116;
constexpr int kChipMargin = 10;
constexpr int kKeyboardLift = 150;
constexpr qint64 kKeyboardMs = 250;

QRVInstructionsVc::MedicineShopMaker& medicineShopMaker()
{
    // One maker serves all instances and exists from its first use, so it can be installed before
    // any such screen is created.
    static QRVInstructionsVc::MedicineShopMaker maker;
    return maker;
}

} // namespace

// The keyboard-hiding tap leaves the chips to themselves: a chip takes its own tap.
class QRVInstructionsVc::TouchRules final : public platform::GestureRecognizerDelegate {
public:
    bool shouldReceiveTouch(platform::GestureRecognizer*, QWidget* touched) override
    {
        // A chip and its label are separate widgets, so both types are tested. Refusing the touch
        // here keeps a chip tap from also closing the keyboard.
        return !qobject_cast<InsetsLabel*>(touched) && !qobject_cast<QRVInstructionsCell*>(touched);
    }
};

void QRVInstructionsVc::setMedicineShopMaker(MedicineShopMaker maker)
{
    // An empty maker turns the next button into one that only closes the keyboard.
    medicineShopMaker() = std::move(maker);
}

QRVInstructionsVc::QRVInstructionsVc() = default;

QRVInstructionsVc::~QRVInstructionsVc() = default;

QSize QRVInstructionsVc::chipSize(const QString& phrase)
{
    // The font must be the one QRVInstructionsCell gives its label, or the box would not fit the
    // text.
    const QFontMetrics fm(AppStyle::systemFont(S::kAdviceFont));
    // The text wraps at the screen width less 20, with a height limit so large that it never cuts.
    // The 10 added to the width covers the label's side margins of 5 each: text of 80 by 20 gives
    // a chip of 90 by 30.
    const QRect box = fm.boundingRect(QRect(0, 0, AppStyle::kScreenWidth - 20, INT_MAX / 2), Qt::TextWordWrap, phrase);
    return QSize(box.width() + 10, box.height() + 10);
}

void QRVInstructionsVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    hideBackBtn();
    setExtendsUnderTopBar(false);
    m_touchRules = std::make_unique<TouchRules>();
    // The recognizer is given a bare pointer, so the rules are kept in a member that outlives this
    // call.
    platform::onTap(this, this, [this] { hideKeyBoard(); })->setDelegate(m_touchRules.get());
    auto* swipe = new platform::SwipeGestureRecognizer(this);
    // One recognizer covers both directions, so a vertical swipe either way closes the keyboard.
    swipe->setDirection(platform::SwipeGestureRecognizer::Up | platform::SwipeGestureRecognizer::Down);
    swipe->attach(this);
    connect(swipe, &platform::GestureRecognizer::triggered, this, [this] { hideKeyBoard(); });
    platform::NotificationCenter& center = Services::notifications();
    center.addObserver(
        UIViewControllerDismissKeyboard::UIKeyboardWillShowNotification, this, [this](const auto&) { keyBoardShow(); });
    center.addObserver(
        UIViewControllerDismissKeyboard::UIKeyboardWillHideNotification, this, [this](const auto&) { keyBoardHide(); });
    setCustomLabP(QStringLiteral("添加医嘱"));
    requestAdvice();

    const int width = AppStyle::kScreenWidth;
    // The chips get what the text and buttons leave over. On a screen 667 high that is 667 - 200 -
    // 64 - 54 = 349, and the panel starts right below at 349.
    const int chipsHeight = AppStyle::kScreenHeight - 200 - kNavigationHeight - kButtonsHeight;
    // The chips and the panel share this parent, so moveView lifts them together.
    m_content = new QWidget(this);
    m_content->setGeometry(0, 0, width, AppStyle::kScreenHeight - kNavigationHeight);
    m_collectionView = new QScrollArea(m_content);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_collectionView->setFrameShape(QFrame::NoFrame);
    m_collectionView->setGeometry(0, 0, width, chipsHeight);
    m_collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chips = new QWidget;
    fillBackground(m_chips, AppStyle::kBackground);
    m_collectionView->setWidget(m_chips);
    fillBackground(m_collectionView->viewport(), AppStyle::kBackground);

    auto* panel = new QWidget(m_content);
    panel->setGeometry(0, chipsHeight, width, kPanelHeight);
    m_textView = new QTextEdit(panel);
    m_textView->setAcceptRichText(false);
    m_textView->setAccessibleName(QStringLiteral("医嘱"));
    m_textView->setFont(AppStyle::systemFont(17));
    m_textView->setGeometry(0, 0, width, kTextHeight);
    m_textView->setFrameShape(QFrame::NoFrame);
    LayerBorder::apply(m_textView, 0.6, S::kHairline);
    // Cursor moves and text changes lead to the same handler, which only reads the text, so
    // running it twice for one edit does no harm.
    connect(m_textView, &QTextEdit::cursorPositionChanged, this, [this] { textViewDidChangeSelection(); });
    connect(m_textView, &QTextEdit::textChanged, this, [this] { textViewDidChangeSelection(); });
    m_lable = plainLabel(m_textView->viewport(), QStringLiteral("请输入您要添加的医嘱"),
        LabelStyle { .color = S::kHairline }, QRect(3, 8, width - 40, 17));
    m_lable->setEnabled(false);
    // The hint lies over the editor, so taps on it have to fall through to place the cursor.
    m_lable->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lable->setVisible(m_textView->toPlainText().isEmpty());

    platform::Button* next = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("下一步"));
    next->setParent(panel);
    next->show();
    next->setGeometry(10, kTextHeight + 20, width - 20, Global::kActionButtonHeight);
    connect(next, &QAbstractButton::clicked, this, [this] { nextBtnClick(); });
    platform::Button* skip
        = Global::buttonWithLightRedAndHeilightDarkRedButtonTitle(QStringLiteral("跳过医嘱及建议用药"));
    skip->setParent(panel);
    skip->show();
    // QRect's bottom() is the last row inside the rectangle, hence the + 1. With the first button
    // at 136 and 44 high, bottom() is 179 and this one starts at 190, a gap of 10.
    skip->setGeometry(10, next->geometry().bottom() + 1 + 10, width - 20, Global::kActionButtonHeight);
    connect(skip, &QAbstractButton::clicked, this, [this] { skipClick(); });
    // This comes last because it needs the scroll view and m_chips. With no phrases yet it only
    // sizes the background.
    reloadChips();
}

void QRVInstructionsVc::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The invitation leaves its HUD up over the end of the meeting; this screen takes it down.
    Services::statusHud().dismiss();
    if (platform::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void QRVInstructionsVc::requestAdvice()
{
    post(kGetAdviceList, quordoctorApi::getZoomServerApi(endpoint::quordoc::advice::list), nullptr,
        valueKeys(AccountTool::token(), "access_token"));
}

void QRVInstructionsVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kGetAdviceList)) {
        // A failed reply keeps the phrases already held. On success, values that are not strings
        // are dropped, and a missing "data" array empties the list.
        if (status == 200 && result) {
            m_dataSource.clear();
            for (const QJsonValue& v : result->value(QStringLiteral("data")).toArray())
                if (v.isString())
                    m_dataSource << v.toString();
        }
        reloadChips();
    } else if (tag == QLatin1String(kExitVideo)) {
        // The consultation is ended only when the server says so; otherwise the doctor may try again.
        if (status != 200) {
            showMbHudWithInfo(msg && !msg->isEmpty() ? *msg : QString::fromUtf8(kSendFailedText));
            return;
        }
        // The whole navigation stack is dismissed, not just this screen.
        if (platform::NavigationController* nav = navigationController())
            nav->dismissViewController(true);
    }
}

void QRVInstructionsVc::reloadChips()
{
    // The selected state lives in the chips, so a rebuild clears it while the text stays. The
    // chips are deleted at once, so this must not run from a chip's own signal.
    qDeleteAll(m_cells);
    m_cells.clear();
    QList<QSize> sizes;
    for (const QString& phrase : std::as_const(m_dataSource))
        sizes << chipSize(phrase);
    const int width = m_collectionView->width();
    // The layout returns one frame per size in the same order, which is why frames and phrases
    // share an index below.
    const auto layout = platform::LeftAlignedFlowLayout::layout(
        sizes, width, QMargins(kChipMargin, kChipMargin, kChipMargin, kChipMargin));
    for (qsizetype i = 0; i < m_dataSource.size(); ++i) {
        auto* cell = new QRVInstructionsCell(m_chips);
        // Geometry goes before the phrase, because setPhrase fits the label to the chip's size at
        // that moment.
        cell->setGeometry(layout.frames[i]);
        cell->setPhrase(m_dataSource[i]);
        connect(cell, &QRVInstructionsCell::tapped, this, &QRVInstructionsVc::didSelectItem);
        cell->show();
        m_cells << cell;
    }
    // The background fills the view even with few chips: content 120 high in a view of 349 gives
    // 349, while content 500 high gives 500 and scrolls.
    m_chips->resize(width, std::max(layout.contentHeight, m_collectionView->height()));
}

void QRVInstructionsVc::didSelectItem(QRVInstructionsCell* cell)
{
    // A tap on a selected chip only deselects it; the next tap selects it and adds the phrase again.
    cell->setSelected(!cell->isSelected());
    if (!cell->isSelected())
        return;
    // Deselecting never takes text away, so three taps on a chip A in an empty editor give " A",
    // then no change, then " A A". Both arguments are filled in one pass, so a "%1" or "%2" in the
    // doctor's text stays literal.
    m_textView->setPlainText(QStringLiteral("%1 %2").arg(m_textView->toPlainText(), cell->phrase()));
}

void QRVInstructionsVc::textViewDidChangeSelection()
{
    // The hint shows only while the editor is empty; a single space is enough to hide it.
    m_lable->setVisible(m_textView->toPlainText().isEmpty());
}

void QRVInstructionsVc::keyBoardShow()
{
    moveView(-kKeyboardLift);
}

void QRVInstructionsVc::keyBoardHide()
{
    moveView(0);
}

void QRVInstructionsVc::moveView(double to)
{
    const double from = m_lift;
    // The target is stored at once and becomes the start of the next move. With the keyboard
    // coming up the content goes from 0 to -150, at -75 when t = 0.5; when it leaves, it runs from
    // -150 to 0.
    m_lift = to;
    platform::Animation::run(this, kKeyboardMs,
        [this, from, to](double t) { m_content->move(0, int(std::lround(from + (to - from) * t))); });
}

void QRVInstructionsVc::nextBtnClick()
{
    endEditing();
    const MedicineShopMaker& maker = medicineShopMaker();
    // Without a maker, or when it returns null, the doctor stays on this screen and the text is
    // kept.
    if (!maker)
        return;
    platform::ViewController* shop = maker(m_textView->toPlainText(), m_zoomModel);
    if (!shop)
        return;
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(shop, true);
    else
        delete shop;
}

void QRVInstructionsVc::skipClick()
{
    // The alert can be answered after this screen is gone, so the callback holds it weakly and
    // then does nothing.
    QPointer<QRVInstructionsVc> self(this);
    platform::AlertView::show(
        QString(), QStringLiteral("确定跳过吗"), QStringLiteral("取消"), { QStringLiteral("确定") }, [self](int index) {
            if (self)
                self->alertViewClickedButtonAtIndex(index);
        });
}

void QRVInstructionsVc::alertViewClickedButtonAtIndex(int buttonIndex)
{
    // Index 1 is the confirm button; cancelling sends nothing, and neither does a confirmation
    // without a model.
    if (buttonIndex != 1 || !m_zoomModel)
        return;
    // Both kinds of call are ended under the tag kExitVideo, so one branch of onRequestFinished
    // handles either reply. The same request_token value goes out as "request_token" for video and
    // as "voice_id" for voice, which also sends its type. Any other connect_type sends no request.
    if (m_zoomModel->connect_type == ConnectType::Video) {
        post(kExitVideo, quordoctorApi::getZoomServerApi(endpoint::quordoc::meeting::end), nullptr,
            valueKeys(m_zoomModel->request_token, "request_token", AccountTool::token(), "access_token"));
    } else if (m_zoomModel->connect_type == ConnectType::Voice) {
        post(kExitVideo, quordoctorApi::getZoomServerApi(endpoint::request::endVoice), nullptr,
            valueKeys(m_zoomModel->request_token, "voice_id", AccountTool::token(), "access_token", kVoiceType,
                "voice_type"));
    }
}
